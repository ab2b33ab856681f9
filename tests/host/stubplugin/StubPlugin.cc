// A plug-in library that records every call the host makes: one line
// "<name> <event>" per call, appended to the file VEXLO_STUB_LOG names.
// STUB_NO_INIT_EXPORT leaves out the initialiser, STUB_INIT_FAILS makes it
// answer 0, STUB_CREATE_FAILS makes creation fail.
// Its sessions keep their file "<name>.session" in the project's folder: the
// file holds "stub-session <name>"; a file with other content fails to load.
// A session slot the host should not call records "unexpected <slot>".
#include <windows.h>

#include <string>

#include "SessionSlots.h"
#include "interfaces/plugin/IProject.h"

namespace {

void Record(const char* event)
{
    char path[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("VEXLO_STUB_LOG", path, MAX_PATH)) return;
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    std::string line;
    for (const wchar_t* c = STUB_NAME; *c; ++c) line += static_cast<char>(*c);
    line += ' ';
    line += event;
    line += '\n';
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

IUnknown* g_context = nullptr;

std::string Narrow(const wchar_t* text)
{
    std::string narrow;
    for (; *text; ++text) narrow += static_cast<char>(*text);
    return narrow;
}

class StubSession final : public SessionSlots {
public:
    StubSession(IPlugin* plugin, IProject* project) : m_plugin(plugin), m_project(project)
    {
        m_plugin->AddRef();
        m_fileName = std::wstring(STUB_NAME) + L".session";
        wchar_t path[MAX_PATH] = {};
        int capacity = MAX_PATH;
        if (project && project->GetPath(path, &capacity)) {
            m_file = path;
            m_file = m_file.substr(0, m_file.find_last_of(L'\\') + 1) + m_fileName;
        }
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, kSessionSlotsIid)) return E_NOINTERFACE;
        *out = static_cast<SessionSlots*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG refs = --m_refs;
        if (refs == 0) {
            Record("session-release");
            m_plugin->Release();
            delete this;
        }
        return refs;
    }
    IProject* STDMETHODCALLTYPE GetProject() override { return m_project; }
    IPlugin* STDMETHODCALLTYPE GetPlugin() override { return m_plugin; }
    const wchar_t* STDMETHODCALLTYPE GetName() override { return STUB_NAME; }
    int STDMETHODCALLTYPE SetName(const wchar_t*) override { return Unexpected("set-name", 1); }
    int STDMETHODCALLTYPE Rename(const wchar_t*) override { return Unexpected("rename", 0); }
    int STDMETHODCALLTYPE GetFolder(wchar_t* buffer, int* capacity) override
    {
        const int needed = static_cast<int>(m_fileName.size()) + 1;
        if (!buffer || !capacity || *capacity < needed) {
            if (capacity) *capacity = needed;
            return 0;
        }
        wmemcpy(buffer, m_fileName.c_str(), needed);
        return 1;
    }
    void STDMETHODCALLTYPE Activate() override { Record("activate"); }
    void STDMETHODCALLTYPE Deactivate() override { Record("deactivate"); }
    int STDMETHODCALLTYPE IsActive() override { return Unexpected("is-active", 0); }
    int STDMETHODCALLTYPE ExecuteCommand(int) override { return Unexpected("execute-command", 0); }
    int STDMETHODCALLTYPE TranslateAccelerator(MSG* message) override
    {
        if (message) Record(message->message == WM_KEYDOWN ? "key-down" : "key-up");
        return 0;
    }
    int STDMETHODCALLTYPE QueryProfileState(int) override
    {
        Record("idle");
        return 0;
    }
    HICON STDMETHODCALLTYPE GetIcon() override { return Unexpected("get-icon", nullptr); }
    void* STDMETHODCALLTYPE GetWindow() override { return nullptr; }
    void* STDMETHODCALLTYPE CreateSplashScreen() override { return Unexpected("create-splash-screen", nullptr); }
    void* STDMETHODCALLTYPE GetProgressScreen() override { return Unexpected("get-progress-screen", nullptr); }
    void STDMETHODCALLTYPE CloseProgressScreen() override { Unexpected("close-progress-screen", 0); }
    void STDMETHODCALLTYPE ShowOptions() override { Record("options"); }
    void* STDMETHODCALLTYPE GetIndexedColorScheme() override { return Unexpected("get-indexed-scheme", nullptr); }
    void* STDMETHODCALLTYPE GetComponentColorScheme() override { return Unexpected("get-component-scheme", nullptr); }
    void* STDMETHODCALLTYPE GetSecondIndexedColorScheme() override { return Unexpected("get-second-scheme", nullptr); }
    void STDMETHODCALLTYPE EditColorScheme(int*) override { Unexpected("edit-color-scheme", 0); }
    void STDMETHODCALLTYPE EditColorSchemeItem(int*) override { Unexpected("edit-color-scheme-item", 0); }
    void STDMETHODCALLTYPE SaveUserPrefs() override { Unexpected("save-user-prefs", 0); }
    int STDMETHODCALLTYPE Load(void*) override { return Unexpected("load-chunk", 0); }
    int STDMETHODCALLTYPE Save(void*) override { return Unexpected("save-chunk", 0); }
    void STDMETHODCALLTYPE NewWorkbook() override { Record("new-workbook"); }
    int STDMETHODCALLTYPE LoadFile(const wchar_t* path) override
    {
        m_file = path;
        const std::string expected = "stub-session " + Narrow(STUB_NAME);
        char content[128] = {};
        DWORD read = 0;
        HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            ReadFile(file, content, sizeof content - 1, &read, nullptr);
            CloseHandle(file);
        }
        const bool loaded = expected == content;
        Record(loaded ? "session-load" : "session-load-failed");
        return loaded ? 1 : 0;
    }
    int STDMETHODCALLTYPE SaveFile() override
    {
        Record("session-save");
        HANDLE file = CreateFileW(m_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return 0;
        const std::string content = "stub-session " + Narrow(STUB_NAME);
        DWORD written = 0;
        const bool saved = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                           written == content.size();
        CloseHandle(file);
        return saved ? 1 : 0;
    }
    void STDMETHODCALLTYPE GetFlags(short*) override { Unexpected("get-flags", 0); }
    void STDMETHODCALLTYPE SetFlags(short*) override { Unexpected("set-flags", 0); }

private:
    // A slot the host has no business calling: recorded, so that a host
    // calling the wrong slot shows.
    template <class Result>
    Result Unexpected(const char* slot, Result result)
    {
        Record((std::string("unexpected ") + slot).c_str());
        return result;
    }

    ULONG m_refs = 1;
    IPlugin* m_plugin;      // one reference
    IProject* m_project;    // owns the session
    std::wstring m_fileName;
    std::wstring m_file;
};

class StubPlugin final : public IPlugin {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, __uuidof(IPlugin))) return E_NOINTERFACE;
        *out = static_cast<IPlugin*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG refs = --m_refs;
        if (refs == 0) {
            Record("release");
            delete this;
        }
        return refs;
    }
    const wchar_t* STDMETHODCALLTYPE GetName() override { return STUB_NAME; }
    const wchar_t* STDMETHODCALLTYPE GetProductName() override { return L"Stub"; }
    const wchar_t* STDMETHODCALLTYPE GetCompanyName() override { return L"Vexlo"; }
    const wchar_t* STDMETHODCALLTYPE GetVersion() override { return L"1.0"; }
    const wchar_t* STDMETHODCALLTYPE GetModulePath() override { return L""; }
    bool STDMETHODCALLTYPE CreateSession(IProject* project, ISession** session) override
    {
        if (!session) return false;
        Record("create-session");
        *session = reinterpret_cast<ISession*>(static_cast<SessionSlots*>(new StubSession(this, project)));
        return true;
    }

private:
    ULONG m_refs = 1;
};

} // namespace

#ifndef STUB_NO_INIT_EXPORT
extern "C" __declspec(dllexport) int VxlInitialisePlugin(IUnknown* context)
{
    Record(context ? "init" : "init-without-context");
#ifdef STUB_INIT_FAILS
    return 0;
#else
    if (context) context->AddRef();
    if (g_context) g_context->Release();
    g_context = context;
    return context != nullptr;
#endif
}
#endif

extern "C" __declspec(dllexport) int VxlCreatePlugin(IPlugin** plugin)
{
    Record("create");
    if (!plugin) return 0;
#ifdef STUB_CREATE_FAILS
    *plugin = nullptr;
    return 0;
#else
    *plugin = new StubPlugin;
    return 1;
#endif
}

extern "C" __declspec(dllexport) void VxlFinalisePlugin()
{
    Record("finalise");
    if (g_context) g_context->Release();
    g_context = nullptr;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void* reserved)
{
    if (reason == DLL_PROCESS_ATTACH) Record("load");
    // Only an unload by FreeLibrary: at process exit reserved is not null.
    if (reason == DLL_PROCESS_DETACH && !reserved) Record("unload");
    return TRUE;
}

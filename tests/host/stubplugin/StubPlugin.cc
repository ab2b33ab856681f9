// A plug-in library that records every call the host makes: one line
// "<name> <event>" per call, appended to the file VEXLO_STUB_LOG names.
// STUB_NO_INIT_EXPORT leaves out the initialiser, STUB_INIT_FAILS makes it
// answer 0, STUB_CREATE_FAILS makes creation fail.
// Its sessions keep their file "<name>.session" in the project's folder: the
// file holds "stub-session <name>"; a file with other content fails to load.
#include <windows.h>

#include <string>

#include "interfaces/plugin/IProject.h"

namespace {

// Opens and closes the log on each call, so no handle stays open between events. With the variable
// unset, or a log that cannot be opened, the event is dropped silently and the caller carries on.
void Record(const char* event)
{
    char path[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("VEXLO_STUB_LOG", path, MAX_PATH)) return;
    // Append access puts each write at the end of the file, OPEN_ALWAYS creates it at the first
    // event, and the sharing flags let others read or append meanwhile.
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    std::string line;
    // Each wide character is cut to one byte, so STUB_NAME should stay plain ASCII to be readable
    // in the log.
    for (const wchar_t* c = STUB_NAME; *c; ++c) line += static_cast<char>(*c);
    line += ' ';
    line += event;
    line += '\n';
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

// Holds one reference from a successful initialisation until VxlFinalisePlugin; null otherwise.
IUnknown* g_context = nullptr;

std::string Narrow(const wchar_t* text)
{
    std::string narrow;
    for (; *text; ++text) narrow += static_cast<char>(*text);
    return narrow;
}

class StubSession final : public ISession {
public:
    // The session holds a reference on its plug-in, so the plug-in outlives it. The project is not
    // kept: its path is read here once, and a null project or a failed GetPath leaves m_file
    // empty.
    StubSession(IPlugin* plugin, IProject* project) : m_plugin(plugin)
    {
        m_plugin->AddRef();
        m_fileName = std::wstring(STUB_NAME) + L".session";
        wchar_t path[MAX_PATH] = {};
        int capacity = MAX_PATH;
        if (project && project->GetPath(path, &capacity)) {
            m_file = path;
            // Keeps the text through the last backslash: "C:\a\b.x" becomes "C:\a\" plus the file
            // name. Without a backslash npos + 1 wraps to 0, so the bare file name remains.
            m_file = m_file.substr(0, m_file.find_last_of(L'\\') + 1) + m_fileName;
        }
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, __uuidof(ISession))) return E_NOINTERFACE;
        *out = static_cast<ISession*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is copied because the member is gone once the object has deleted itself.
        const ULONG refs = --m_refs;
        if (refs == 0) {
            // Recorded before the plug-in is let go, so when the session held the last reference
            // the log shows "session-release" ahead of "release".
            Record("session-release");
            m_plugin->Release();
            delete this;
        }
        return refs;
    }
    const wchar_t* STDMETHODCALLTYPE GetName() override { return STUB_NAME; }
    // No reference is added: the pointer is borrowed and holds good while the session lives.
    IPlugin* STDMETHODCALLTYPE GetPlugin() override { return m_plugin; }
    bool STDMETHODCALLTYPE GetFolder(wchar_t* buffer, int* capacity) override
    {
        // Answers the file name, not a full path. The size includes the terminator: the name "A"
        // gives "A.session", 9 characters, so 10 are needed. A null or short buffer gets that size
        // in capacity and false, so the caller can ask again.
        const int needed = static_cast<int>(m_fileName.size()) + 1;
        if (!buffer || !capacity || *capacity < needed) {
            if (capacity) *capacity = needed;
            return false;
        }
        wmemcpy(buffer, m_fileName.c_str(), needed);
        return true;
    }
    void STDMETHODCALLTYPE Activate() override { Record("activate"); }
    void STDMETHODCALLTYPE Deactivate() override { Record("deactivate"); }
    IVxlWindow* STDMETHODCALLTYPE GetWindow() override { return nullptr; }
    bool STDMETHODCALLTYPE QueryProfileState(int) override
    {
        Record("idle");
        return false;
    }
    bool STDMETHODCALLTYPE TranslateAccelerator(MSG* message) override
    {
        if (message) Record(message->message == WM_KEYDOWN ? "key-down" : "key-up");
        return false;
    }
    void STDMETHODCALLTYPE ShowOptions() override { Record("options"); }
    void STDMETHODCALLTYPE NewWorkbook() override { Record("new-workbook"); }
    bool STDMETHODCALLTYPE LoadFile(const wchar_t* path) override
    {
        // Remembered before the content is checked, so a later SaveFile writes to this path even
        // if the load fails.
        m_file = path;
        const std::string expected = "stub-session " + Narrow(STUB_NAME);
        // Zero-filled and read one byte short of its size, so the text is always terminated. A
        // file that cannot be opened leaves it empty, which fails the comparison below; so does a
        // trailing newline.
        char content[128] = {};
        DWORD read = 0;
        HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            ReadFile(file, content, sizeof content - 1, &read, nullptr);
            CloseHandle(file);
        }
        const bool loaded = expected == content;
        Record(loaded ? "session-load" : "session-load-failed");
        return loaded;
    }
    bool STDMETHODCALLTYPE SaveFile() override
    {
        Record("session-save");
        // The event above is logged even if this fails, as it does when m_file is still empty.
        // CREATE_ALWAYS drops the old content.
        HANDLE file = CreateFileW(m_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        const std::string content = "stub-session " + Narrow(STUB_NAME);
        DWORD written = 0;
        const bool saved = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                           written == content.size();
        CloseHandle(file);
        return saved;
    }
    // No colours to edit.
    bool STDMETHODCALLTYPE EditColorScheme(int*) override { return false; }
    bool STDMETHODCALLTYPE EditColorSchemeItem(int*) override { return false; }

private:
    // Starts at one: the reference that belongs to whoever created the object.
    ULONG m_refs = 1;
    IPlugin* m_plugin;      // one reference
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
    // The new session's first reference passes to the caller. A null session pointer is refused
    // before anything is recorded.
    bool STDMETHODCALLTYPE CreateSession(IProject* project, ISession** session) override
    {
        if (!session) return false;
        Record("create-session");
        *session = new StubSession(this, project);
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
    // The new context is referenced before the old one is released, so passing the same context
    // twice cannot destroy it in between. A null context clears the old one and answers 0.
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
    // The pointer is cleared after the release, so a second call only records the event again.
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

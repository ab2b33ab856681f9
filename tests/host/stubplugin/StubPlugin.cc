// A plug-in library that records every call the host makes: one line
// "<name> <event>" per call, appended to the file VEXLO_STUB_LOG names.
// STUB_NO_INIT_EXPORT leaves out the initialiser, STUB_INIT_FAILS makes it
// answer 0, STUB_CREATE_FAILS makes creation fail.
#include <windows.h>

#include <string>

#include "interfaces/plugin/IPlugin.h"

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
    bool STDMETHODCALLTYPE CreateSession(IProject*, ISession** session) override
    {
        if (session) *session = nullptr;
        return false;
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

// The entry points of Vexlo.Delvarer.dll: the three plug-in exports the host
// calls, and the COM server entry points (the plug-in serves no class; its
// objects come only from VxlCreatePlugin).
#include <windows.h>
#include <oleauto.h>

#include "DelvarPlugin.h"
#include "DelvarerLibraries.h"
#include "core/AppContext.h"
#include "platform/ModuleInstance.h"

namespace {

// {9F0AE183-2617-4713-978C-DB504F29BA5F}
constexpr GUID kTypeLibraryId = {0x9f0ae183, 0x2617, 0x4713, {0x97, 0x8c, 0xdb, 0x50, 0x4f, 0x29, 0xba, 0x5f}};
constexpr WORD kTypeLibraryMajor = 1;
constexpr WORD kTypeLibraryMinor = 0;

// From VxlInitialisePlugin to VxlFinalisePlugin; never a static object, whose
// destructor would run under the loader lock.
CDelvarerLibraries* g_libraries = nullptr;

} // namespace

extern "C" int __cdecl VxlInitialisePlugin(IAppContext* context)
{
    if (!g_libraries) {
        g_libraries = new CDelvarerLibraries(context);
        return g_libraries->HoldsHostContext() ? 1 : 0;
    }
    return SetAppContext(context) && context ? 1 : 0;
}

extern "C" int __cdecl VxlCreatePlugin(void** out)
{
    if (!out) return 0;
    *out = nullptr;
    auto* plugin = platform::CreateComObject<CDelvarPlugin>();
    if (!plugin) return 0;
    plugin->AddRef();
    const HRESULT hr = plugin->QueryInterface(__uuidof(IPlugin), out);
    plugin->Release();
    if (FAILED(hr) || !*out) {
        *out = nullptr;
        return 0;
    }
    return 1;
}

extern "C" int __cdecl VxlFinalisePlugin()
{
    // Nothing of this library reaches the host's services after this.
    delete g_libraries;
    g_libraries = nullptr;
    return 1;
}

STDAPI DllCanUnloadNow()
{
    return S_FALSE;
}

STDAPI DllGetClassObject(REFCLSID, REFIID, void** out)
{
    if (out) *out = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

STDAPI DllRegisterServer()
{
    wchar_t module[MAX_PATH] = {};
    if (!GetModuleFileNameW(platform::ModuleInstance(), module, MAX_PATH)) return HRESULT_FROM_WIN32(GetLastError());
    ITypeLib* library = nullptr;
    HRESULT hr = LoadTypeLibEx(module, REGKIND_NONE, &library);
    if (FAILED(hr)) return hr;
    hr = RegisterTypeLib(library, module, nullptr);
    library->Release();
    return hr;
}

STDAPI DllUnregisterServer()
{
    return UnRegisterTypeLib(kTypeLibraryId, kTypeLibraryMajor, kTypeLibraryMinor, LOCALE_NEUTRAL, SYS_WIN64);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, void*)
{
    return TRUE;
}

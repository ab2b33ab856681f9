// The entry points of Vexlo.Delvarer.dll: the three plug-in exports the host
// calls, and the COM server entry points (the plug-in serves no class; its
// objects come only from VxlCreatePlugin).
#include <windows.h>
#include <oleauto.h>

#include "DelvarPlugin.h"
#include "DelvarerLibraries.h"
#include "core/PluginEntryPoints.h"
#include "platform/ModuleInstance.h"

namespace {

// {9F0AE183-2617-4713-978C-DB504F29BA5F}
constexpr GUID kTypeLibraryId = {0x9f0ae183, 0x2617, 0x4713, {0x97, 0x8c, 0xdb, 0x50, 0x4f, 0x29, 0xba, 0x5f}};
constexpr WORD kTypeLibraryMajor = 1;
constexpr WORD kTypeLibraryMinor = 0;

CDelvarerLibraries* g_libraries = nullptr;

} // namespace

extern "C" int __cdecl VxlInitialisePlugin(IAppContext* context)
{
    return InitialisePluginLibraries(g_libraries, context);
}

extern "C" int __cdecl VxlCreatePlugin(void** out)
{
    return HandOutPluginObject<CDelvarPlugin>(out);
}

extern "C" int __cdecl VxlFinalisePlugin()
{
    // Nothing of this library reaches the host's services after this.
    return FinalisePluginLibraries(g_libraries);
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

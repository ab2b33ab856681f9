// The entry points of Vexlo.Delvarer.dll: the three plug-in exports the host
// calls, and the COM server entry points; the server registers only the
// plug-in's type library.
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

} // namespace

VEXLO_PLUGIN_ENTRY_POINTS(CDelvarerLibraries, CDelvarPlugin)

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

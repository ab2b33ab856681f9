// The entry points of Vexlo.Delvarer.dll: the three plug-in exports the host
// calls, and the COM server entry points (the plug-in serves no class; its
// objects come only from VxlCreatePlugin).
#include <windows.h>
#include <oleauto.h>

#include "DelvarPlugin.h"
#include "analysis/AnalysisLibrary.h"
#include "analysis/workbooks/DisplayWorksheet.h"
#include "core/AppContext.h"
#include "core/CoreLibrary.h"
#include "data/DataLibrary.h"
#include "data/DataTypeRegistry.h"
#include "dataselect/DataSelectTool.h"
#include "display/DisplayLibrary.h"
#include "tdgraph/TdGraphLibrary.h"
#include "platform/ModuleInstance.h"
#include "platform/PlatformLibrary.h"
#include "ui/UiLibrary.h"

namespace {

// {9F0AE183-2617-4713-978C-DB504F29BA5F}
constexpr GUID kTypeLibraryId = {0x9f0ae183, 0x2617, 0x4713, {0x97, 0x8c, 0xdb, 0x50, 0x4f, 0x29, 0xba, 0x5f}};
constexpr WORD kTypeLibraryMajor = 1;
constexpr WORD kTypeLibraryMinor = 0;
constexpr int kRegistryKeyCapacity = 256;

bool g_initialised = false;
// Parked in the context while the plug-in is initialised; owned here.
CDataTypeRegistry* g_dataTypes = nullptr;

} // namespace

extern "C" int __cdecl VxlInitialisePlugin(IAppContext* context)
{
    if (!g_initialised) {
        platform::PlatformInitialise();
        CoreInitialise();
        UiInitialise();
        DataInitialise();
        DisplayInitialise();
        TdGraphInitialise();
        AnalysisInitialise();
        // Worksheets hold their components from now on.
        SetWorksheetFactory(GetDisplayWorksheetFactory());
        // Each session's profile hosts the data-select control in its
        // "Data" dock window.
        RegisterDataSelectTool();
        g_initialised = true;
    }
    const bool held = SetAppContext(context) && context;
    if (IAppContext* app = GetAppContext()) {
        if (!g_dataTypes) g_dataTypes = new CDataTypeRegistry;
        app->SetDataTypeRegistry(g_dataTypes);
        // Dialogs keep their placement under the key of the "Layout"
        // preference.
        if (IPrefsMgr* prefs = app->GetPrefsMgr()) {
            wchar_t key[kRegistryKeyCapacity] = {};
            prefs->GetRegistryPath(L"Layout", key, kRegistryKeyCapacity);
            key[kRegistryKeyCapacity - 1] = L'\0';
            app->SetRegistryKey(key);
        }
    }
    return held ? 1 : 0;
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
    if (!g_initialised) return 1;
    if (IAppContext* app = GetAppContext()) {
        if (app->GetDataTypeRegistry() == g_dataTypes) app->SetDataTypeRegistry(nullptr);
        app->SetRegistryKey(L"");
    }
    delete g_dataTypes;
    g_dataTypes = nullptr;
    // The context is released and the pointer cleared: nothing of this
    // library may reach the host's services after this.
    SetAppContext(nullptr);
    SetWorksheetFactory(nullptr);
    SetDataSelectToolFactory(nullptr);
    AnalysisFinalise();
    TdGraphFinalise();
    DisplayFinalise();
    DataFinalise();
    UiFinalise();
    CoreFinalise();
    platform::PlatformFinalise();
    g_initialised = false;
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

/*
 * Connects the plug-in's libraries to the host's application context, and undoes those connections
 * when the plug-in stops. One scope owns the data-type registry and lends it to the context; the
 * other installs factories, tools and callbacks that the libraries look up later. The services
 * scope is the last member of CDelvarerLibraries, so it starts once the libraries are up and is
 * the first to stop.
 */
#include "DelvarerLibraries.h"

#include "analysis/builtinmaths/SuspensionHistoMaths.h"
#include "analysis/trackdisplays/TrackPosGraph.h"
#include "analysis/video/VideoControl.h"
#include "analysis/workbooks/DisplayWorksheet.h"
#include "core/AppContext.h"
#include "core/prefs/PrefAccess.h"
#include "data/DataTypeRegistry.h"
#include "dataselect/ChannelsWindow.h"
#include "dataselect/DataSelectTool.h"
#include "dataselect/LogFileChooser.h"
#include "dataselect/openfile/DataFileOpenDialog.h"
#include "dataselect/values/ValuesTool.h"
#include "markers/automation/LayerGroupObjects.h"

namespace {

// In wide characters, counting the terminator.
constexpr int kRegistryKeyCapacity = 256;

} // namespace

CDataTypeRegistryScope::CDataTypeRegistryScope() : m_registry(new CDataTypeRegistry)
{
    if (IAppContext* app = GetAppContext()) app->SetDataTypeRegistry(m_registry);
}

CDataTypeRegistryScope::~CDataTypeRegistryScope()
{
    // The context may hold another registry by now, so it is cleared only when it still points to
    // this one. That comes before the delete, or the context would keep a pointer to freed memory.
    IAppContext* app = GetAppContext();
    if (app && app->GetDataTypeRegistry() == m_registry) app->SetDataTypeRegistry(nullptr);
    delete m_registry;
}

CAnalysisServicesScope::CAnalysisServicesScope()
{
    if (IPrefsMgr* prefs = PrefsManager()) {
        wchar_t key[kRegistryKeyCapacity] = {};
        prefs->GetRegistryPath(L"Layout", key, kRegistryKeyCapacity);
        // Ends the string even if the path filled the buffer: at most 255 characters are used.
        key[kRegistryKeyCapacity - 1] = L'\0';
        GetAppContext()->SetRegistryKey(key);
    }
    SetWorksheetFactory(GetDisplayWorksheetFactory());
    trackdisplays::RegisterTrackDisplays();
    RegisterVideoControl();
    builtinmaths::RegisterSuspensionHistoMaths();
    // Each session's profile hosts the data-select control in its "Data"
    // dock window.
    RegisterDataSelectTool();
    // Its "Open Log File" command asks through the program's own dialog.
    SetLogFileChooser(&RunOpenLogFileDialog);
    RegisterChannelsTool();
    RegisterValuesTool();
    // Scripts reach a layer's marker and range groups.
    RegisterLayerGroupObjects();
}

// Takes back what the constructor installed, so that no factory or callback stays registered once
// the libraries below begin to stop.
CAnalysisServicesScope::~CAnalysisServicesScope()
{
    UnregisterLayerGroupObjects();
    SetLogFileChooser(nullptr);
    SetDataSelectToolFactory(nullptr);
    SetChannelsToolFactory(nullptr);
    SetValuesToolFactory(nullptr);
    builtinmaths::UnregisterSuspensionHistoMaths();
    UnregisterVideoControl();
    trackdisplays::UnregisterTrackDisplays();
    SetWorksheetFactory(nullptr);
    if (IAppContext* app = GetAppContext()) app->SetRegistryKey(L"");
}

// The entry points of Vexlo.VivizOvi.dll: the plug-in exports and the two
// COM server entry points of every plug-in library.
#include <windows.h>

#include "channels/ChannelsLibrary.h"
#include "core/CoreLibrary.h"
#include "data/DataLibrary.h"
#include "display/DisplayLibrary.h"
#include "core/PluginEntryPoints.h"
#include "platform/PlatformLibrary.h"
#include "trackmanager/TrackManagerLibrary.h"
#include "trackmanager/plugin/VivizOviPlugin.h"
#include "tracks/TracksLibrary.h"
#include "ui/UiLibrary.h"

namespace {

// What the library holds from VxlInitialisePlugin to VxlFinalisePlugin;
// the members start in declaration order and stop in the reverse one.
class CVivizOviLibraries {
public:
    explicit CVivizOviLibraries(IAppContext* context) : m_context(context) {}
    bool HoldsHostContext() const { return m_context.IsHostContext(); }

private:
    platform::PlatformLibraryScope m_platform;
    CoreLibraryScope m_core;
    CHostContextScope m_context;
    UiLibraryScope m_ui;
    DataLibraryScope m_data;
    DisplayLibraryScope m_display;
    ChannelsLibraryScope m_channels;
    TracksLibraryScope m_tracks;
    TrackManagerLibraryScope m_trackManager;
};

} // namespace

VEXLO_PLUGIN_ENTRY_POINTS(CVivizOviLibraries, CVivizOviPlugin)

// The entry points of Vexlo.VivizOvi.dll: the three plug-in exports the host
// calls, and the two COM server entry points (the plug-in serves no class;
// its object comes only from VxlCreatePlugin, and it is never unloaded by
// COM).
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

using DisplayLibraryScope = platform::LibraryScope<DisplayInitialise, DisplayFinalise>;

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

CVivizOviLibraries* g_libraries = nullptr;

} // namespace

extern "C" int __cdecl VxlInitialisePlugin(IAppContext* context)
{
    return InitialisePluginLibraries(g_libraries, context);
}

extern "C" int __cdecl VxlCreatePlugin(void** out)
{
    return HandOutPluginObject<CVivizOviPlugin>(out);
}

extern "C" int __cdecl VxlFinalisePlugin()
{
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

BOOL WINAPI DllMain(HINSTANCE, DWORD, void*)
{
    return TRUE;
}

#include "telvane/TelvaneLibrary.h"

#include "telvane/channels/ChannelTable.h"
#include "telvane/config/ConfigFile.h"
#include "telvane/display/OsdDisplay.h"
#include "telvane/log/DebugLogger.h"
#include "telvane/memory/ProcVar.h"
#include "telvane/output/FileNaming.h"
#include "telvane/output/LogWriters.h"
#include "telvane/settings/PluginSettings.h"

namespace {

// Users holding the library; all on the simulator's thread.
int g_users = 0;

} // namespace

void TelvaneInitialise()
{
    ++g_users;
}

void TelvaneFinalise()
{
    if (g_users == 0 || --g_users > 0) return;
    // The display first: its thread logs and reads the settings until it
    // ends. The log last: the others may write to it while they go.
    DestroyOsd();
    DestroyProcessMemoryReader();
    DestroyFileNamePlaceholders();
    DestroyPluginProductVersion();
    DestroySettings();
    DestroyChannelTable();
    config_file::DestroyNullEntries();
    DestroyDebugLog();
}

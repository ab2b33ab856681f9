#include "GridLifetime.h"

#include "core/CoreLibrary.h"
#include "platform/PlatformLibrary.h"

namespace {

constinit int g_liveGrids = 0;

} // namespace

GridLifetime::GridLifetime()
{
    if (g_liveGrids++ > 0) return;
    platform::PlatformInitialise();
    CoreInitialise();
}

GridLifetime::~GridLifetime()
{
    if (--g_liveGrids > 0) return;
    CoreFinalise();
    platform::PlatformFinalise();
}

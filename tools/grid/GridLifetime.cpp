/*
 * Counts the live grids, so that the libraries they share start with the first grid and stop with
 * the last.
 */
#include "GridLifetime.h"

#include "core/CoreLibrary.h"
#include "platform/PlatformLibrary.h"

namespace {

using LinkedLibraries = platform::LibraryStack<platform::PlatformLibraryScope, CoreLibraryScope>;

constinit int g_liveGrids = 0;
constinit LinkedLibraries* g_libraries = nullptr;

} // namespace

GridLifetime::GridLifetime()
{
    if (g_liveGrids++ > 0) return;
    g_libraries = new LinkedLibraries;
}

GridLifetime::~GridLifetime()
{
    // With two grids alive, the first to go leaves 1 and returns here; the second reaches 0 and
    // stops the libraries.
    if (--g_liveGrids > 0) return;
    delete g_libraries;
    g_libraries = nullptr;
}

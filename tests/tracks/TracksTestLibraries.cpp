/*
 * Passes the platform, core and data library scopes to the shared macro.
 */
#include "TestLibraries.h"
#include "core/CoreLibrary.h"
#include "data/DataLibrary.h"

VEXLO_TESTED_LIBRARIES(platform::PlatformLibraryScope, CoreLibraryScope, DataLibraryScope)

/*
 * Names the library scopes these tests use, platform before core.
 */
#include "TestLibraries.h"
#include "core/CoreLibrary.h"

VEXLO_TESTED_LIBRARIES(platform::PlatformLibraryScope, CoreLibraryScope)

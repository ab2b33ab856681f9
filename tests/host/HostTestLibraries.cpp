/*
 * Hands the scopes of four libraries, platform first, to the macro.
 */
#include "TestLibraries.h"
#include "core/CoreLibrary.h"
#include "host/HostLibrary.h"
#include "ui/UiLibrary.h"

VEXLO_TESTED_LIBRARIES(platform::PlatformLibraryScope, CoreLibraryScope, UiLibraryScope, HostLibraryScope)

/*
 * Passes the platform library's scope type to the test macro.
 */
#include "TestLibraries.h"

VEXLO_TESTED_LIBRARIES(platform::PlatformLibraryScope)

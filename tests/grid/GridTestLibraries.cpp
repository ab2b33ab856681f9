#include "TestLibraries.h"
#include "core/CoreLibrary.h"

// The grid library itself is a DLL with its own lifetime; these are the test
// executable's own copies of the libraries it links.
VEXLO_TESTED_LIBRARIES(platform::PlatformLibraryScope, CoreLibraryScope)

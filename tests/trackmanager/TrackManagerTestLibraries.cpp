#include "TestLibraries.h"
#include "core/CoreLibrary.h"
#include "tracks/TracksLibrary.h"
#include "ui/UiLibrary.h"

VEXLO_TESTED_LIBRARIES(platform::PlatformLibraryScope, CoreLibraryScope, UiLibraryScope, TracksLibraryScope)

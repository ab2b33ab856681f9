/*
 * Lists the library scopes this test program runs under, from the platform up to the graphs; the
 * maths scope is put together here from its initialise and finalise functions.
 */
#include "TestLibraries.h"
#include "channels/ChannelsLibrary.h"
#include "core/CoreLibrary.h"
#include "data/DataLibrary.h"
#include "display/DisplayLibrary.h"
#include "mathlang/eval/MathEngine.h"
#include "platform/PlatformLibrary.h"
#include "tdgraph/TdGraphLibrary.h"
#include "ui/UiLibrary.h"

using MathsLibraryScope = platform::LibraryScope<InitialiseMaths, FinaliseMaths>;

VEXLO_TESTED_LIBRARIES(platform::PlatformLibraryScope, CoreLibraryScope, UiLibraryScope, DataLibraryScope,
                       MathsLibraryScope, DisplayLibraryScope, ChannelsLibraryScope, TdGraphLibraryScope)

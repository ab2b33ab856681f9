/*
 * Lists the library scopes for the scatter tests. Four initialise and finalise pairs become
 * platform::LibraryScope types here, and they join five scopes taken from the headers in one
 * VEXLO_TESTED_LIBRARIES list.
 */
#include "TestLibraries.h"
#include "channels/ChannelsLibrary.h"
#include "core/CoreLibrary.h"
#include "data/DataLibrary.h"
#include "display/DisplayLibrary.h"
#include "mathlang/eval/MathEngine.h"
#include "platform/PlatformLibrary.h"
#include "scatter/ScatterLibrary.h"
#include "tdgraph/TdGraphLibrary.h"
#include "ui/UiLibrary.h"

using DisplayLibraryScope = platform::LibraryScope<DisplayInitialise, DisplayFinalise>;
using MathsLibraryScope = platform::LibraryScope<InitialiseMaths, FinaliseMaths>;
using TdGraphLibraryScope = platform::LibraryScope<TdGraphInitialise, TdGraphFinalise>;
using ScatterLibraryScope = platform::LibraryScope<ScatterInitialise, ScatterFinalise>;

// The list starts with the platform scope and ends with the scatter scope.
VEXLO_TESTED_LIBRARIES(platform::PlatformLibraryScope, CoreLibraryScope, UiLibraryScope, DataLibraryScope,
                       MathsLibraryScope, DisplayLibraryScope, ChannelsLibraryScope, TdGraphLibraryScope,
                       ScatterLibraryScope)

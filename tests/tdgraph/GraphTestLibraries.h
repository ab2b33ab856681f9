#pragma once
// The libraries under the time/distance graphs, lowest first: the stack the
// test programs of the graphs, and of the plots and reports built on them,
// start before their tests.
#include "core/CoreLibrary.h"
#include "data/DataLibrary.h"
#include "display/DisplayLibrary.h"
#include "platform/PlatformLibrary.h"
#include "tdgraph/TdGraphLibrary.h"
#include "ui/UiLibrary.h"

using GraphTestLibraries = platform::LibraryStack<platform::PlatformLibraryScope, CoreLibraryScope, UiLibraryScope,
                                                  DataLibraryScope, DisplayLibraryScope, TdGraphLibraryScope>;

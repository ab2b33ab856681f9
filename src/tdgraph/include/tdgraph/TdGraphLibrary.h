#pragma once
// Start-up and shut-down of the time/distance graph library: its fonts and
// its component kind on the worksheet factory.
#include "platform/PlatformLibrary.h"

void TdGraphInitialise();
void TdGraphFinalise();
using TdGraphLibraryScope = platform::LibraryScope<TdGraphInitialise, TdGraphFinalise>;

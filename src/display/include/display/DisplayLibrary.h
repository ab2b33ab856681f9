#pragma once
// Start-up and shut-down of the display library: the caption font, the
// store of the last deleted component, the range key's shared fonts and
// default item, and the component types registered by name.
#include "platform/PlatformLibrary.h"

void DisplayInitialise();
void DisplayFinalise();
using DisplayLibraryScope = platform::LibraryScope<DisplayInitialise, DisplayFinalise>;

#pragma once
// Start-up and shut-down of the track manager library: the section
// editor's window class in the control factory, and the track file formats
// (made on first use) freed at the end.

#include "platform/PlatformLibrary.h"

void TrackManagerInitialise();
void TrackManagerFinalise();

using TrackManagerLibraryScope = platform::LibraryScope<TrackManagerInitialise, TrackManagerFinalise>;

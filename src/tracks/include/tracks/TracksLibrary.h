#pragma once
// Start-up and shut-down of the tracks library: the track map's window
// class in the control factory and its label font in the host's font
// manager.

#include "platform/PlatformLibrary.h"

void TracksInitialise();
void TracksFinalise();

using TracksLibraryScope = platform::LibraryScope<TracksInitialise, TracksFinalise>;

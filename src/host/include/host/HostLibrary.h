#pragma once
// The host library's lifetime in the program, above the user-interface
// library's (see platform/PlatformLibrary.h for the order every entry point
// keeps).

#include "platform/PlatformLibrary.h"

void HostInitialise();
// Forgets the names of the live projects and unloads the mail library:
// every project and window is gone by now.
void HostFinalise();

using HostLibraryScope = platform::LibraryScope<HostInitialise, HostFinalise>;

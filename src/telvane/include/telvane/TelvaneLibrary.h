#pragma once
// The plug-in library's lifetime: its process-wide state (the debug log, the
// settings and their file, the channel table, the file-name placeholders,
// the version text, the on-screen display, the process memory reader) is
// made on first use and destroyed by TelvaneFinalise, never by a static
// destructor: those would run under the loader lock when the simulator
// unloads the library, where the display's thread cannot be waited for.
// Each user holds the library while it needs it (the processor, from its
// creation to its deletion; a test program, for its run); the last one to
// let go finalises it.

#include "platform/PlatformLibrary.h"

void TelvaneInitialise();
void TelvaneFinalise();

using TelvaneLibraryScope = platform::LibraryScope<TelvaneInitialise, TelvaneFinalise>;

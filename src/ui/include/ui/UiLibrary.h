#pragma once
// The window framework's lifetime in a module, after the platform and core
// libraries' (see platform/PlatformLibrary.h for the order every entry point
// keeps).

#include "platform/PlatformLibrary.h"

void UiInitialise();
// Frees the control factory, the menu command ids, the standard image
// tool bars' list and the visual styles library, and unloads the grid library
// (every grid must be gone).
void UiFinalise();

using UiLibraryScope = platform::LibraryScope<UiInitialise, UiFinalise>;

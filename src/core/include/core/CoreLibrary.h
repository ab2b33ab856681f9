#pragma once
// The core library's lifetime in a module, between the platform library's
// (see platform/PlatformLibrary.h for the order every entry point keeps).

#include "platform/PlatformLibrary.h"

void CoreInitialise();
// Releases the application context this module holds, destroys the
// notifiers' window (deliveries still queued are dropped) and frees the
// cached texts, the document file types and the resource module list.
void CoreFinalise();

using CoreLibraryScope = platform::LibraryScope<CoreInitialise, CoreFinalise>;

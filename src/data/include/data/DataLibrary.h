#pragma once
// The data library's lifetime in a module, after the platform and core
// libraries' (see platform/PlatformLibrary.h for the order every entry point
// keeps).

#include "platform/PlatformLibrary.h"

// Creates the units file registry, through which channel profiles read the
// installation's units.
void DataInitialise();
// Frees the import and export registries, the units file registry, the
// device bit channel table, the log channel map, the logged statistics
// kept for the files opened and the sample decoders kept for their scalings.
void DataFinalise();

using DataLibraryScope = platform::LibraryScope<DataInitialise, DataFinalise>;

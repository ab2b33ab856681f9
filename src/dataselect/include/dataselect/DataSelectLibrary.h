#pragma once
// The data-select library's lifetime in a module, above the analysis
// library's (see platform/PlatformLibrary.h for the order every entry point
// keeps).

#include "platform/PlatformLibrary.h"

void DataSelectInitialise();
// Forgets the open-log-file dialog's filter texts and the drag records.
void DataSelectFinalise();

using DataSelectLibraryScope = platform::LibraryScope<DataSelectInitialise, DataSelectFinalise>;

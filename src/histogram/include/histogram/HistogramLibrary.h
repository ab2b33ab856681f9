#pragma once
// Start-up and shut-down of the spectrum and distribution plots: their
// fonts and their component kinds on the worksheet factory.
#include "platform/PlatformLibrary.h"

void HistogramInitialise();
void HistogramFinalise();
using HistogramLibraryScope = platform::LibraryScope<HistogramInitialise, HistogramFinalise>;

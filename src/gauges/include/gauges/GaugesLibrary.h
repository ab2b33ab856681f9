#pragma once
// Start-up and shut-down of the gauges library: the gauge fonts and the
// gauge kinds of the control containers' factory.
#include "platform/PlatformLibrary.h"

void GaugesInitialise();
void GaugesFinalise();
using GaugesLibraryScope = platform::LibraryScope<GaugesInitialise, GaugesFinalise>;

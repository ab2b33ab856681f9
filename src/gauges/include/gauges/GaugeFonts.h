#pragma once
// The named fonts of the gauges, registered with the host's font manager at
// plug-in start and removed at its end. Without a font manager (a gauge in a
// test or a tool) the library keeps its own copies made from the same specs.
#include <windows.h>

constexpr char kGaugeDefaultFont[] = "gauge.default_font";
constexpr char kGaugeSmallFont[] = "gauge.small_font";
constexpr char kGaugeRotatedFont[] = "gauge.default_rotated";
constexpr char kGaugeNumericFont[] = "gauge.numeric_font";

void RegisterGaugeFonts();
void UnregisterGaugeFonts();
// The font of that name; never null once made.
HFONT GetGaugeNamedFont(const char* name);

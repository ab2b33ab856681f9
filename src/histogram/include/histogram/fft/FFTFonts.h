#pragma once
// The two fonts of the FFT plot: tick labels, the frequency title and the
// info line in "fft.axis_font", the power title in the rotated
// "fft.vaxis_font". Registered with the host's font manager when there is
// one; otherwise the library keeps copies made from the same specs.
#include <windows.h>

constexpr char kFFTAxisFont[] = "fft.axis_font";
constexpr char kFFTVerticalAxisFont[] = "fft.vaxis_font";

void RegisterFFTFonts();
void UnregisterFFTFonts();
// Never null once the library is initialised.
HFONT GetFFTFont(const char* name);

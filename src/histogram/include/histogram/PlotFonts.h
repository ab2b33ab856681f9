#pragma once
// The named fonts of the FFT plot and the histogram: tick labels, titles and
// annotations in 7-point "Small Fonts", the rotated value titles in
// "fft.vaxis_font" and "histo.vaxis_font". Registered with the host's font
// manager when there is one; otherwise the library keeps copies made from
// the same specs.
#include <windows.h>

constexpr char kFFTAxisFont[] = "fft.axis_font";
constexpr char kFFTVerticalAxisFont[] = "fft.vaxis_font";
constexpr char kHistoAxisFont[] = "histo.axis_font";
constexpr char kHistoVerticalAxisFont[] = "histo.vaxis_font";
constexpr char kHistoColorBandsFont[] = "histo.color_bands_font";
// 8-point Arial of the data-axis strips; the library's own, not the host's.
constexpr char kDataAxisFont[] = "dataaxis.label_font";

void RegisterFFTFonts();
void UnregisterFFTFonts();
void RegisterHistogramFonts();
void UnregisterHistogramFonts();
// Never null once the library is initialised.
HFONT GetPlotFont(const char* name);

#include "histogram/HistogramLibrary.h"

#include "histogram/PlotFonts.h"
#include "histogram/fft/FFTControl.h"
#include "histogram/histo/HistoControl.h"

void HistogramInitialise()
{
    RegisterFFTFonts();
    RegisterHistogramFonts();
    fft::RegisterFFTControl();
    histo::RegisterHistogramControl();
}

void HistogramFinalise()
{
    histo::UnregisterHistogramControl();
    fft::UnregisterFFTControl();
    UnregisterHistogramFonts();
    UnregisterFFTFonts();
}

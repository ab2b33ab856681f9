#include "histogram/HistogramLibrary.h"

#include "histogram/fft/FFTControl.h"
#include "histogram/fft/FFTFonts.h"

void HistogramInitialise()
{
    RegisterFFTFonts();
    fft::RegisterFFTControl();
}

void HistogramFinalise()
{
    fft::UnregisterFFTControl();
    UnregisterFFTFonts();
}

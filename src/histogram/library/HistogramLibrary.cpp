/*
 * Registers the plots' fonts and then the component types, and takes them down in the opposite
 * order, with the kept FFT workspaces released last, once the component types are unregistered.
 */
#include "histogram/HistogramLibrary.h"

#include "histogram/PlotFonts.h"
#include "histogram/fft/FFTControl.h"
#include "histogram/fft/FFTWorkspace.h"
#include "histogram/histo/HistoControl.h"
#include "histogram/suspension/SuspensionHistoControl.h"

void HistogramInitialise()
{
    RegisterFFTFonts();
    RegisterHistogramFonts();
    fft::RegisterFFTControl();
    histo::RegisterHistogramControl();
    histo::RegisterSuspensionHistogram();
}

void HistogramFinalise()
{
    histo::UnregisterSuspensionHistogram();
    histo::UnregisterHistogramControl();
    fft::UnregisterFFTControl();
    UnregisterHistogramFonts();
    UnregisterFFTFonts();
    ReleaseKeptFFTWorkspaces();
}

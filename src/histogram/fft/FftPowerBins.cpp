#include "histogram/fft/FftPowerBins.h"

#include <cmath>
#include <memory>
#include <new>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Power of a windowed sine equals that of the bare one after this gain.
double WindowCorrection(int type)
{
    switch (type) {
    case kFFTHanning:
        return 2.0;
    case kFFTHamming:
        return 1.85;
    default:
        return 1.0;
    }
}

} // namespace

unsigned FFTPointCount(unsigned minPoints, size_t samples)
{
    unsigned long long n = minPoints > 0 ? minPoints : 1;
    while (n < samples)
        n *= 2;
    return n > 0x80000000ull ? 0 : static_cast<unsigned>(n);
}

void MakeFFTWindow(int type, double* values, size_t count)
{
    const double last = count > 1 ? static_cast<double>(count - 1) : 1.0;
    for (size_t i = 0; i < count; ++i) {
        const double c = std::cos(kTwoPi * i / last);
        switch (type) {
        case kFFTHanning:
            values[i] = 0.5 - 0.5 * c;
            break;
        case kFFTHamming:
            values[i] = 0.54 - 0.46 * c;
            break;
        default:
            values[i] = 1.0;
            break;
        }
    }
}

std::vector<FFTPoint> ComputePowerSpectrum(const FFTSamples& samples, unsigned minPoints, int windowType,
                                           aflibFFT::IProgress* progress)
{
    std::vector<FFTPoint> spectrum;
    const size_t n = samples.count;
    const unsigned points = FFTPointCount(minPoints, n);
    if (n <= 4 || points == 0)
        return spectrum;
    std::unique_ptr<double[]> window(new (std::nothrow) double[n]);
    std::unique_ptr<double[]> re(new (std::nothrow) double[points]);
    std::unique_ptr<double[]> im(new (std::nothrow) double[points]);
    if (!window || !re || !im)
        return spectrum;
    MakeFFTWindow(windowType, window.get(), n);
    for (unsigned i = 0; i < points; ++i) {
        float y = 0;
        if (i < n && (!samples.valid || samples.valid[i])) {
            y = samples.values[i];
            if (samples.convert)
                y = samples.convert(y);
            y = static_cast<float>(y * window[i]);
        }
        re[i] = y;
    }
    window.reset();
    aflibFFT fft(progress);
    if (fft.Transform(points, 0, re.get(), nullptr, re.get(), im.get()) != 0)
        return spectrum;

    const double c = WindowCorrection(windowType);
    const double gain = c * c * (static_cast<double>(points) * points) / (static_cast<double>(n) * n);
    const unsigned half = points / 2;
    spectrum.reserve(half + 1);
    for (unsigned k = 0; k <= half; ++k) {
        double s = re[k] * re[k] + im[k] * im[k];
        if (k > 0 && k < half)
            s = 2 * s;
        spectrum.push_back({static_cast<float>(k * samples.rate / points), static_cast<float>(s * gain)});
    }
    return spectrum;
}

void SmoothSpectrum(std::vector<FFTPoint>& spectrum, float factor)
{
    if (spectrum.size() < 2)
        return;
    const size_t half = spectrum.size() - 1; // N/2
    long long width = std::llrint(static_cast<double>(factor) * half);
    if (width <= 1)
        return;
    width = 2 * (width / 2) + 1;
    const size_t w = static_cast<size_t>(width);
    const size_t edge = w / 2;
    if (w > spectrum.size())
        return; // no window fits: nothing is averaged
    std::vector<FFTPoint> smoothed = spectrum;
    for (size_t k = 0; k < edge; ++k) {
        smoothed[k].power = 0;
        smoothed[half - k].power = 0;
    }
    double sum = 0;
    for (size_t l = 0; l < w; ++l)
        sum += spectrum[l].power;
    smoothed[edge].power = static_cast<float>(sum / w);
    for (size_t m = edge + 1; m < half + 1 - edge; ++m) {
        sum += spectrum[edge + m].power - spectrum[m - edge - 1].power;
        smoothed[m].power = static_cast<float>(sum / w);
    }
    spectrum.swap(smoothed);
}

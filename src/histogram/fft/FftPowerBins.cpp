#include "histogram/fft/FftPowerBins.h"

#include <algorithm>
#include <cmath>

#include "histogram/fft/FFTWorkspace.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr size_t kWindowBlock = 256;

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
    if (type != kFFTHanning && type != kFFTHamming) {
        std::fill(values, values + count, 1.0);
        return;
    }
    const double a0 = type == kFFTHanning ? 0.5 : 0.54;
    const double a1 = type == kFFTHanning ? 0.5 : 0.46;
    const double last = count > 1 ? static_cast<double>(count - 1) : 1.0;
    // cos(2π·i/last) with i split into a block's start and an offset in the
    // block: cos(a + b) = cos a·cos b − sin a·sin b costs two products where
    // a cosine per sample would cost more than the transform's table.
    double offsetCos[kWindowBlock], offsetSin[kWindowBlock];
    const size_t offsets = std::min(count, kWindowBlock);
    for (size_t j = 0; j < offsets; ++j) {
        offsetCos[j] = std::cos(kTwoPi * j / last);
        offsetSin[j] = std::sin(kTwoPi * j / last);
    }
    for (size_t start = 0; start < count; start += kWindowBlock) {
        const double startCos = std::cos(kTwoPi * start / last);
        const double startSin = std::sin(kTwoPi * start / last);
        const size_t end = std::min(count, start + kWindowBlock);
        for (size_t i = start; i < end; ++i) {
            const size_t j = i - start;
            values[i] = a0 - a1 * (startCos * offsetCos[j] - startSin * offsetSin[j]);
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
    CFFTWorkspaceLease lease(points);
    CFFTWorkspace* workspace = lease.Get();
    if (!workspace)
        return spectrum;
    double* window = workspace->GetWindow();
    aflibFFT::Complex* in = workspace->GetInput();
    aflibFFT::Complex* out = workspace->GetOutput();
    MakeFFTWindow(windowType, window, n);
    for (unsigned i = 0; i < points; ++i) {
        float y = 0;
        if (i < n && (!samples.valid || samples.valid[i])) {
            y = samples.values[i];
            if (samples.convert)
                y = samples.convert(y);
            y = static_cast<float>(y * window[i]);
        }
        in[i] = {y, 0.0};
    }
    aflibFFT& fft = workspace->GetTransform();
    fft.SetProgress(progress);
    if (fft.ForwardTransform(in, points, out) != 0)
        return spectrum;

    const double c = WindowCorrection(windowType);
    const double gain = c * c * (static_cast<double>(points) * points) / (static_cast<double>(n) * n);
    const unsigned half = points / 2;
    spectrum.reserve(half + 1);
    for (unsigned k = 0; k <= half; ++k) {
        double s = out[k].re * out[k].re + out[k].im * out[k].im;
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

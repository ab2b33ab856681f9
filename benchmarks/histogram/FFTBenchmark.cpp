// Forward transforms of 2^20 points and of 10 million samples zero-padded
// to 2^24 points (as the FFT trace pads a span), each beside the plainest
// fast transform of the same size: an in-place iterative radix-2 loop over
// reused storage with its twiddles computed once, whose answers must be the
// same to the bit. Also the steps the progress hook heard and the
// transform's peak memory. Then power spectra of the 10 million samples and
// of 2^20, as the FFT trace asks for them while a plot exists: the first of
// its size (nothing of that size kept, a new result) and again (its result
// reused), each beside the plain loop of its size; the kept memory once the
// last plot is gone; and, apart, the process's first spectrum with what the
// first touch of its memory costs alone.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <cstdio>
#include <utility>
#include <vector>

#include "../data/BestTime.h"
#include "histogram/fft/FFTWorkspace.h"
#include "histogram/fft/FftPowerBins.h"
#include "histogram/fft/aflibFFT.h"

namespace {

constexpr unsigned kSamples = 10'000'000;
constexpr int kRepeats = 3;
constexpr double kGoal = 2.0;
constexpr double kSpectrumGoal = 1.5;

size_t CommittedBytes(bool peak)
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return peak ? counters.PeakPagefileUsage : counters.PagefileUsage;
}

class PlainRadix2 {
public:
    explicit PlainRadix2(unsigned n) : m_data(n), m_twiddles(n / 2)
    {
        for (unsigned k = 0; k < n / 2; ++k)
            m_twiddles[k] = {std::cos(6.283185307179586 * k / n), -std::sin(6.283185307179586 * k / n)};
    }

    void Forward(const double* real)
    {
        const unsigned n = static_cast<unsigned>(m_data.size());
        // Bit-reversed order, the reversed index counted alongside.
        for (unsigned i = 0, reversed = 0; i < n; ++i) {
            m_data[reversed] = {real[i], 0.0};
            unsigned bit = n >> 1;
            while (reversed & bit) {
                reversed ^= bit;
                bit >>= 1;
            }
            reversed |= bit;
        }
        for (unsigned len = 2; len <= n; len <<= 1) {
            const unsigned half = len / 2, step = n / len;
            for (unsigned start = 0; start < n; start += len) {
                Point* a = &m_data[start];
                Point* b = a + half;
                for (unsigned j = 0; j < half; ++j) {
                    const Point& w = m_twiddles[j * step];
                    const double tr = b[j].re * w.re - b[j].im * w.im;
                    const double ti = b[j].re * w.im + b[j].im * w.re;
                    b[j] = {a[j].re - tr, a[j].im - ti};
                    a[j] = {a[j].re + tr, a[j].im + ti};
                }
            }
        }
        const double scale = 1.0 / n;
        for (Point& x : m_data)
            x = {x.re * scale, x.im * scale};
    }

    std::complex<double> operator[](unsigned k) const { return {m_data[k].re, m_data[k].im}; }

private:
    struct Point {
        double re, im;
    };
    std::vector<Point> m_data;
    std::vector<Point> m_twiddles;
};

// Counts the steps and samples the committed memory while the transform
// runs.
class MemoryWatch : public aflibFFT::IProgress {
public:
    void Step() override
    {
        if ((++steps & 0xFFFF) == 0)
            peak = std::max(peak, CommittedBytes(false));
    }
    size_t peak = 0;
    unsigned steps = 0;
};

// One size: the transform with its twiddles and storage kept beside the
// plain loop. False when the answers differ or the hook missed a step.
bool Measure(unsigned points, double goal, double& ratio, double& keptMs, double& plainMs)
{
    std::vector<double> samples(points, 0.0), re(points), im(points);
    for (unsigned j = 0; j < std::min(points, kSamples); ++j)
        samples[j] = std::sin(0.37 * j) + 0.5 * std::cos(1.91 * j);
    const size_t before = CommittedBytes(false);

    MemoryWatch watch;
    aflibFFT fft(&watch);
    const double firstMs = BestMilliseconds([&] { fft.Transform(points, 0, samples.data(), nullptr, re.data(), im.data()); }, 1);
    const size_t peak = std::max(watch.peak, CommittedBytes(true));
    const unsigned steps = watch.steps;
    const double fftMs = BestMilliseconds([&] { fft.Transform(points, 0, samples.data(), nullptr, re.data(), im.data()); }, kRepeats);

    PlainRadix2 plain(points);
    plainMs = BestMilliseconds([&] { plain.Forward(samples.data()); }, kRepeats);

    // Both scaled by 1/N: the sine's bins stand out at about 0.3 and 0.15.
    double difference = 0, largest = 0;
    for (unsigned k = 0; k < points; ++k) {
        const std::complex<double> ours(re[k], im[k]);
        difference = std::max(difference, std::abs(plain[k] - ours));
        largest = std::max(largest, std::abs(ours));
    }
    ratio = fftMs / plainMs;
    keptMs = fftMs;
    std::printf("%u points (%u samples, the rest zeros)\n", points, std::min(points, kSamples));
    std::printf("  aflibFFT::Transform, first (builds its twiddles): %9.1f ms\n", firstMs);
    std::printf("  aflibFFT::Transform, twiddles kept:               %9.1f ms\n", fftMs);
    std::printf("  plain iterative radix-2, reused storage:          %9.1f ms\n", plainMs);
    std::printf("  ratio: %.2f (goal within %.0f)\n", ratio, goal);
    std::printf("  progress steps heard: %u of %u\n", steps, aflibFFT::CountSteps(points));
    std::printf("  peak memory of the first transform: %.0f MB above the %.0f MB of its inputs and outputs\n",
                (peak - before) / 1048576.0, before / 1048576.0);
    std::printf("  largest bin %.3g, largest difference between the two: %.3g%s\n", largest, difference,
                difference == 0 ? " (the same to the bit)" : "  (answers differ)");
    return difference == 0 && steps == aflibFFT::CountSteps(points);
}

struct Baseline {
    double plainMs = 0; // the plain loop over the same points, storage reused
    double keptMs = 0;  // aflibFFT::Transform with its twiddles and storage kept
};

class Wave {
public:
    explicit Wave(unsigned count) : m_values(count)
    {
        for (unsigned j = 0; j < count; ++j)
            m_values[j] = static_cast<float>(std::sin(0.37 * j) + 0.5 * std::cos(1.91 * j));
        m_samples.values = m_values.data();
        m_samples.count = m_values.size();
        m_samples.rate = 1000;
    }
    const FFTSamples& Samples() const { return m_samples; }
    unsigned Points() const { return FFTPointCount(1024, m_values.size()); }

private:
    std::vector<float> m_values;
    FFTSamples m_samples;
};

// A spectrum's goal is set by the transform it runs, its twiddles and
// storage kept; the plain loop's ratio is shown beside it.
bool Report(const char* what, double ms, const Baseline& baseline)
{
    const double ratio = ms / baseline.keptMs;
    std::printf("  %-44s %9.1f ms, %.2f of the kept transform (goal within %.1f), %.2f of the plain loop\n", what,
                ms, ratio, kSpectrumGoal, ms / baseline.plainMs);
    return ratio <= kSpectrumGoal;
}

// As a plot computes them: the first spectrum of the size (a new result;
// a workspace of its size only when the plot keeps a larger one), then again
// into the same result, with no window and with Hanning's.
bool MeasureSpectra(const Wave& wave, const Baseline& baseline)
{
    std::printf("power spectrum of %zu samples (%u points)\n", wave.Samples().count, wave.Points());
    const double firstMs = BestMilliseconds(
        [&] {
            std::vector<FFTPoint> fresh;
            ComputePowerSpectrum(wave.Samples(), 1024, kFFTHanning, nullptr, fresh);
        },
        1);
    bool met = Report("first of its size:", firstMs, baseline);
    std::vector<FFTPoint> spectrum;
    for (int window : {kFFTNoWindow, kFFTHanning}) {
        const double againMs =
            BestMilliseconds([&] { ComputePowerSpectrum(wave.Samples(), 1024, window, nullptr, spectrum); }, kRepeats);
        met = Report(window == kFFTNoWindow ? "again, no window:" : "again, Hanning:", againMs, baseline) && met;
    }
    std::printf("  kept for the next spectrum: %.0f MB\n", GetKeptFFTWorkspaceBytes() / 1048576.0);
    return met;
}

// The process's first spectrum touches all its memory for the first time:
// its workspace and its result, each page costing the machine a fault.
// What that alone costs, measured on as much fresh memory.
void MeasureFirstTouch(const Wave& wave, const Baseline& baseline)
{
    std::printf("the process's first spectrum, %u points, no plot keeping memory\n", wave.Points());
    const double firstMs = BestMilliseconds(
        [&] { ComputePowerSpectrum(wave.Samples(), 1024, kFFTHanning, nullptr); }, 1);
    Report("its workspace and its result new:", firstMs, baseline);
    const size_t bytes = wave.Points() / 2 * sizeof(aflibFFT::Complex) + (wave.Points() / 2 + 1) * sizeof(FFTPoint);
    const double touchMs = BestMilliseconds(
        [&] {
            std::unique_ptr<char[]> fresh(new char[bytes]);
            volatile char* pages = fresh.get();
            for (size_t i = 0; i < bytes; i += 4096) pages[i] = 1;
        },
        1);
    std::printf("  of which the first touch of its %.0f MB:   %9.1f ms\n", bytes / 1048576.0, touchMs);
}

} // namespace

int main()
{
    bool same = true, met = true;
    Baseline small, large;
    for (auto [points, baseline] : {std::pair{1u << 20, &small}, std::pair{1u << 24, &large}}) {
        double ratio = 0;
        same = Measure(points, kGoal, ratio, baseline->keptMs, baseline->plainMs) && same;
        met = met && ratio <= kGoal;
    }
    const Wave lap(1u << 20), whole(kSamples);
    MeasureFirstTouch(lap, small);
    ReleaseKeptFFTWorkspaces();
    {
        // Spectra keep their memory while a plot exists, as each FFT plot holds:
        // a long channel's whole span, then a lap of it.
        const CFFTKeptMemoryUse plot;
        met = MeasureSpectra(whole, large) && met;
        met = MeasureSpectra(lap, small) && met;
    }
    std::printf("kept once the last plot is gone: %.0f MB\n", GetKeptFFTWorkspaceBytes() / 1048576.0);
    if (!same) std::printf("the transform's answers or its steps are not the plain loop's\n");
    return same && met ? 0 : 1;
}

// While an FFT plot exists, spectra keep their work memory for the next
// ones: the second spectrum of a size allocates little more than its result,
// the kept memory has a bound and goes when the last plot goes, and spectra
// computed side by side agree.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "Mutations.h"
#include "histogram/fft/FFTWorkspace.h"
#include "histogram/fft/FftPowerBins.h"

namespace {

std::vector<float> Wave(size_t count)
{
    std::vector<float> values(count);
    for (size_t j = 0; j < count; ++j)
        values[j] = static_cast<float>(std::sin(0.37 * j) + 0.5 * std::cos(1.91 * j));
    return values;
}

FFTSamples SamplesOf(const std::vector<float>& values)
{
    FFTSamples samples;
    samples.values = values.data();
    samples.count = values.size();
    samples.rate = 500;
    return samples;
}

// Bytes allocated at most at once while one spectrum is computed.
size_t PeakBytesOfSpectrum(const FFTSamples& samples, int window)
{
    return mutation::Measure("", [&](const std::string&) { ComputePowerSpectrum(samples, 1024, window, nullptr); }, 1)
        .peakBytes;
}

} // namespace

TEST(FFTKeptWorkspace, SecondSpectrumOfASizeAllocatesLittleMoreThanItsResult)
{
    constexpr size_t kSamples = 40000; // 65,536 points
    constexpr unsigned kPoints = 65536;
    const std::vector<float> values = Wave(kSamples);
    const FFTSamples samples = SamplesOf(values);
    // The work memory is 8 bytes a point; the result is 8 bytes a bin.
    const size_t result = (kPoints / 2 + 1) * sizeof(FFTPoint);
    const CFFTKeptMemoryUse plot;
    for (int window : {kFFTNoWindow, kFFTHanning, kFFTHamming}) {
        const size_t first = PeakBytesOfSpectrum(samples, window);
        const size_t again = PeakBytesOfSpectrum(samples, window);
        EXPECT_GE(first, result) << window;
        EXPECT_LE(again, result + 4096) << "window " << window << ": the first spectrum held " << first << " bytes";
    }
    EXPECT_GE(GetKeptFFTWorkspaceBytes(), kPoints * 8u);
}

// Kept for the next spectrum only while a plot holds the memory: a smaller
// spectrum takes a larger one's, and the last plot gone gives all back.
TEST(FFTKeptWorkspace, TheMemoryIsKeptWhileAPlotExists)
{
    const std::vector<float> large = Wave(40000), small = Wave(3000);
    ComputePowerSpectrum(SamplesOf(large), 1024, kFFTHanning, nullptr);
    EXPECT_EQ(0u, GetKeptFFTWorkspaceBytes()) << "kept with no plot";
    {
        const CFFTKeptMemoryUse first;
        {
            const CFFTKeptMemoryUse second;
            ComputePowerSpectrum(SamplesOf(large), 1024, kFFTHanning, nullptr);
        }
        const size_t kept = GetKeptFFTWorkspaceBytes();
        EXPECT_EQ(65536u / 2 * sizeof(aflibFFT::Complex), kept) << "one plot is left";
        const size_t peak = PeakBytesOfSpectrum(SamplesOf(small), kFFTHanning);
        EXPECT_LE(peak, (4096 / 2 + 1) * sizeof(FFTPoint) + 4096) << "the larger workspace serves a smaller spectrum";
        EXPECT_EQ(kept, GetKeptFFTWorkspaceBytes());
    }
    EXPECT_EQ(0u, GetKeptFFTWorkspaceBytes()) << "the last plot gone";
}

TEST(FFTKeptWorkspace, KeptSpectraGiveTheSameAnswerAndTheKeptMemoryHasABound)
{
    const std::vector<float> values = Wave(3000);
    const FFTSamples samples = SamplesOf(values);
    const CFFTKeptMemoryUse plot;
    ReleaseKeptFFTWorkspaces();
    const std::vector<FFTPoint> fresh = ComputePowerSpectrum(samples, 1024, kFFTHanning, nullptr);
    // Other sizes in between, more of them than the bound keeps.
    for (size_t count : {5u, 3000u, 40000u, 300000u, 600000u, 1200000u, 3000u}) {
        const std::vector<float> other = Wave(count);
        ComputePowerSpectrum(SamplesOf(other), 1024, kFFTHamming, nullptr);
        EXPECT_LE(GetKeptFFTWorkspaceBytes(), kKeptWorkspaceBytes) << count;
    }
    const std::vector<FFTPoint> kept = ComputePowerSpectrum(samples, 1024, kFFTHanning, nullptr);
    ASSERT_EQ(fresh.size(), kept.size());
    for (size_t k = 0; k < fresh.size(); ++k) {
        ASSERT_EQ(fresh[k].frequency, kept[k].frequency) << k;
        ASSERT_EQ(fresh[k].power, kept[k].power) << k;
    }
    ReleaseKeptFFTWorkspaces();
    EXPECT_EQ(0u, GetKeptFFTWorkspaceBytes());
}

TEST(FFTKeptWorkspace, SpectraOnSeveralThreadsAtOnceAgree)
{
    const std::vector<float> values = Wave(20000);
    const FFTSamples samples = SamplesOf(values);
    const std::vector<FFTPoint> expected = ComputePowerSpectrum(samples, 1024, kFFTHanning, nullptr);
    constexpr int kThreads = 4;
    constexpr int kRounds = 8;
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                const std::vector<FFTPoint> spectrum = ComputePowerSpectrum(samples, 1024, kFFTHanning, nullptr);
                if (spectrum.size() != expected.size()) {
                    ++mismatches[t];
                    continue;
                }
                for (size_t k = 0; k < spectrum.size(); ++k) {
                    if (spectrum[k].power != expected[k].power) {
                        ++mismatches[t];
                        break;
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(std::vector<int>(kThreads, 0), mismatches);
}

// The FFT routine against numpy's transform (rows of data/fft_reference.py),
// its step count and progress hook, and the power spectrum built on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "FFTReferenceRows.h"
#include "histogram/fft/FftPowerBins.h"
#include "histogram/fft/aflibFFT.h"

namespace {

struct Signal {
    // Both parts hold one value per point; an empty im stands for a purely real signal, which
    // Forward passes on as a null pointer.
    std::vector<double> re, im;
};

// The test signal of the reference script.
Signal TestSignal(unsigned n)
{
    Signal s;
    for (unsigned j = 0; j < n; ++j) {
        s.re.push_back(std::sin(0.37 * j) + 0.5 * std::cos(1.91 * j) + 0.001 * j);
        s.im.push_back(0.25 * std::cos(0.53 * j));
    }
    return s;
}

// Runs one transform on an aflibFFT of its own, so no twiddle table carries over between calls.
// The result is scaled by 1/N for the forward direction and unscaled for inverseFlag 1. A failed
// transform is reported but not fatal: the caller then gets the zeros out was filled with.
Signal Forward(const Signal& in, int inverseFlag = 0)
{
    const unsigned n = static_cast<unsigned>(in.re.size());
    Signal out{std::vector<double>(n), std::vector<double>(n)};
    aflibFFT fft;
    EXPECT_EQ(0, fft.Transform(n, inverseFlag, in.re.data(), in.im.empty() ? nullptr : in.im.data(), out.re.data(),
                               out.im.data()));
    return out;
}

class CountingProgress : public aflibFFT::IProgress {
public:
    void Step() override { ++steps; }
    unsigned steps = 0;
};

// Refuses the twiddle table a given number of times.
class StarvedFFT : public aflibFFT {
public:
    // With refusals = 1 the first table request fails and the second is passed to the base class.
    explicit StarvedFFT(int refusals) : m_refusals(refusals) {}
    // Counts requests, refused ones included, so a test can tell a rebuilt table from a reused
    // one.
    int allocations = 0;

protected:
    Complex* AllocateTable(unsigned n) override
    {
        ++allocations;
        if (m_refusals > 0) {
            --m_refusals;
            // Null plays the part of a failed allocation, which Transform has to report as -1.
            return nullptr;
        }
        return aflibFFT::AllocateTable(n);
    }

private:
    int m_refusals;
};

} // namespace

TEST(FFTRoutine, MatchesNumpyRows)
{
    // The rows name single bins, so each size is transformed once and its result is looked up for
    // the other rows of that size.
    std::map<unsigned, Signal> results;
    for (const FFTReferenceRow& row : kTransformRows) {
        if (!results.count(row.n))
            results[row.n] = Forward(TestSignal(row.n));
        const Signal& x = results[row.n];
        EXPECT_NEAR(row.re, x.re[row.k], 1e-12) << "N " << row.n << " bin " << row.k;
        EXPECT_NEAR(row.im, x.im[row.k], 1e-12) << "N " << row.n << " bin " << row.k;
    }
}

TEST(FFTRoutine, ImpulseAndConstant)
{
    // The empty imaginary part also takes the null-pointer path. A single 1 among 8 points gives
    // 1/8 = 0.125 in each bin, which pins the forward scaling.
    Signal impulse{std::vector<double>(8, 0.0), {}};
    impulse.re[0] = 1;
    const Signal x = Forward(impulse);
    for (unsigned k = 0; k < 8; ++k) {
        EXPECT_NEAR(0.125, x.re[k], 1e-15);
        EXPECT_NEAR(0.0, x.im[k], 1e-15);
    }
    for (unsigned n : {1u, 12u, 16u}) {
        const Signal c = Forward({std::vector<double>(n, 2.5), std::vector<double>(n, 0.0)});
        // Because of the 1/N scaling, bin 0 is the mean: 2.5 for 12 points, not their sum of 30.
        EXPECT_NEAR(2.5, c.re[0], 1e-14);
        for (unsigned k = 1; k < n; ++k) {
            EXPECT_NEAR(0.0, c.re[k], 1e-14) << n;
            EXPECT_NEAR(0.0, c.im[k], 1e-14) << n;
        }
    }
}

TEST(FFTRoutine, InverseOfForwardGivesTheInput)
{
    // The sizes mix powers of two, the primes 7 and 2053, and products such as 12, 30 and 1536, as
    // the splitting depends on the factors of N.
    for (unsigned n : {1u, 2u, 7u, 12u, 30u, 1024u, 1536u, 2053u}) {
        const Signal in = TestSignal(n);
        // Only the forward pass divides by N, so the round trip returns the input with no further
        // scaling.
        const Signal back = Forward(Forward(in), 1);
        for (unsigned j = 0; j < n; ++j) {
            ASSERT_NEAR(in.re[j], back.re[j], 1e-9) << "N " << n << " point " << j;
            ASSERT_NEAR(in.im[j], back.im[j], 1e-9) << "N " << n << " point " << j;
        }
    }
}

TEST(FFTRoutine, OutputMayBeTheInput)
{
    Signal s = TestSignal(12);
    // Taken before the in-place call, which overwrites s. The comparison below is exact: working
    // in place may not change a single bit.
    const Signal expected = Forward(s);
    aflibFFT fft;
    ASSERT_EQ(0, fft.Transform(12, 0, s.re.data(), s.im.data(), s.re.data(), s.im.data()));
    EXPECT_EQ(expected.re, s.re);
    EXPECT_EQ(expected.im, s.im);
}

TEST(FFTRoutine, AnyFlagButOneIsForwardAndNullImaginaryIsZero)
{
    Signal real = TestSignal(12);
    const Signal zeros{real.re, std::vector<double>(12, 0.0)};
    // Emptying im is what makes Forward pass null; zeros keeps an explicit imaginary part of the
    // same length for comparison.
    real.im.clear();
    const Signal forward = Forward(zeros);
    for (int flag : {0, 2, -1}) {
        const Signal x = Forward(real, flag);
        EXPECT_EQ(forward.re, x.re) << flag;
        EXPECT_EQ(forward.im, x.im) << flag;
    }
}

TEST(FFTRoutine, HookIsCalledOncePerStep)
{
    // The counts follow one rule: a prime N, or 1, takes one step, and N = p·m takes 1 + p times
    // the steps of m. So 12 = 2·2·3 gives 1 + 2·(1 + 2·1) = 7, 30 = 2·3·5 gives 1 + 2·(1 + 3·1) =
    // 9, and a power of two from 2 up gives N - 1.
    const struct {
        unsigned n, steps;
    } cases[] = {{1, 1}, {7, 1}, {12, 7}, {1024, 1023}, {2048, 2047}, {65536, 65535}, {30, 1 + 2 * (1 + 3)}};
    for (const auto& c : cases) {
        // The count announced beforehand and the calls really made are checked against the same
        // number, so a progress display can rely on the total.
        EXPECT_EQ(c.steps, aflibFFT::CountSteps(c.n)) << c.n;
        CountingProgress progress;
        aflibFFT fft(&progress);
        const Signal s = TestSignal(c.n);
        Signal out{std::vector<double>(c.n), std::vector<double>(c.n)};
        ASSERT_EQ(0, fft.Transform(c.n, 0, s.re.data(), s.im.data(), out.re.data(), out.im.data()));
        EXPECT_EQ(c.steps, progress.steps) << c.n;
    }
}

namespace {

// The forward transform as a recursion over halves: conjugated input, the
// even and odd points transformed apart and combined with the twiddles
// cos(2πk/N) + i·sin(2πk/N), conjugated and scaled output.
void RecursiveHalves(std::vector<aflibFFT::Complex>& x, const std::vector<aflibFFT::Complex>& table)
{
    // The length has to be a power of two: n / 2 would drop the last point of an odd length. The
    // result replaces x.
    const size_t n = x.size();
    if (n < 2) return;
    std::vector<aflibFFT::Complex> even(n / 2), odd(n / 2);
    for (size_t j = 0; j < n / 2; ++j) {
        even[j] = x[2 * j];
        odd[j] = x[2 * j + 1];
    }
    RecursiveHalves(even, table);
    RecursiveHalves(odd, table);
    // The table is made for the full length, so shorter levels skip through it: with 8 entries, a
    // level of 4 points has stride 2 and reads entries 0 and 2.
    const size_t stride = table.size() / n;
    for (size_t k = 0; k < n / 2; ++k) {
        const aflibFFT::Complex& w = table[k * stride];
        const double tr = odd[k].re * w.re - odd[k].im * w.im;
        const double ti = odd[k].re * w.im + odd[k].im * w.re;
        x[k] = {even[k].re + tr, even[k].im + ti};
        // The twiddle half a turn further on is the negative of w, so the same product is
        // subtracted instead of looked up again.
        x[k + n / 2] = {even[k].re - tr, even[k].im - ti};
    }
}

} // namespace

// Powers of two give the same bits as the recursion over halves, at sizes
// below and above the ones combined a block at a time.
TEST(FFTRoutine, PowersOfTwoMatchTheRecursionBitForBit)
{
    for (unsigned n : {2u, 8u, 1024u, 4096u, 65536u}) {
        std::vector<aflibFFT::Complex> table(n);
        for (unsigned k = 0; k < n; ++k)
            table[k] = {std::cos(6.283185307179586 * k / n), std::sin(6.283185307179586 * k / n)};
        const Signal in = TestSignal(n);
        std::vector<aflibFFT::Complex> x(n);
        // Negating the imaginary part here and again on the result turns the positive exponent of
        // the table into the forward transform's negative one. The comparison is exact, so the
        // order of the arithmetic counts on both sides.
        for (unsigned j = 0; j < n; ++j) x[j] = {in.re[j], -in.im[j]};
        RecursiveHalves(x, table);
        const Signal out = Forward(in);
        for (unsigned k = 0; k < n; ++k) {
            ASSERT_EQ(x[k].re / n, out.re[k]) << "N " << n << " bin " << k;
            ASSERT_EQ(-x[k].im / n, out.im[k]) << "N " << n << " bin " << k;
        }
    }
}

TEST(FFTRoutine, FailedTwiddleTableGivesNoOutputAndIsBuiltAgainNextTime)
{
    StarvedFFT fft(1);
    const Signal s = TestSignal(12);
    // The transform of this signal does not come out as -7 throughout, so finding it afterwards
    // shows that the failed call wrote nothing.
    Signal out{std::vector<double>(12, -7.0), std::vector<double>(12, -7.0)};
    EXPECT_EQ(-1, fft.Transform(12, 0, s.re.data(), s.im.data(), out.re.data(), out.im.data()));
    EXPECT_EQ(std::vector<double>(12, -7.0), out.re);
    EXPECT_EQ(std::vector<double>(12, -7.0), out.im);

    // The same size again must build the table, not use a missing one.
    ASSERT_EQ(0, fft.Transform(12, 0, s.re.data(), s.im.data(), out.re.data(), out.im.data()));
    // Two requests: the one refused and the one granted.
    EXPECT_EQ(2, fft.allocations);
    EXPECT_EQ(Forward(s).re, out.re);
    // ... and keep it for the next transform of that size.
    ASSERT_EQ(0, fft.Transform(12, 1, s.re.data(), s.im.data(), out.re.data(), out.im.data()));
    // The inverse of the same size uses the table of the forward transform, so the count stays at
    // 2.
    EXPECT_EQ(2, fft.allocations);
}

TEST(FftPowerSpectrum, PointCountIsTheSmallestPTimesPowerOfTwo)
{
    // The minimum is doubled until it holds the samples: 1000 goes to 2000 and then 4000 for 3000
    // samples. A minimum of 0 still gives a usable size, 8 for 5 samples.
    const struct {
        unsigned minPoints;
        size_t samples;
        unsigned points;
    } cases[] = {{1024, 5, 1024}, {1024, 1024, 1024}, {1024, 1025, 2048}, {1000, 3000, 4000}, {0, 5, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(c.points, FFTPointCount(c.minPoints, c.samples)) << c.minPoints << " " << c.samples;
}

TEST(FftPowerSpectrum, WindowsAreSymmetricOverTheSamples)
{
    // Nine points put the peak on index 4 and both ends on the window's edge values, so the cosine
    // spans count - 1 intervals, not count.
    std::vector<double> w(9);
    MakeFFTWindow(kFFTHanning, w.data(), w.size());
    EXPECT_NEAR(0.0, w.front(), 1e-15);
    EXPECT_NEAR(0.0, w.back(), 1e-15);
    EXPECT_NEAR(1.0, w[4], 1e-15);
    MakeFFTWindow(kFFTHamming, w.data(), w.size());
    EXPECT_NEAR(0.08, w.front(), 1e-15);
    EXPECT_NEAR(0.08, w.back(), 1e-15);
    MakeFFTWindow(kFFTNoWindow, w.data(), w.size());
    EXPECT_EQ(std::vector<double>(9, 1.0), w);
}

namespace {

// 64 whole periods fit in the 1024 points, so without a window the power falls on bin 64 alone.
std::vector<float> SineOnBin64()
{
    std::vector<float> samples;
    for (int j = 0; j < 1024; ++j)
        samples.push_back(static_cast<float>(2.0 * std::sin(6.283185307179586 * 64 * j / 1024)));
    return samples;
}

} // namespace

TEST(FftPowerSpectrum, SineOnABinMatchesNumpyRows)
{
    const std::vector<float> sine = SineOnBin64();
    FFTSamples samples;
    samples.values = sine.data();
    samples.count = sine.size();
    // A rate equal to the point count makes bins 1 Hz apart, so bin k lies at k Hz.
    samples.rate = 1024;
    std::map<int, std::vector<FFTPoint>> spectra;
    for (int window : {0, 1, 2})
        spectra[window] = ComputePowerSpectrum(samples, 1024, window, nullptr);
    // Key -1 holds a smoothed copy of window 1. SmoothSpectrum works in place, and the plain
    // spectrum is still needed for the checks below.
    spectra[-1] = spectra[1];
    SmoothSpectrum(spectra[-1], 5.0f / 512); // W = 5
    for (const auto& [window, spectrum] : spectra) {
        ASSERT_EQ(513u, spectrum.size());
        EXPECT_FLOAT_EQ(64.0f, spectrum[64].frequency);
        EXPECT_FLOAT_EQ(512.0f, spectrum[512].frequency);
    }
    // A row's window must be one of the keys -1 to 2: operator[] would add an empty spectrum for
    // another key, and [row.k] would then read past its end.
    for (const SpectrumReferenceRow& row : kSpectrumRows) {
        const float power = spectra[row.window][row.k].power;
        EXPECT_NEAR(row.power, power, 1e-6 + 1e-6 * row.power) << "window " << row.window << " bin " << row.k;
    }
    // Mean square of the sine, a²/2 = 2, with each window's correction.
    EXPECT_NEAR(0.4990 * 4, spectra[1][64].power, 0.0002 * 4);
    // The Hamming weights average about 0.5396 here; times the correction of 1.85 that is 0.9982,
    // and squared and halved 0.4982. The factor 4 is the squared amplitude of 2.
    EXPECT_NEAR(0.4982 * 4, spectra[2][64].power, 0.0002 * 4);
}

TEST(FftPowerSpectrum, InvalidSamplesCountAsZeroAndShortSpansGiveNothing)
{
    std::vector<float> sine = SineOnBin64();
    std::vector<unsigned char> valid(sine.size(), 1);
    for (size_t i = 100; i < 140; ++i)
        valid[i] = 0;
    FFTSamples flagged;
    flagged.values = sine.data();
    flagged.valid = valid.data();
    flagged.count = sine.size();
    flagged.rate = 100;
    const std::vector<FFTPoint> fromFlags = ComputePowerSpectrum(flagged, 1024, kFFTHanning, nullptr);
    // Both sample sets point into this one vector, so it may be zeroed only after the flagged
    // spectrum is computed.
    for (size_t i = 100; i < 140; ++i)
        sine[i] = 0;
    FFTSamples zeroed = flagged;
    zeroed.valid = nullptr;
    const std::vector<FFTPoint> fromZeros = ComputePowerSpectrum(zeroed, 1024, kFFTHanning, nullptr);
    ASSERT_EQ(fromZeros.size(), fromFlags.size());
    for (size_t k = 0; k < fromZeros.size(); ++k)
        EXPECT_EQ(fromZeros[k].power, fromFlags[k].power) << k;

    // Five samples are the least that give a spectrum; they are padded to 1024 points and so give
    // 513 bins.
    zeroed.count = 4;
    EXPECT_TRUE(ComputePowerSpectrum(zeroed, 1024, kFFTHanning, nullptr).empty());
    zeroed.count = 5;
    EXPECT_EQ(513u, ComputePowerSpectrum(zeroed, 1024, kFFTHanning, nullptr).size());
}

// Powers of two larger than the cache blocks, whose twiddles are made as
// they are needed, against the powers of the complex transform of the same
// windowed points; the hook hears N − 1 steps, as for any transform of N.
TEST(FftPowerSpectrum, LargeSpectraMatchTheComplexTransformsPowers)
{
    for (unsigned points : {8u, 4096u, 32768u, 262144u}) {
        // Two thirds of the points are samples, more than half, so the minimum of 8 doubles
        // exactly up to points: 2731 samples need 4096. The rest is zero padding.
        const size_t count = points - points / 3;
        std::vector<float> values(count);
        for (size_t j = 0; j < count; ++j)
            values[j] = static_cast<float>(std::sin(0.37 * j) + 0.5 * std::cos(1.91 * j) + 0.001 * (j % 97));
        FFTSamples samples;
        samples.values = values.data();
        samples.count = count;
        samples.rate = 200;
        CountingProgress progress;
        const std::vector<FFTPoint> spectrum = ComputePowerSpectrum(samples, 8, kFFTHamming, &progress);
        EXPECT_EQ(points - 1, progress.steps) << points;

        std::vector<double> window(count), re(points, 0.0), im(points);
        MakeFFTWindow(kFFTHamming, window.data(), count);
        for (size_t j = 0; j < count; ++j) re[j] = static_cast<float>(values[j] * window[j]);
        aflibFFT fft;
        ASSERT_EQ(0, fft.Transform(points, 0, re.data(), nullptr, re.data(), im.data()));
        ASSERT_EQ(points / 2 + 1, spectrum.size()) << points;
        // Transform divides by all points, padding included, so the power is rescaled to the
        // samples alone and by the Hamming correction of 1.85 squared. For 8 points and 6 samples
        // that is 3.4225·64/36, about 6.08.
        const double gain = 1.85 * 1.85 * points * points / (static_cast<double>(count) * count);
        double largest = 0;
        std::vector<double> expected(points / 2 + 1);
        for (unsigned k = 0; k <= points / 2; ++k) {
            // Inner bins count twice, to take in their mirror images above N/2; bin 0 and bin N/2
            // have none.
            expected[k] = (k > 0 && k < points / 2 ? 2 : 1) * (re[k] * re[k] + im[k] * im[k]) * gain;
            largest = std::max(largest, expected[k]);
        }
        for (unsigned k = 0; k <= points / 2; ++k) {
            // The share of the largest power allows for rounding in nearly empty bins, where a
            // purely relative limit would be too tight.
            ASSERT_NEAR(expected[k], spectrum[k].power, 1e-6 * expected[k] + 1e-9 * largest) << points << " bin " << k;
            ASSERT_FLOAT_EQ(static_cast<float>(k * 200.0 / points), spectrum[k].frequency);
        }
    }
}

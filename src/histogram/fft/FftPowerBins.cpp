#include "histogram/fft/FftPowerBins.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "histogram/fft/FFTWorkspace.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr size_t kWindowBlock = 256;
// Sub-transforms that stay in the cache take their twiddles from one short
// table of exact values.
constexpr unsigned kCachedPoints = aflibFFT::kCachedPoints;
// Twiddles of larger levels are made this many at a time.
constexpr unsigned kTwiddleChunk = 512;

using Complex = aflibFFT::Complex;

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

Complex Twiddle(double turns)
{
    return {std::cos(kTwoPi * turns), std::sin(kTwoPi * turns)};
}

Complex Times(const Complex& a, const Complex& b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// The window's values a block at a time: cos(2π·i/last) with i split into
// a block's start and an offset in the block, cos(a + b) = cos a·cos b −
// sin a·sin b, two products where a cosine per sample would cost more than
// the transform's twiddles.
class CFFTWindow {
public:
    CFFTWindow(int type, size_t count) : m_count(count), m_shaped(type == kFFTHanning || type == kFFTHamming)
    {
        if (!m_shaped) return;
        m_a0 = type == kFFTHanning ? 0.5 : 0.54;
        m_a1 = type == kFFTHanning ? 0.5 : 0.46;
        m_last = count > 1 ? static_cast<double>(count - 1) : 1.0;
        for (size_t j = 0; j < std::min(count, kWindowBlock); ++j) {
            m_offsetCos[j] = std::cos(kTwoPi * j / m_last);
            m_offsetSin[j] = std::sin(kTwoPi * j / m_last);
        }
    }
    // The values of [start, start + kWindowBlock) inside the window; start
    // is a multiple of kWindowBlock.
    void Block(size_t start, double* values) const
    {
        const size_t end = std::min(m_count, start + kWindowBlock);
        if (!m_shaped) {
            std::fill(values, values + (end - start), 1.0);
            return;
        }
        const double startCos = std::cos(kTwoPi * start / m_last);
        const double startSin = std::sin(kTwoPi * start / m_last);
        for (size_t i = start; i < end; ++i) {
            const size_t j = i - start;
            values[j] = m_a0 - m_a1 * (startCos * m_offsetCos[j] - startSin * m_offsetSin[j]);
        }
    }

private:
    size_t m_count;
    bool m_shaped;
    double m_a0 = 1, m_a1 = 0, m_last = 1;
    double m_offsetCos[kWindowBlock], m_offsetSin[kWindowBlock];
};

// The transform's input points in order: sample i converted, windowed and
// narrowed to float as the spectrum defines it; 0 for an invalid sample and
// past the samples.
class CWindowedSamples {
public:
    CWindowedSamples(const FFTSamples& samples, int windowType)
        : m_samples(samples), m_window(windowType, samples.count)
    {
    }
    double operator()(size_t i)
    {
        if (i >= m_samples.count || (m_samples.valid && !m_samples.valid[i])) return 0.0;
        const size_t start = i - i % kWindowBlock;
        if (start != m_blockStart) {
            m_window.Block(start, m_values);
            m_blockStart = start;
        }
        float y = m_samples.values[i];
        if (m_samples.convert) y = m_samples.convert(y);
        return static_cast<float>(y * m_values[i - start]);
    }

private:
    const FFTSamples& m_samples;
    CFFTWindow m_window;
    size_t m_blockStart = SIZE_MAX;
    double m_values[kWindowBlock];
};

// e^(2πi(first + c)/length) for c < count ≤ kTwiddleChunk, each the
// product of two exact values: nothing is built for a new size, and each
// is within a few units in the last place.
class CTwiddleChunks {
public:
    explicit CTwiddleChunks(unsigned length) : m_length(length)
    {
        for (unsigned c = 0; c < kTwiddleChunk; ++c) m_offsets[c] = Twiddle(static_cast<double>(c) / length);
    }
    const Complex* Make(unsigned first, unsigned count)
    {
        const Complex base = Twiddle(static_cast<double>(first) / m_length);
        for (unsigned c = 0; c < count; ++c) m_chunk[c] = Times(base, m_offsets[c]);
        return m_chunk;
    }

private:
    unsigned m_length;
    Complex m_offsets[kTwiddleChunk];
    Complex m_chunk[kTwiddleChunk];
};

// The forward transform of n real points y (n a power of two, at least
// 4) as one of n/2 complex points z_m = y_2m + i·y_2m+1 and a last pass
// that parts the transforms of the even and odd points: half the work and
// half the memory of a complex transform of n points.
class CRealFFT {
public:
    CRealFFT(unsigned points, Complex* z, aflibFFT::IProgress* progress)
        : m_points(points), m_half(points / 2), m_z(z), m_progress(progress)
    {
    }

    // z in bit-reversed order, conjugated so that the transform's positive
    // exponent gives the conjugates of the forward sums.
    template <class Sample>
    void Load(Sample&& sample)
    {
        for (unsigned m = 0, reversed = 0; m < m_half; ++m, reversed = aflibFFT::NextReversed(reversed, m_half)) {
            const double even = sample(2 * static_cast<size_t>(m));
            const double odd = sample(2 * static_cast<size_t>(m) + 1);
            m_z[reversed] = {even, -odd};
        }
    }

    // The transform of z in place: n/2 − 1 steps.
    void Transform()
    {
        const unsigned block = std::min(m_half, kCachedPoints);
        Complex table[kCachedPoints / 2];
        for (unsigned j = 0; j < block / 2; ++j) table[j] = Twiddle(static_cast<double>(j) / block);
        for (unsigned first = 0; first < m_half; first += block) {
            for (unsigned length = 2; length <= block; length <<= 1) {
                Steps(block / length);
                aflibFFT::Butterflies(m_z + first, block, length, 0, length / 2, table, block / length);
            }
        }
        for (unsigned length = block << 1; length <= m_half; length <<= 1) {
            Steps(m_half / length);
            CTwiddleChunks twiddles(length);
            for (unsigned j = 0; j < length / 2; j += kTwiddleChunk) {
                const unsigned count = std::min(kTwiddleChunk, length / 2 - j);
                aflibFFT::Butterflies(m_z, m_half, length, j, count, twiddles.Make(j, count), 1);
            }
        }
    }

    // |X_k|² of the forward sums X_k = Σ y_j·e^(−2πijk/n), k = 0 .. n/2,
    // handed to power(k, value): n/2 steps.
    template <class Power>
    void Powers(Power&& power)
    {
        // With Y the transform of the conjugated z, the even points' sums
        // are E_k = (conj Y_k + Y_h−k) / 2 and the odd ones' O_k = (conj Y_k
        // − Y_h−k) / 2i, h = n/2; X_k = E_k + e^(−2πik/n)·O_k and X_h−k =
        // conj(E_k) − e^(2πik/n)·conj(O_k) take one twiddle.
        const unsigned quarter = m_half / 2;
        CTwiddleChunks twiddles(m_points);
        for (unsigned first = 0; first <= quarter; first += kTwiddleChunk) {
            const unsigned count = std::min(kTwiddleChunk, quarter + 1 - first);
            const Complex* w = twiddles.Make(first, count);
            unsigned made = 0;
            for (unsigned c = 0; c < count; ++c) {
                const unsigned k = first + c;
                const Complex& y = m_z[k];
                const Complex& mirror = m_z[k == 0 ? 0 : m_half - k];
                const Complex e{(y.re + mirror.re) / 2, (mirror.im - y.im) / 2};
                const Complex d{y.re - mirror.re, -y.im - mirror.im};
                const Complex o{d.im / 2, -d.re / 2};
                // e^(−2πik/n)·O_k
                const Complex t{w[c].re * o.re + w[c].im * o.im, w[c].re * o.im - w[c].im * o.re};
                power(k, Norm({e.re + t.re, e.im + t.im}));
                ++made;
                // e^(2πik/n)·conj(O_k) is conj(t): X_h−k = conj(E_k − t).
                if (m_half - k != k) {
                    power(m_half - k, Norm({e.re - t.re, e.im - t.im}));
                    ++made;
                }
            }
            // One step a point but the last: n/2 steps for n/2 + 1 points.
            Steps(first == 0 ? made - 1 : made);
        }
    }

private:
    static double Norm(const Complex& x) { return x.re * x.re + x.im * x.im; }
    void Steps(unsigned count)
    {
        if (!m_progress) return;
        for (unsigned i = 0; i < count; ++i) m_progress->Step();
    }

    unsigned m_points;
    unsigned m_half;
    Complex* m_z; // not owned
    aflibFFT::IProgress* m_progress; // not owned
};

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
    const CFFTWindow window(type, count);
    for (size_t start = 0; start < count; start += kWindowBlock) window.Block(start, values + start);
}

void ComputePowerSpectrum(const FFTSamples& samples, unsigned minPoints, int windowType,
                          aflibFFT::IProgress* progress, std::vector<FFTPoint>& spectrum)
{
    spectrum.clear();
    const size_t n = samples.count;
    const unsigned points = FFTPointCount(minPoints, n);
    if (n <= 4 || points == 0)
        return;
    const double c = WindowCorrection(windowType);
    // P_k = C²·g_k·|X_k|²/n², g_k = 2 but at k = 0 and N/2.
    const double gain = c * c / (static_cast<double>(n) * n);
    const unsigned half = points / 2;
    CWindowedSamples sample(samples, windowType);
    spectrum.resize(half + 1);
    auto store = [&](unsigned k, double norm) {
        const double s = k > 0 && k < half ? 2 * norm : norm;
        spectrum[k] = {static_cast<float>(k * samples.rate / points), static_cast<float>(s * gain)};
    };
    if ((points & (points - 1)) == 0 && points >= 4) {
        CFFTWorkspaceLease lease(half);
        CFFTWorkspace* workspace = lease.Get();
        if (!workspace) {
            spectrum.clear();
            return;
        }
        CRealFFT fft(points, workspace->GetPoints(), progress);
        fft.Load(sample);
        fft.Transform();
        fft.Powers(store);
        return;
    }
    // Any other size through the general transform, scaled by 1/N.
    std::vector<double> re(points), im(points);
    for (unsigned i = 0; i < points; ++i) re[i] = sample(i);
    aflibFFT fft(progress);
    if (fft.Transform(points, 0, re.data(), nullptr, re.data(), im.data()) != 0) {
        spectrum.clear();
        return;
    }
    const double scale = static_cast<double>(points) * points;
    for (unsigned k = 0; k <= half; ++k) store(k, (re[k] * re[k] + im[k] * im[k]) * scale);
}

std::vector<FFTPoint> ComputePowerSpectrum(const FFTSamples& samples, unsigned minPoints, int windowType,
                                           aflibFFT::IProgress* progress)
{
    std::vector<FFTPoint> spectrum;
    ComputePowerSpectrum(samples, minPoints, windowType, progress, spectrum);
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

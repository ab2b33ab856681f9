#include "mathlang/filters/WindowKernels.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/NumberHelpers.h"

namespace {

// Offsets of a window of n samples around sample i: one more before i than
// after it when n is even.
struct Window {
    int lo;
    int hi;
    explicit Window(int n) : lo(-(n / 2)), hi(-(n / 2) + n - 1) {}
};

// The first flag at or after from that is 0, or to; eight flags at a time
// (the C runtime's memchr may go byte by byte).
int64_t FindInvalid(const BYTE* flags, int64_t from, int64_t to)
{
    constexpr uint64_t kLow = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    for (; from + 8 <= to; from += 8) {
        uint64_t word;
        std::memcpy(&word, flags + from, sizeof word);
        if (((word - kLow) & ~word & kHigh) != 0)
            break;   // a zero byte among these eight
    }
    while (from < to && flags[from] != 0)
        ++from;
    return from;
}

// Visits the stretches [from, to) of output samples whose windows lie
// inside the input and hold only valid samples: for each run of valid input
// samples [a, b), the outputs i with a <= i + lo and i + hi < b.
template <class VisitStretch>
void ForEachFullWindowStretch(const SampleSpan& in, const SampleSpan& out, const Window& window, VisitStretch visit)
{
    const int64_t inCount = in.count;
    const int64_t outCount = out.count;
    int64_t a = 0;
    while (a < inCount) {
        while (a < inCount && in.flags[a] == 0)
            ++a;
        const int64_t b = FindInvalid(in.flags, a, inCount);
        const int64_t from = std::max<int64_t>(a - window.lo, 0);
        const int64_t to = std::min<int64_t>(b - window.hi, outCount);
        if (from < to)
            visit(from, to);
        a = b;
    }
}

// The window length as a compile-time constant for the common short
// windows, so that the sums unroll and the loop over outputs vectorises.
template <template <int> class Stretch, class... Args>
void WithWindowLength(int n, Args&&... args)
{
    switch (n) {
    case 2: Stretch<2>::Run(n, args...); break;
    case 3: Stretch<3>::Run(n, args...); break;
    case 4: Stretch<4>::Run(n, args...); break;
    case 5: Stretch<5>::Run(n, args...); break;
    case 6: Stretch<6>::Run(n, args...); break;
    case 7: Stretch<7>::Run(n, args...); break;
    case 8: Stretch<8>::Run(n, args...); break;
    case 9: Stretch<9>::Run(n, args...); break;
    default: Stretch<0>::Run(n, args...); break;
    }
}

// The slope over a window is a weighted sum of its samples: weight k is
// (sk - n (lo + k)) / den, the least-squares terms folded together.
using DerivativeWeights = std::vector<double>;

// N = 0: the length is n, known only at run time.
template <int N>
struct DerivativeStretch {
    static void Run(int n, const float* y, float* out, BYTE* flags, int64_t from, int64_t to, int lo,
                    const DerivativeWeights& weights)
    {
        const int length = N > 0 ? N : n;
        const double* c = weights.data();
        const float* window = y + (N > 0 ? -(N / 2) : lo);
        for (int64_t i = from; i < to; ++i) {
            const float* w = window + i;
            double slope = 0.0;
            for (int k = 0; k < length; ++k)
                slope += c[k] * w[k];
            out[i] = static_cast<float>(slope);
        }
        std::fill(flags + from, flags + to, BYTE{1});
    }
};

template <int N>
struct SmoothStretch {
    static void Run(int n, const float* y, float* out, BYTE* flags, int64_t from, int64_t to, int lo)
    {
        const int length = N > 0 ? N : n;
        const float divisor = static_cast<float>(length);
        const float* window = y + (N > 0 ? -(N / 2) : lo);
        for (int64_t i = from; i < to; ++i) {
            const float* w = window + i;
            float sum = 0.0f;
            for (int k = 0; k < length; ++k)
                sum += w[k];
            out[i] = sum / divisor;
        }
        std::fill(flags + from, flags + to, BYTE{1});
    }
};

}  // namespace

int PointsForTimeInterval(float interval, float rate)
{
    const double half = RoundToNearest(static_cast<double>(interval) * static_cast<double>(rate) / 2.0);
    const double n = 2.0 * half + 1.0;
    if (n <= 1.0)
        return 3;
    return n > 2147483647.0 ? 2147483647 : static_cast<int>(n);
}

void DerivativeOverPoints(const SampleSpan& in, SampleSpan& out, int n)
{
    n = std::max(n, 2);
    // No window of more samples than the input fits in it.
    if (static_cast<int64_t>(n) > static_cast<int64_t>(in.count))
        return;
    const Window window(n);
    double sk = 0.0;
    double skk = 0.0;
    for (int k = window.lo; k <= window.hi; ++k) {
        sk += k;
        skk += static_cast<double>(static_cast<int64_t>(k) * k);
    }
    const double den = in.period * (sk * sk - n * skk);
    DerivativeWeights weights(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        weights[k] = (sk - static_cast<double>(n) * (window.lo + k)) / den;
    ForEachFullWindowStretch(in, out, window, [&](int64_t from, int64_t to) {
        WithWindowLength<DerivativeStretch>(n, in.values, out.values, out.flags, from, to, window.lo, weights);
    });
}

void SmoothOverPoints(const SampleSpan& in, SampleSpan& out, int n)
{
    if (n <= 1) {
        CopySamples(in, out);
        return;
    }
    const Window window(n);
    ForEachFullWindowStretch(in, out, window, [&](int64_t from, int64_t to) {
        WithWindowLength<SmoothStretch>(n, in.values, out.values, out.flags, from, to, window.lo);
    });
}

void IntegrateOverTime(const SampleSpan& in, SampleSpan& out)
{
    if (out.count == 0)
        return;
    out.values[0] = 0.0f;
    out.flags[0] = 1;
    double total = 0.0;
    const uint32_t count = std::min(in.count, out.count);
    const double period = in.period;
    for (uint32_t i = 1; i < count; ++i) {
        const bool valid = in.flags[i] != 0;
        // A select, not a branch: gaps are unpredictable.
        total += valid ? static_cast<double>(in.values[i]) * period : 0.0;
        out.values[i] = static_cast<float>(total);
        out.flags[i] = valid ? 1 : 0;
    }
}

void CopySamples(const SampleSpan& from, SampleSpan& to)
{
    const uint32_t count = std::min(from.count, to.count);
    std::copy_n(from.values, count, to.values);
    std::copy_n(from.flags, count, to.flags);
}

namespace {

template <class Kernel>
void RunOnArrays(IFloatDataArray* in, IFloatDataArray* out, Kernel kernel)
{
    if (in == nullptr || out == nullptr)
        return;
    const SampleSpan source = GetSampleSpan(in);
    SampleSpan target = GetSampleSpan(out);
    kernel(source, target);
    MarkRead(in);
    MarkWritten(out);
}

}  // namespace

void DerivativeOverPoints(IFloatDataArray* in, IFloatDataArray* out, int n)
{
    RunOnArrays(in, out, [n](const SampleSpan& s, SampleSpan& t) { DerivativeOverPoints(s, t, n); });
}

void DerivativeOverTime(IFloatDataArray* in, IFloatDataArray* out, float interval)
{
    if (in == nullptr)
        return;
    const SampleSpan source = GetSampleSpan(in);
    DerivativeOverPoints(in, out, PointsForTimeInterval(interval, static_cast<float>(source.Rate())));
}

void SmoothOverPoints(IFloatDataArray* in, IFloatDataArray* out, int n)
{
    RunOnArrays(in, out, [n](const SampleSpan& s, SampleSpan& t) { SmoothOverPoints(s, t, n); });
}

void IntegrateOverTime(IFloatDataArray* in, IFloatDataArray* out)
{
    RunOnArrays(in, out, [](const SampleSpan& s, SampleSpan& t) { IntegrateOverTime(s, t); });
}

void CopySamples(IFloatDataArray* from, IFloatDataArray* to)
{
    RunOnArrays(from, to, [](const SampleSpan& s, SampleSpan& t) { CopySamples(s, t); });
}

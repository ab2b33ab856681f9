#include "mathlang/filters/WindowKernels.h"

#include <algorithm>

#include "core/NumberHelpers.h"

namespace {

// Offsets of a window of n samples around sample i: one more before i than
// after it when n is even.
struct Window {
    int lo;
    int hi;
    explicit Window(int n) : lo(-(n / 2)), hi(-(n / 2) + n - 1) {}
};

// Visits the output samples whose window lies inside the input and holds
// only valid samples; stops at the first window that leaves the input.
template <class Visit>
void ForEachFullWindow(const SampleSpan& in, const SampleSpan& out, const Window& window, Visit visit)
{
    const int64_t inCount = in.count;
    // The last invalid input sample seen up to the window's end; the window
    // is whole when it lies before the window's start.
    int64_t lastInvalid = -1;
    int64_t scanned = 0;
    for (int64_t i = 0; i < static_cast<int64_t>(out.count); ++i) {
        if (i + window.lo < 0)
            continue;
        if (i + window.hi >= inCount)
            break;
        for (; scanned <= i + window.hi; ++scanned) {
            if (in.flags[scanned] == 0)
                lastInvalid = scanned;
        }
        if (lastInvalid < i + window.lo)
            visit(i, in.values + i + window.lo);
    }
}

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
    const Window window(n);
    double sk = 0.0;
    double skk = 0.0;
    for (int k = window.lo; k <= window.hi; ++k) {
        sk += k;
        skk += static_cast<double>(static_cast<int64_t>(k) * k);
    }
    const double den = in.period * (sk * sk - n * skk);
    ForEachFullWindow(in, out, window, [&](int64_t i, const float* y) {
        double sy = 0.0;
        double sky = 0.0;
        for (int k = 0; k < n; ++k) {
            sy += y[k];
            sky += static_cast<double>(window.lo + k) * y[k];
        }
        out.values[i] = static_cast<float>((sk * sy - n * sky) / den);
        out.flags[i] = 1;
    });
}

void SmoothOverPoints(const SampleSpan& in, SampleSpan& out, int n)
{
    if (n <= 1) {
        CopySamples(in, out);
        return;
    }
    const Window window(n);
    ForEachFullWindow(in, out, window, [&](int64_t i, const float* y) {
        float sum = 0.0f;
        for (int k = 0; k < n; ++k)
            sum += y[k];
        out.values[i] = sum / static_cast<float>(n);
        out.flags[i] = 1;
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
    for (uint32_t i = 1; i < count; ++i) {
        if (in.flags[i] != 0)
            total += static_cast<double>(in.values[i]) * in.period;
        out.values[i] = static_cast<float>(total);
        out.flags[i] = in.flags[i] != 0 ? 1 : 0;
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

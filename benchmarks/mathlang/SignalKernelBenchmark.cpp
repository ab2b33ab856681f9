// Each signal kernel over 10 million samples beside a plain hand-written
// loop computing the same thing in the same run; prints times and ratios.
#include <windows.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "mathlang/filters/IirFilters.h"
#include "mathlang/filters/WindowKernels.h"

namespace {

constexpr uint32_t kCount = 10000000;
constexpr double kRate = 1000.0;

double Seconds(const std::function<void()>& run)
{
    run();  // warm the buffers
    // Starts above any real time, so the first timed run replaces it. The fastest of the three is
    // kept, as interruptions can only lengthen a run.
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

struct Buffers {
    std::vector<float> values;
    std::vector<BYTE> flags;
    SampleSpan span;
    // The span is set in the body, once both vectors have their final size, and points into them.
    // A copied Buffers would have a span that still points into the original. All flags start as
    // 1, and the sample period is 0.001.
    Buffers() : values(kCount), flags(kCount, 1) { span = {values.data(), flags.data(), kCount, 1.0 / kRate}; }
};

void Report(const char* name, double kernel, double baseline)
{
    std::printf("%-28s kernel %8.1f ms   plain loop %8.1f ms   ratio %.2f\n", name, kernel * 1e3, baseline * 1e3,
                kernel / baseline);
}

}  // namespace

int main()
{
    Buffers in;
    // A slow sine plus a ripple of 0 to 1.2 in steps of 0.1. The product i * 7919u wraps for large
    // i, which is well defined for unsigned numbers.
    for (uint32_t i = 0; i < kCount; ++i)
        in.values[i] = static_cast<float>(std::sin(i * 0.001) + 0.1 * ((i * 7919u) % 13));
    // Kernels and plain loops write to the same output in turn. Nothing compares their results;
    // only the times are used.
    Buffers out;
    const float* x = in.values.data();
    float* y = out.values.data();
    const double period = 1.0 / kRate;

    Report("derivative (2 points)", Seconds([&] { DerivativeOverPoints(in.span, out.span, 2); }), Seconds([&] {
               for (uint32_t i = 1; i < kCount; ++i)
                   y[i] = static_cast<float>((double(x[i]) - x[i - 1]) / period);
           }));
    Report("derivative (5 points)", Seconds([&] { DerivativeOverPoints(in.span, out.span, 5); }), Seconds([&] {
               // The least-squares slope through five points: weights -2 to 2, whose squares add
               // up to 10. For a rise of 3 per sample the sum is 30, and 30 / (10 * 0.001) = 3000
               // per second.
               for (uint32_t i = 2; i + 2 < kCount; ++i)
                   y[i] = static_cast<float>((-2.0 * x[i - 2] - x[i - 1] + x[i + 1] + 2.0 * x[i + 2]) / (10.0 * period));
           }));
    Report("smooth (5 points)", Seconds([&] { SmoothOverPoints(in.span, out.span, 5); }), Seconds([&] {
               for (uint32_t i = 2; i + 2 < kCount; ++i)
                   y[i] = (x[i - 2] + x[i - 1] + x[i] + x[i + 1] + x[i + 2]) / 5.0f;
           }));
    Report("integrate", Seconds([&] { IntegrateOverTime(in.span, out.span); }), Seconds([&] {
               // The running total stays in double and only the stored sample is rounded, so small
               // increments are not lost as it grows.
               double total = 0.0;
               for (uint32_t i = 1; i < kCount; ++i)
                   y[i] = static_cast<float>(total += x[i] * period);
           }));
    const IirCoefficients rc = RcLowPass(10.0, kRate);
    Report("RC low pass", Seconds([&] { RunIirFilter(in.span, out.span, rc, false); }), Seconds([&] {
               // The recursion feeds back the unrounded double, not the float in y, and starts
               // from the first input.
               double previous = x[0];
               for (uint32_t i = 1; i < kCount; ++i)
                   y[i] = static_cast<float>(previous = rc.a[0] * x[i] + rc.b[1] * previous);
           }));
    // The plain loop below has this order of 6 written into its bounds, reading a[0] to a[6] and
    // b[1] to b[6].
    const IirCoefficients cheby = DesignChebyshevFilter(0.01, kChebyshevLowPass, 0.5, 6);
    // The loop's double buffer is made once: a fresh one per run would time
    // the page faults of 80 MB rather than the loop.
    std::vector<double> yy(kCount);
    Report("Chebyshev low pass 6 poles", Seconds([&] { RunIirFilter(in.span, out.span, cheby, false); }), Seconds([&] {
               // Each output needs the six before it, so the first six are seeded with the input.
               for (uint32_t i = 0; i < 6; ++i)
                   yy[i] = x[i];
               for (uint32_t i = 6; i < kCount; ++i) {
                   double s = 0.0;
                   for (int j = 0; j <= 6; ++j)
                       s += cheby.a[j] * x[i - j];
                   // The feedback terms are added, so the b coefficients already carry their sign.
                   for (int k = 1; k <= 6; ++k)
                       s += cheby.b[k] * yy[i - k];
                   yy[i] = s;
               }
               for (uint32_t i = 0; i < kCount; ++i)
                   y[i] = static_cast<float>(yy[i]);
           }));
    return 0;
}

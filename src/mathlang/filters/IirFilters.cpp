#include "mathlang/filters/IirFilters.h"

#include "mathlang/filters/WindowKernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// Runs the recursion in one direction. step is +1 (forward: the window
// reaches back to lower indices) or -1 (backward: it reaches to higher
// ones). inFlags tells which inputs may enter a sum, outFlags which earlier
// outputs may; a sample whose window reaches an invalid one or the edge
// keeps its own input value, so the recursion restarts after every gap.
// Returns false at the first sum that is not a number, leaving `stopped` at
// the sample where it happened.
bool RunPass(const std::vector<double>& x, const BYTE* inFlags, std::vector<double>& y, const BYTE* outFlags,
             const IirCoefficients& filter, int step, int64_t& stopped)
{
    const int64_t count = static_cast<int64_t>(y.size());
    const int64_t memory = filter.Memory();
    const size_t na = filter.a.size();
    const size_t nb = filter.b.size();
    for (int64_t n = 0; n < count; ++n) {
        const int64_t r = step > 0 ? n : count - 1 - n;
        if (outFlags[r] == 0)
            continue;
        if (n < memory)
            continue;
        double sum = 0.0;
        bool complete = true;
        for (size_t j = 0; j < na && complete; ++j) {
            const int64_t at = r - step * static_cast<int64_t>(j);
            complete = inFlags[at] != 0;
            sum += filter.a[j] * x[at];
        }
        for (size_t k = 1; k < nb && complete; ++k) {
            const int64_t at = r - step * static_cast<int64_t>(k);
            complete = outFlags[at] != 0;
            sum += filter.b[k] * y[at];
        }
        if (!complete)
            continue;
        if (std::isnan(sum)) {
            stopped = r;
            return false;
        }
        y[r] = sum;
    }
    return true;
}

// Loads the input, marks each output sample valid where its input is, and
// seeds it with the input value.
void Seed(const SampleSpan& in, SampleSpan& out, std::vector<double>& x, std::vector<double>& y)
{
    const uint32_t count = std::min(in.count, out.count);
    x.assign(in.values, in.values + count);
    y.assign(count, 0.0);
    for (uint32_t r = 0; r < count; ++r) {
        out.flags[r] = in.flags[r] != 0 ? 1 : 0;
        if (out.flags[r] != 0)
            y[r] = x[r];
    }
    for (uint32_t r = count; r < out.count; ++r)
        out.flags[r] = 0;
}

void Store(const std::vector<double>& y, SampleSpan& out)
{
    for (size_t r = 0; r < y.size(); ++r)
        out.values[r] = out.flags[r] != 0 ? static_cast<float>(y[r]) : 0.0f;
}

// A pass that met a value that is not a number leaves the stopping sample
// and everything after it (in its direction) invalid.
void InvalidateFrom(SampleSpan& out, int64_t stopped, int step, size_t count)
{
    for (int64_t r = stopped; r >= 0 && r < static_cast<int64_t>(count); r += step)
        out.flags[r] = 0;
}

// The forward pass of a first-order filter (the RC filters): the same
// recursion as RunForwardStreaming with the one earlier output in a
// register. twoInputs: the filter has an a[1] term (the high pass).
template <bool twoInputs>
bool RunFirstOrderForward(const SampleSpan& in, SampleSpan& out, const IirCoefficients& filter)
{
    const uint32_t count = std::min(in.count, out.count);
    const double a0 = filter.a.empty() ? 0.0 : filter.a[0];
    const double a1 = filter.a.size() > 1 ? filter.a[1] : 0.0;
    const double b1 = filter.b.size() > 1 ? filter.b[1] : 0.0;
    double previous = 0.0;
    bool restart = true;  // the first sample, or the first after a gap
    uint32_t r = 0;
    for (; r < count; ++r) {
        if (in.flags[r] == 0) {
            restart = true;
            out.flags[r] = 0;
            out.values[r] = 0.0f;
            continue;
        }
        double y = in.values[r];
        if (!restart) {
            if constexpr (twoInputs)
                y = a0 * y + a1 * static_cast<double>(in.values[r - 1]) + b1 * previous;
            else
                y = a0 * y + b1 * previous;
            if (std::isnan(y))
                break;
        }
        restart = false;
        previous = y;
        out.flags[r] = 1;
        out.values[r] = static_cast<float>(y);
    }
    const bool ok = r >= count;
    for (; r < out.count; ++r) {
        out.flags[r] = 0;
        out.values[r] = 0.0f;
    }
    return ok;
}

// The forward pass for the Chebyshev designs (M poles, M + 1 terms on each
// side): the recursion of RunForwardStreaming with the lengths fixed, so the
// sums unroll; the same sums in the same order.
template <int M>
bool RunFixedOrderForward(const SampleSpan& in, SampleSpan& out, const IirCoefficients& filter)
{
    const uint32_t count = std::min(in.count, out.count);
    double a[M + 1];
    double b[M + 1];
    std::copy(filter.a.begin(), filter.a.end(), a);
    std::copy(filter.b.begin(), filter.b.end(), b);
    double previous[M + 1] = {};  // previous[k]: the output k samples back
    int64_t run = 0;              // consecutive valid samples ending at r
    bool ok = true;
    uint32_t r = 0;
    for (; r < count; ++r) {
        if (in.flags[r] == 0) {
            run = 0;
            out.flags[r] = 0;
            out.values[r] = 0.0f;
            continue;
        }
        ++run;
        double y = in.values[r];
        if (run > M) {
            double sum = 0.0;
            for (int j = 0; j <= M; ++j)
                sum += a[j] * static_cast<double>(in.values[r - j]);
            for (int k = 1; k <= M; ++k)
                sum += b[k] * previous[k];
            if (std::isnan(sum)) {
                ok = false;
                break;
            }
            y = sum;
        }
        for (int k = M; k > 1; --k)
            previous[k] = previous[k - 1];
        previous[1] = y;
        out.flags[r] = 1;
        out.values[r] = static_cast<float>(y);
    }
    for (; r < out.count; ++r) {
        out.flags[r] = 0;
        out.values[r] = 0.0f;
    }
    return ok;
}

// A forward pass without whole-length work buffers: the outputs are kept in
// double precision only as long as the recursion needs them, in a ring of
// the last memory + 1 values kept twice over, so that the earlier outputs
// of any sample lie side by side. Same results as RunPass forwards.
bool RunForwardStreaming(const SampleSpan& in, SampleSpan& out, const IirCoefficients& filter)
{
    const uint32_t count = std::min(in.count, out.count);
    const int memory = filter.Memory();
    const int ring = memory + 1;
    const int na = static_cast<int>(filter.a.size());
    const int nb = static_cast<int>(filter.b.size());
    std::vector<double> history(2 * static_cast<size_t>(ring), 0.0);
    const double* a = filter.a.data();
    const double* b = filter.b.data();
    int64_t run = 0;  // consecutive valid samples ending at r
    bool ok = true;
    uint32_t r = 0;
    for (int slot = 0; r < count; ++r, slot = slot + 1 == ring ? 0 : slot + 1) {
        if (in.flags[r] == 0) {
            run = 0;
            out.flags[r] = 0;
            out.values[r] = 0.0f;
            continue;
        }
        ++run;
        double y = in.values[r];
        // The window reaches back memory samples, all valid since the last
        // gap or the start.
        if (run > memory) {
            double sum = 0.0;
            for (int j = 0; j < na; ++j)
                sum += a[j] * static_cast<double>(in.values[r - j]);
            // Output k samples back lies at slot + ring - k.
            const double* previous = history.data() + slot + ring;
            for (int k = 1; k < nb; ++k)
                sum += b[k] * previous[-k];
            if (std::isnan(sum)) {
                ok = false;
                break;
            }
            y = sum;
        }
        history[slot] = y;
        history[slot + ring] = y;
        out.flags[r] = 1;
        out.values[r] = static_cast<float>(y);
    }
    for (; r < out.count; ++r) {
        out.flags[r] = 0;
        out.values[r] = 0.0f;
    }
    return ok;
}

}  // namespace

int IirCoefficients::Memory() const
{
    return static_cast<int>(std::max(a.size(), b.size())) - 1;
}

bool RunIirFilter(const SampleSpan& in, SampleSpan& out, const IirCoefficients& filter, bool backwardToo)
{
    if (!backwardToo)
    {
        const int memory = filter.Memory();
        if (memory == 1)
            return filter.a.size() > 1 ? RunFirstOrderForward<true>(in, out, filter)
                                       : RunFirstOrderForward<false>(in, out, filter);
        const bool full = filter.a.size() == filter.b.size();
        if (full && memory == 2)
            return RunFixedOrderForward<2>(in, out, filter);
        if (full && memory == 4)
            return RunFixedOrderForward<4>(in, out, filter);
        if (full && memory == 6)
            return RunFixedOrderForward<6>(in, out, filter);
        return RunForwardStreaming(in, out, filter);
    }
    std::vector<double> x;
    std::vector<double> y;
    Seed(in, out, x, y);
    int64_t stopped = 0;
    bool ok = RunPass(x, in.flags, y, out.flags, filter, 1, stopped);
    if (!ok)
        InvalidateFrom(out, stopped, 1, y.size());
    if (ok && backwardToo) {
        x = y;
        // The backward pass keeps the forward value where it stops.
        ok = RunPass(x, out.flags, y, out.flags, filter, -1, stopped);
    }
    Store(y, out);
    return ok;
}

bool RunIirFilterBackward(const SampleSpan& in, SampleSpan& out, const IirCoefficients& filter)
{
    std::vector<double> x;
    std::vector<double> y;
    Seed(in, out, x, y);
    int64_t stopped = 0;
    const bool ok = RunPass(x, in.flags, y, out.flags, filter, -1, stopped);
    if (!ok)
        InvalidateFrom(out, stopped, -1, y.size());
    Store(y, out);
    return ok;
}

IirCoefficients RcLowPass(double cutoff, double rate)
{
    const double alpha = std::exp(-kTwoPi * cutoff / rate);
    return {{1.0 - alpha}, {0.0, alpha}};
}

IirCoefficients RcHighPass(double cutoff, double rate)
{
    const double alpha = std::exp(-kTwoPi * cutoff / rate);
    const double gain = (1.0 + alpha) / 2.0;
    return {{gain, -gain}, {0.0, alpha}};
}

ChebyshevStage ChebyshevPolePair(double fc, int kind, double ripple, int poles, int pair)
{
    const double theta = kPi / (2.0 * poles) + (pair - 1) * kPi / poles;
    double rp = -std::cos(theta);
    double ip = std::sin(theta);
    if (ripple > 0.0) {
        const double ratio = 100.0 / (100.0 - ripple);
        const double es = std::sqrt(ratio * ratio - 1.0);
        const double vx = std::log(1.0 / es + std::sqrt(1.0 / (es * es) + 1.0)) / poles;
        double kx = std::log(1.0 / es + std::sqrt(1.0 / (es * es) - 1.0)) / poles;
        kx = (std::exp(kx) + std::exp(-kx)) / 2.0;
        rp = rp * ((std::exp(vx) - std::exp(-vx)) / 2.0) / kx;
        ip = ip * ((std::exp(vx) + std::exp(-vx)) / 2.0) / kx;
    }
    const double t = 2.0 * std::tan(0.5);
    const double w = kTwoPi * fc;
    const double m = rp * rp + ip * ip;
    double d = 4.0 - 4.0 * rp * t + m * t * t;
    const double x0 = t * t / d;
    const double x1 = 2.0 * t * t / d;
    const double x2 = t * t / d;
    const double y1 = (8.0 - 2.0 * m * t * t) / d;
    const double y2 = (-4.0 - 4.0 * rp * t - m * t * t) / d;
    const double k = kind == kChebyshevLowPass ? std::sin(0.5 - w / 2.0) / std::sin(0.5 + w / 2.0)
                                                : -std::cos(w / 2.0 + 0.5) / std::cos(w / 2.0 - 0.5);
    d = 1.0 + y1 * k - y2 * k * k;
    ChebyshevStage stage;
    stage.a0 = (x0 - x1 * k + x2 * k * k) / d;
    stage.a1 = (-2.0 * x0 * k + x1 + x1 * k * k - 2.0 * x2 * k) / d;
    stage.a2 = (x0 * k * k - x1 * k + x2) / d;
    stage.b1 = (2.0 * k + y1 + y1 * k * k - 2.0 * y2 * k) / d;
    stage.b2 = (-k * k - y1 * k + y2) / d;
    if (kind == kChebyshevHighPass) {
        stage.a1 = -stage.a1;
        stage.b1 = -stage.b1;
    }
    return stage;
}

IirCoefficients DesignChebyshevFilter(double fc, int kind, double ripple, int poles)
{
    constexpr int kSize = 23;
    std::array<double, kSize> a{};
    std::array<double, kSize> b{};
    a[2] = 1.0;
    b[2] = 1.0;
    for (int pair = 1; pair <= poles / 2; ++pair) {
        const ChebyshevStage stage = ChebyshevPolePair(fc, kind, ripple, poles, pair);
        const std::array<double, kSize> ta = a;
        const std::array<double, kSize> tb = b;
        for (int i = 2; i < kSize; ++i) {
            a[i] = stage.a0 * ta[i] + stage.a1 * ta[i - 1] + stage.a2 * ta[i - 2];
            b[i] = tb[i] - stage.b1 * tb[i - 1] - stage.b2 * tb[i - 2];
        }
    }
    b[2] = 0.0;
    for (int i = 0; i <= 20; ++i) {
        a[i] = a[i + 2];
        b[i] = -b[i + 2];
    }
    double sa = 0.0;
    double sb = 0.0;
    for (int i = 0; i <= 20; ++i) {
        const double sign = (kind == kChebyshevHighPass && (i % 2) != 0) ? -1.0 : 1.0;
        sa += a[i] * sign;
        sb += b[i] * sign;
    }
    const double gain = sa / (1.0 - sb);
    for (int i = 0; i <= 20; ++i)
        a[i] /= gain;
    const int kept = std::clamp(poles, 0, 20) + 1;
    return {std::vector<double>(a.begin(), a.begin() + kept), std::vector<double>(b.begin(), b.begin() + kept)};
}

bool IsRcFilterOrder(int order)
{
    return order == -2 || order == -1 || order == 1 || order == 2 || order == 3;
}

bool IsChebyshevFilterOrder(int order)
{
    return order == 2 || order == 4 || order == 6 || order == -4 || order == -8 || order == -12;
}

int RcPassCode(int order)
{
    if (order == -2)
        return -1;
    if (order == -1)
        return 0;
    return order;
}

void RunRcFilter(const SampleSpan& in, SampleSpan& out, const IirCoefficients& filter, int passCode,
                 SampleSpan& scratch)
{
    if (passCode == 0) {
        RunIirFilterBackward(in, out, filter);
        return;
    }
    RunIirFilter(in, out, filter, passCode < 0);
    for (int pass = 1; pass < std::abs(passCode); ++pass) {
        CopySamples(out, scratch);
        RunIirFilter(scratch, out, filter, false);
    }
}

bool IsCutoffInRange(double cutoff, double rate)
{
    return cutoff > 0.0 && rate > 0.0 && cutoff < rate / 2.0;
}

bool IsRippleInRange(double ripple)
{
    return ripple < 100.0;
}

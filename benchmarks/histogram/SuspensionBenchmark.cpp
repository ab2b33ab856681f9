// The suspension statistics of 10 million damper-velocity samples, as the
// suspension histogram works them out per trace, beside the plainest loop
// over the same buffer (four compares, two sums, counts reused).
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "../data/BestTime.h"
#include "NoisySamples.h"
#include "histogram/suspension/SuspensionStats.h"

namespace {

// Times two ways of sorting the same noisy samples into four bands, split at zero and at plus and
// minus the boundary, and ends with a failure code when the library's way takes more than twice
// the plain loop's time.
constexpr int kSamples = 10'000'000;
constexpr int kRepeats = 10;
constexpr float kBoundary = 25.0f;

} // namespace

int main()
{
    const NoisySamples samples(kSamples, -200.0f, 200.0f);
    const std::vector<float>& values = samples.values;
    const std::vector<BYTE>& valid = samples.valid;
    // The span names its last sample, not one past it, hence 9,999,999 here.
    const SampleSpan span{0, kSamples - 1};
    SuspensionStats stats;
    const double statsMs = BestMilliseconds(
        [&] { stats = ComputeSuspensionStats(values.data(), valid.data(), span, kBoundary); }, kRepeats);

    long long counts[4] = {};
    double sums[2] = {};
    long long signs[2] = {};
    const double plainMs = BestMilliseconds(
        [&] {
            // Cleared inside the timed work because that work is repeated: cleared outside, ten
            // runs would leave the counts ten times too high.
            counts[0] = counts[1] = counts[2] = counts[3] = 0;
            sums[0] = sums[1] = 0;
            signs[0] = signs[1] = 0;
            for (int i = 0; i < kSamples; ++i) {
                if (!valid[i]) continue;
                const float v = values[i];
                // The outer bands take their edges: -25 falls in 0, -24.9 in 1, 0 in 2 and 25 in
                // 3.
                const int k = v <= -kBoundary ? 0 : v < 0 ? 1 : v < kBoundary ? 2 : 3;
                ++counts[k];
                const int side = v < 0 ? 0 : 1;
                sums[side] += v;
                ++signs[side];
            }
        },
        kRepeats);

    // Turns a count into percent of all samples: 2,500,000 counted gives 25.
    const double share = 100.0 / kSamples;
    const double difference = std::fabs(stats.negativeHigh - counts[0] * share) +
                              std::fabs(stats.negativeLow - counts[1] * share) +
                              std::fabs(stats.positiveLow - counts[2] * share) +
                              std::fabs(stats.positiveHigh - counts[3] * share);
    std::printf("%d samples against a boundary of %.0f\n", kSamples, kBoundary);
    std::printf("suspension statistics: %8.2f ms\n", statsMs);
    std::printf("plain loop:            %8.2f ms\n", plainMs);
    std::printf("ratio: %.2f (goal within 2); shares differing from the plain loop's by %.6f points\n",
                statsMs / plainMs, difference);
    // Only the time ratio sets the exit code; the difference is just printed.
    return statsMs / plainMs <= 2.0 ? 0 : 1;
}

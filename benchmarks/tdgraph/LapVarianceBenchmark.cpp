// The variance of one lap of a million distance samples against another of
// a million, beside the plainest loop over the same data: for each Main
// sample a binary search (std::upper_bound) of the compared lap's distances
// and a linear interpolation of the sample times, into reused storage. The
// graph's search also finds the end of a standstill and reads sample times
// through the array; it should stay within twice the plain loop.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "../../tests/tdgraph/TestLog.h"
#include "../data/BestTime.h"
#include "core/CoreLibrary.h"
#include "data/DataLibrary.h"
#include "platform/PlatformLibrary.h"
#include "tdgraph/traces/LapVariance.h"

namespace {

constexpr int kRepeats = 7;
constexpr size_t kSamples = 1000000;
constexpr double kRate = 1000.0;   // a 1000 s lap

// A lap's distance in metres: a varying pace, and a few standstills.
std::vector<float> LapDistances(double pace)
{
    std::vector<float> distances(kSamples);
    double d = 0.0;
    for (size_t i = 0; i < kSamples; ++i) {
        const bool stopped = (i / 50000) % 7 == 3 && i % 50000 < 2000;
        if (!stopped) d += pace * (1.0 + 0.3 * ((i / 1000) % 5)) / kRate;
        distances[i] = static_cast<float>(d);
    }
    return distances;
}

} // namespace

int main()
{
    platform::PlatformInitialise();
    CoreInitialise();
    DataInitialise();
    {
        const std::vector<float> mainValues = LapDistances(60.0);
        const std::vector<float> comparedValues = LapDistances(59.0);
        auto main = SampledFloats(kRate, mainValues);
        auto compared = SampledFloats(kRate, comparedValues);
        auto result = SampledFloats(kRate, std::vector<float>(kSamples, 0.0f));
        const double graph = BestMilliseconds(
            [&] { tdgraph::ComputeLapVariance(main.Get(), 0.0, compared.Get(), 0.0, result.Get()); }, kRepeats);

        std::vector<float> plainResult(kSamples);
        const double period = 1e6 / kRate;
        const double plain = BestMilliseconds(
            [&] {
                const float* c = comparedValues.data();
                for (size_t k = 0; k < kSamples; ++k) {
                    const float target = mainValues[k];
                    const float* hit = std::upper_bound(c, c + kSamples, target);
                    const size_t high = static_cast<size_t>(hit - c);
                    if (high == 0 || high == kSamples) {
                        plainResult[k] = 0.0f;
                        continue;
                    }
                    const size_t low = high - 1;
                    const double span = c[high] - c[low];
                    const double t = (low + (span > 0 ? (target - c[low]) / span : 0.0)) * period;
                    plainResult[k] = static_cast<float>((t - k * period) / 1e6);
                }
            },
            kRepeats);
        std::printf("lap variance of %zu samples against %zu: %.1f ms; plain bisection loop: %.1f ms; ratio %.2f\n",
                    kSamples, kSamples, graph, plain, graph / plain);
    }
    DataFinalise();
    CoreFinalise();
    platform::PlatformFinalise();
    return 0;
}

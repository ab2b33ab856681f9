// Counting 10 million samples into the 50 bins of a band axis, as the
// histogram counts a trace, beside the plainest binning loop over the same
// buffer (one multiply and a floor per sample, bins reused).
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "../data/BestTime.h"
#include "NoisySamples.h"
#include "histogram/histo/HistoCounting.h"

namespace {

constexpr int kSamples = 10'000'000;
constexpr int kBins = 50;
constexpr int kRepeats = 10;

} // namespace

int main()
{
    const NoisySamples samples(kSamples, 0.0f, 100.0f);
    const std::vector<float>& values = samples.values;
    const std::vector<BYTE>& valid = samples.valid;
    CEvenWidthBandAxis axis;
    axis.SetLessMinBand(false);
    axis.SetGreaterMaxBand(false);
    axis.SetBandMode(1);
    axis.SetBandCount(kBins);
    axis.SetDataRange(0, 100);
    const CBandIndexer indexer(axis);

    std::vector<int> bins(kBins);
    SampleSpan span{0, kSamples - 1};
    const double countMs = BestMilliseconds(
        [&] {
            std::fill(bins.begin(), bins.end(), 0);
            CountSamplesIntoBins(values.data(), valid.data(), span, indexer, nullptr, nullptr, bins);
        },
        kRepeats);

    std::vector<int> plain(kBins);
    const float lo = 0, scale = kBins / 100.0f;
    const double plainMs = BestMilliseconds(
        [&] {
            std::fill(plain.begin(), plain.end(), 0);
            for (int i = 0; i < kSamples; ++i) {
                if (!valid[i]) continue;
                const int k = static_cast<int>((values[i] - lo) * scale);
                if (k >= 0 && k < kBins) ++plain[k];
            }
        },
        kRepeats);

    long long total = 0, differences = 0;
    for (int k = 0; k < kBins; ++k) {
        total += bins[k];
        differences += std::llabs(static_cast<long long>(bins[k]) - plain[k]);
    }
    std::printf("%d samples into %d bins (%lld counted)\n", kSamples, kBins, total);
    std::printf("histogram counting:  %8.2f ms\n", countMs);
    std::printf("plain binning loop:  %8.2f ms\n", plainMs);
    std::printf("ratio: %.2f (goal within 2); bins differing from the plain loop's by %lld samples\n",
                countMs / plainMs, differences);
    return countMs / plainMs <= 2.0 ? 0 : 1;
}

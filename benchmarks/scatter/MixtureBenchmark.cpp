// The mixture map's averaging of 10 million collected points into
// engine-speed bins of 11 load bands, beside the plainest loop over the same
// points (a division, a rounding and two adds per point, bins reused).
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "../data/BestTime.h"
#include "scatter/mixture/MixtureBins.h"

namespace {

constexpr int kPoints = 10'000'000;
constexpr int kRepeats = 5;
constexpr int kBands = 11;
constexpr float kMinimum = 2000, kMaximum = 12000, kInterval = 100;

} // namespace

int main()
{
    std::vector<PlotPoint> points(kPoints);
    PlotPointSet set;
    set.Reserve(kPoints, true);
    // The fixed seed gives the same points on every run; the unsigned arithmetic wraps modulo
    // 2^32.
    unsigned seed = 12345;
    for (PlotPoint& point : points) {
        seed = seed * 1664525u + 1013904223u;
        point.x = kMinimum + static_cast<float>((seed >> 8) % 1000000) / 100.0f;   // 2000 .. 12000
        point.y = 0.7f + static_cast<float>(seed % 500) / 1000.0f;
        point.z = static_cast<float>((seed >> 4) % 100);
        // The low five bits of the seed step through all 32 values before repeating, so one point
        // in each 32 is invalid: 312,500 of the 10 million.
        point.valid = (seed & 31) != 0;
        set.Add(point);
    }
    // Must stay the same formula as the plain loop's row, or the counts compared below will
    // differ. A z of 50 gives 5.5, so row 5; the largest, 99, gives 10.89, so row 10.
    auto rowOf = [](const PlotPoint& point) { return static_cast<int>(point.z / (100.0f / kBands)); };
    MixtureRows bins;
    const double binMs = BestMilliseconds(
        [&] { bins = BuildMixtureBins(set, kMinimum, kMaximum, kInterval, kBands, rowOf); }, kRepeats);

    // Both ends get a column: 10000 / 100 = 100 intervals make 101 columns, centred on 2000, 2100
    // and so on to 12000.
    const int columns = static_cast<int>(std::nearbyint((kMaximum - kMinimum) / kInterval)) + 1;
    std::vector<float> sums(static_cast<size_t>(kBands * columns));
    std::vector<int> counts(static_cast<size_t>(kBands * columns));
    const double plainMs = BestMilliseconds(
        [&] {
            // Cleared within the timed work because each repeat adds into the same vectors;
            // without it the counts would pile up over the repeats.
            std::fill(sums.begin(), sums.end(), 0.0f);
            std::fill(counts.begin(), counts.end(), 0);
            for (const PlotPoint& point : points) {
                if (!point.valid) continue;
                const int row = static_cast<int>(point.z / (100.0f / kBands));
                // Halves go to the even column under the default rounding mode: 2050 gives 0.5 and
                // column 0, 2150 gives 1.5 and column 2.
                const int column = static_cast<int>(std::nearbyint((point.x - kMinimum) / kInterval));
                if (row < 0 || row >= kBands || column < 0 || column >= columns) continue;
                sums[static_cast<size_t>(row * columns + column)] += point.y;
                ++counts[static_cast<size_t>(row * columns + column)];
            }
        },
        kRepeats);

    // Compares counts only, not the sums, and is printed without affecting the exit code, which
    // depends on the time ratio alone.
    long long differing = 0;
    for (int row = 0; row < kBands; ++row)
        for (int column = 0; column < columns; ++column)
            differing += bins[static_cast<size_t>(row)][static_cast<size_t>(column)].count !=
                         counts[static_cast<size_t>(row * columns + column)];
    std::printf("%d points into %d x %d bins\n", kPoints, kBands, columns);
    std::printf("mixture binning: %8.2f ms\n", binMs);
    std::printf("plain loop:      %8.2f ms\n", plainMs);
    std::printf("ratio: %.2f (goal within 2); bins counted differently: %lld\n", binMs / plainMs, differing);
    return binMs / plainMs <= 2.0 ? 0 : 1;
}

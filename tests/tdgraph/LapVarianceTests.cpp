// The time a compared lap gains or loses against the Main lap, against the
// table worked out by lap_variance_table.py (a plain scan of the same
// samples).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "TestLog.h"
#include "tdgraph/traces/LapVariance.h"

namespace {

// Checks ComputeLapVariance on three short laps held as distance samples at 10 Hz. The test builds
// the Main distances and each compared lap, has the variance written into a result array, then
// looks up that lap's rows in the expected table by name. Each row is checked for validity first
// and for its seconds only if valid.
constexpr double kRate = 10.0;

platform::ComPtr<IFloatDataArray> Distances(const std::vector<float>& values)
{
    return SampledFloats(kRate, values);
}

struct VarianceRow {
    const char* lap;
    uint32_t sample;
    bool valid;
    // Positive when the compared lap reaches the distance later than Main; not compared when valid
    // is false.
    double seconds;
};

// Rows printed by lap_variance_table.py.
const VarianceRow kExpected[] = {
    {"identical", 0, true, 0.000000},
    {"identical", 1, true, 0.000000},
    {"identical", 2, true, 0.000000},
    {"identical", 3, true, 0.000000},
    {"identical", 4, true, 0.000000},
    {"identical", 5, false, 0.0},
    {"identical", 6, true, 0.000000},
    {"identical", 7, true, 0.000000},
    {"identical", 8, true, 0.000000},
    {"identical", 9, true, 0.000000},
    {"identical", 10, true, 0.000000},
    {"identical", 11, true, 0.000000},
    {"stop", 0, true, 0.000000},
    {"stop", 1, true, 0.000000},
    {"stop", 2, true, 0.000000},
    {"stop", 3, true, 0.300000},
    {"stop", 4, true, 0.300000},
    {"stop", 5, false, 0.0},
    {"stop", 6, true, 0.300000},
    {"stop", 7, true, 0.300000},
    {"stop", 8, true, 0.300000},
    {"stop", 9, false, 0.0},
    {"stop", 10, false, 0.0},
    {"stop", 11, false, 0.0},
    {"slower", 0, true, 0.000000},
    {"slower", 1, true, 0.025000},
    {"slower", 2, true, 0.050000},
    {"slower", 3, true, 0.075000},
    {"slower", 4, true, 0.100000},
    {"slower", 5, false, 0.0},
    {"slower", 6, true, 0.150000},
    {"slower", 7, true, 0.175000},
    {"slower", 8, true, 0.200000},
    {"slower", 9, true, 0.225000},
    {"slower", 10, true, 0.250000},
    {"slower", 11, false, 0.0},
};

} // namespace

TEST(LapVariance, MatchesTheScannedTable)
{
    std::vector<float> main(12);
    for (size_t i = 0; i < main.size(); ++i) main[i] = static_cast<float>(i);
    // A gap in Main's distance leaves sample 5 without a variance in every lap, even where the
    // compared lap covers 5 m.
    main[5] = NAN;
    std::vector<float> slower(16, 0.0f);
    // At 0.8 m a sample from sample 2, 1 m falls 1.25 samples in: 0.125 s against Main's 0.1 s
    // gives 0.025. The last value is 10.4 m, so 11 m has no result.
    for (size_t i = 2; i < slower.size(); ++i) slower[i] = 0.8f * static_cast<float>(i - 2);
    struct Lap {
        const char* name;
        std::vector<float> distances;
        double start;
    };
    const Lap laps[] = {
        {"identical", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0.0},
        {"stop", {0, 1, 2, 3, 3, 3, 3, 4, 5, 6, 7, 8}, 0.0},
        {"slower", slower, 0.2e6},
    };
    auto mainArray = Distances(main);
    for (const Lap& lap : laps) {
        auto compared = Distances(lap.distances);
        auto result = Distances(std::vector<float>(main.size(), 0.0f));
        tdgraph::ComputeLapVariance(mainArray.Get(), 0.0, compared.Get(), lap.start, result.Get());
        for (const VarianceRow& row : kExpected) {
            // Rows are matched by name, so a lap's name must equal its table entry or nothing is
            // checked.
            if (std::strcmp(row.lap, lap.name) != 0) continue;
            SCOPED_TRACE(testing::Message() << lap.name << " sample " << row.sample);
            float value = 0.0f;
            ASSERT_EQ(row.valid, result->GetValue(row.sample, value));
            if (row.valid) {
                EXPECT_NEAR(row.seconds, value, 1e-5);
            }
        }
    }
}

// The per-column summary against a plain loop over the samples: the
// extremes of the valid, finite samples of any span, over an array long
// enough for several summary levels, with gaps, infinities and spans that
// start and end inside and on the edges of the summary's units.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "TestLog.h"
#include "tdgraph/traces/ColumnSummary.h"

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
}

TEST(ColumnSummary, ExtremesOfAnySpanAreThoseOfItsValidFiniteSamples)
{
    constexpr size_t kCount = 300007;
    std::mt19937 random(41);
    std::uniform_real_distribution<float> spread(-1000.0f, 1000.0f);
    // Not a number: an invalid sample.
    std::vector<float> values(kCount);
    for (size_t i = 0; i < kCount; ++i) values[i] = i % 97 == 0 ? NAN : spread(random);
    for (size_t i = 5000; i < 9000; ++i) values[i] = NAN;   // a gap wider than a unit of the first levels
    values[1234] = kInfinity;
    values[77777] = -kInfinity;
    values[200000] = 5000.0f;   // the largest, alone in its units
    CTestLog log(kCount * 1000.0);
    platform::ComPtr<IDataArray> data;
    ASSERT_EQ(log.Add("Speed", 1000, values)->GetDataArray(nullptr, &data), 0);
    platform::ComPtr<IFloatDataArray> array;
    ASSERT_TRUE(SUCCEEDED(data.As(array)));
    CColumnSummary summary;
    summary.Build(array.Get());

    std::vector<std::pair<uint32_t, uint32_t>> spans = {
        {0, kCount},         {0, 1},          {5000, 9000},     {5001, 8999},  {63, 65},
        {64, 1024},          {1023, 16385},   {255, 257},       {256, 4096},   {4095, 65537},
        {199999, 200001},    {1000, 300000},  {kCount - 5, kCount + 10}, {kCount, kCount + 1}};
    std::uniform_int_distribution<uint32_t> position(0, kCount);
    for (int i = 0; i < 300; ++i) {
        const uint32_t a = position(random), b = position(random);
        spans.emplace_back(std::min(a, b), std::max(a, b));
    }
    for (const auto& [from, to] : spans) {
        float low = kInfinity, high = -kInfinity;
        for (size_t i = from; i < std::min<size_t>(to, kCount); ++i) {
            if (!std::isfinite(values[i])) continue;
            low = std::min(low, values[i]);
            high = std::max(high, values[i]);
        }
        float minimum = 0, maximum = 0;
        const bool any = summary.Extremes(from, to, minimum, maximum);
        EXPECT_EQ(any, low <= high) << from << ".." << to;
        if (!any) continue;
        EXPECT_EQ(minimum, low) << from << ".." << to;
        EXPECT_EQ(maximum, high) << from << ".." << to;
    }
}

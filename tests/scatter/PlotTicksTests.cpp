// The tick generator of the scatter plot's axes: steps, tick lists and label
// decimals of the documented ranges, the pixel mapping and the cells, and
// ranges that give no usable step.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "scatter/axes/PixelMapper.h"
#include "scatter/axes/PlotTicks.h"

namespace {

// One range over a pixel length, with the ticks and label decimals expected for it. Minor ticks
// have only a step here; the test derives where they start.
struct TickCase {
    float minimum, maximum;
    int length;
    double first, step;   // majors: first, first + step, ... up to last
    double last;
    double minorStep;
    int decimals;
};

// The tables of the axes' description, worked by hand.
const TickCase kCases[] = {
    {0, 100, 640, 0, 5, 100, 1, 0},
    {0, 1, 640, 0, 0.05, 1, 0.01, 2},
    {-3, 7, 640, -3, 0.5, 7, 0.1, 1},
    {-1, -0.5f, 640, -1, 0.05, -0.5, 0.01, 2},
    {0, 0.001f, 640, 0, 0.01, 0, 0.002, 0},
    // Under 32 pixels counts as one step: the step covers the whole span.
    {0, 3, 20, 0, 5, 0, 1, 0},
    {0, 3, 0, 0, 5, 0, 1, 0},
    {2.5f, 1000, 320, 100, 100, 1000, 20, 0},
};

// Hands the base a null argument, so the tests keep to ranges, ticks, labels, pixels and cells.
class TestTicks : public CPlotHorzTicks {
public:
    TestTicks() : CPlotHorzTicks(nullptr) {}
};

std::vector<float> Expected(double minimum, double maximum, double first, double step)
{
    std::vector<float> ticks;
    // Adding the step repeatedly gathers rounding error, so both ends allow a millionth of a step.
    // From 0 to 1 by 0.05 the last tick is kept even if the sum lands a hair above 1.
    for (double v = first; v <= maximum + step * 1e-6; v += step) {
        if (v >= minimum - step * 1e-6) ticks.push_back(static_cast<float>(v));
    }
    return ticks;
}

void ExpectTicks(const std::vector<float>& expected, const std::vector<float>& actual)
{
    // A size mismatch leaves this helper before the loop can index past the shorter list; the
    // calling test carries on. The tolerance below is absolute, so near 1000, where floats lie
    // about 6e-5 apart, ticks must match exactly.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(expected[i], actual[i], 1e-5) << "tick " << i;
}

} // namespace

TEST(PlotTicks, DocumentedRangesGiveTheirStepsTicksAndDecimals)
{
    for (const TickCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.minimum << " to " << c.maximum << " over " << c.length);
        TestTicks ticks;
        ticks.SetRange(c.minimum, c.maximum);
        ticks.SetLength(c.length);
        ticks.Compute();
        ExpectTicks(Expected(c.minimum, c.maximum, c.first, c.step), ticks.GetMajorTicks());
        // Finds the first minor tick inside the range. The 1e-9 keeps a quotient just under a
        // whole number from dropping a full step. For 2.5 with step 20 the floor gives 0, which is
        // below the range, so the next line moves it to 20.
        double minorFirst = std::floor(c.minimum / c.minorStep + 1e-9) * c.minorStep;
        if (minorFirst < c.minimum - 1e-9) minorFirst += c.minorStep;
        ExpectTicks(Expected(c.minimum, c.maximum, minorFirst, c.minorStep), ticks.GetMinorTicks());
        EXPECT_EQ(c.decimals, ticks.GetDecimals());
    }
}

TEST(PlotTicks, LabelsCarryTheAxisDecimals)
{
    TestTicks ticks;
    ticks.SetRange(0, 100);
    ticks.SetLength(640);
    ticks.Compute();
    EXPECT_EQ(L"35", ticks.FormatLabel(35));
    // The length of 640 carries over from above, but Compute has to run again for the new range.
    // Its step of 0.05 needs two decimals.
    ticks.SetRange(-1, -0.5f);
    ticks.Compute();
    EXPECT_EQ(L"-0.95", ticks.FormatLabel(-0.95f));
}

TEST(PlotTicks, UnusableRangesEndWithoutTicksOrWithFewOnes)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = 3e38f;
    struct Range {
        float minimum, maximum;
        // Upper limit on the number of major ticks; 0 means there must be none.
        size_t atMost;
    };
    // Infinite, NaN and reversed ranges must give no ticks. From -3e38 to 3e38 the span itself
    // overflows a float. Near 3e9 floats lie 256 apart, so small steps vanish when added, and at
    // 1e30 even more so.
    const Range ranges[] = {{0, inf, 0}, {-inf, 0, 0}, {nan, 1, 0}, {0, nan, 0}, {-big, big, 40},
                            {5, 5, 1},   {1e30f, 1e30f, 4}, {3e9f, 3e9f + 1e4f, 40}, {2, 1, 0}};
    for (const Range& r : ranges) {
        SCOPED_TRACE(testing::Message() << r.minimum << " to " << r.maximum);
        TestTicks ticks;
        ticks.SetRange(r.minimum, r.maximum);
        ticks.SetLength(640);
        ticks.Compute();
        EXPECT_LE(ticks.GetMajorTicks().size(), r.atMost);
        for (float tick : ticks.GetMajorTicks()) {
            EXPECT_GE(tick, r.minimum);
            EXPECT_LE(tick, r.maximum);
        }
        (void)ticks.ValueToPixel(r.maximum);   // maps without trapping
        // Holds for NaN and infinite minimums too, so the cell never becomes a negative index.
        EXPECT_GE(ticks.GetCell(r.minimum), 0);
    }
}

TEST(PlotTicks, PixelsRoundHalvesToEvenAndCellsClamp)
{
    TestTicks ticks;
    // Ten units over five pixels is half a pixel per unit, so odd values land exactly on halves.
    // Mapping and cells need only the range and length, which is why Compute isn't called.
    ticks.SetRange(0, 10);
    ticks.SetLength(5);
    EXPECT_EQ(0, ticks.ValueToPixel(1));   // 0.5
    EXPECT_EQ(2, ticks.ValueToPixel(3));   // 1.5
    EXPECT_EQ(2, ticks.ValueToPixel(5));   // 2.5
    EXPECT_EQ(5, ticks.ValueToPixel(10));
    EXPECT_EQ(-5, ticks.ValueToPixel(-10));
    EXPECT_DOUBLE_EQ(4.0, ticks.PixelToValue(2));
    EXPECT_EQ(0, ticks.GetCell(0));
    // Cells are one unit wide here. The maximum belongs to the last cell, 9, instead of opening a
    // tenth; values outside clamp to the end cells.
    EXPECT_EQ(9, ticks.GetCell(10));
    EXPECT_EQ(4, ticks.GetCell(4.5f));
    EXPECT_EQ(0, ticks.GetCell(-3));
    EXPECT_EQ(9, ticks.GetCell(30));
    EXPECT_EQ(8, ticks.GetCell(8.99f));
    EXPECT_EQ(9, ticks.GetCell(9.99f));
    // Converting NaN to an integer is undefined in C++, so it needs a defined cell of its own.
    EXPECT_EQ(0, ticks.GetCell(std::numeric_limits<float>::quiet_NaN()));
    // An empty span would divide by zero; it maps to pixel 0.
    ticks.SetRange(3, 3);
    EXPECT_EQ(0, ticks.ValueToPixel(3));
}

TEST(PlotTicks, TheFastPixelMappingGivesTheDividedPixels)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Hand-worked rows: halves go to even, far values stop at 2^28, no
    // number none.
    struct Row {
        AxisPixelMap map;
        double value;
        int pixel;
    };
    // The map's second number is the span, not the maximum. With 3 over 600 pixels, 1.2525 falls
    // on 250.5 and goes to 250, while 1.2575 falls on 251.5 and goes to 252. A zero or infinite
    // span gives 0.
    const Row rows[] = {{{0, 10, 5}, 1, 0},     {{0, 10, 5}, 3, 2},          {{0, 10, 5}, 5, 2},
                        {{0, 10, 5}, -10, -5},  {{0, 3, 600}, 1.2525, 250},  {{0, 3, 600}, 1.2575, 252},
                        {{0, 1, 640}, 1e300, 1 << 28}, {{0, 1, 640}, -inf, -(1 << 28)}, {{0, 1, 640}, nan, 0},
                        {{0, 0, 640}, 5, 0},    {{0, inf, 640}, 5, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.value << " over " << row.map.minimum << " + " << row.map.span);
        const AxisPixelMapper fast(row.map);
        EXPECT_EQ(row.pixel, fast(row.value));
        // In pairs: the same pixels, or none where the single mapping decides.
        int a = 7, b = 7;
        if (fast.MapTwo(_mm_set1_pd(row.value), a, b)) {
            EXPECT_EQ(row.pixel, a);
            EXPECT_EQ(row.pixel, b);
        }
    }
    // Values at and next to the half of every pixel of spans whose
    // reciprocal is inexact agree with the division (a product rounded
    // without the check differs at hundreds of them).
    const AxisPixelMap maps[] = {{-7.3, 19.1, 977}, {0.1, 0.3, 683}, {1000, 3, 1000}, {-1e-3, 7e-3, 511}};
    for (const AxisPixelMap& map : maps) {
        const AxisPixelMapper fast(map);
        // Runs three pixels past both ends, since values outside the axis are mapped too.
        for (int k = -3; k <= map.length + 3; ++k) {
            // The value whose exact position is k + 0.5. For minimum 1000, span 3 and 1000 pixels,
            // k = 0 gives 1000.0015.
            const double half = map.minimum + (k + 0.5) * map.span / map.length;
            // The half itself, its nearest doubles on either side, and the half as a float would
            // hold it.
            const double values[] = {half, std::nextafter(half, -inf), std::nextafter(half, inf),
                                     static_cast<double>(static_cast<float>(half))};
            for (double value : values)
                ASSERT_EQ(map(value), fast(value)) << value << " over " << map.minimum << " + " << map.span;
            for (int i = 0; i < 4; ++i) {
                int a = 0, b = 0;
                // The second value lies about a pixel further on, so results that swapped places
                // would be noticed.
                const double first = values[i], second = values[(i + 1) % 4] + map.span / map.length;
                // _mm_set_pd takes the high lane first, so first sits in the low lane and must
                // come back in a. A declined pair is skipped, as the loop above has already
                // checked the single mapping.
                if (!fast.MapTwo(_mm_set_pd(second, first), a, b)) continue;
                ASSERT_EQ(map(first), a) << first;
                ASSERT_EQ(map(second), b) << second;
            }
        }
    }
}

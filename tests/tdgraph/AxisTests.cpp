// Tick placement, view clamping and labels of the axes, against the tables
// worked out by hand from the axis rules.
#include <gtest/gtest.h>

#include "tdgraph/axes/RangeAxis.h"
#include "tdgraph/axes/VerticalAxis.h"

namespace {

// The axis base with a given length and label spacing.
class CFixedAxis : public CXYAxis {
public:
    CFixedAxis(int length, int spacing) : CXYAxis(nullptr), m_length(length), m_spacing(spacing) {}
    int GetPixelLength() const override { return m_length; }
    int GetLabelSpacing() const override { return m_spacing; }

private:
    int m_length, m_spacing;
};

} // namespace

TEST(AxisTicks, NiceStepsRoundToOneTwoOrFiveTimesAPowerOfTen)
{
    struct Case {
        double raw, step;
        int decimals;
    };
    const Case cases[] = {
        {0.37, 0.5, 1}, {0.0149, 0.01, 2}, {1.5, 1, 0}, {1.51, 2, 0}, {7.0, 5, 0},
        {7.01, 10, 0},  {3.0, 2, 0},       {3.01, 5, 0}, {250, 200, 0}, {0.02, 0.02, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_DOUBLE_EQ(c.step, tdgraph::NiceStep(c.raw, true));
        // The decimals the labels get for that step.
        CFixedAxis axis(100, 100);
        axis.SetFullRange(0, 1000);
        axis.SetViewRange(0, c.raw);
        axis.CalcTicks();
        EXPECT_EQ(c.decimals, axis.GetDecimals());
    }
    // The next (not the nearest) of them, when asked.
    EXPECT_DOUBLE_EQ(2.0, tdgraph::NiceStep(1.2, false));
    EXPECT_DOUBLE_EQ(10.0, tdgraph::NiceStep(5.5, false));
}

TEST(AxisTicks, LabelsAndMinorTicksSkipTheEndsOfTheView)
{
    CFixedAxis axis(200, 20);
    axis.SetFullRange(0, 100);
    axis.SetViewRange(0, 100);
    axis.CalcTicks();
    // 200 / 20 = 10 labels asked for: step 10, minor step 2.5.
    std::vector<double> values;
    std::vector<int> pixels;
    for (const auto& label : axis.GetLabels()) {
        values.push_back(label.value);
        pixels.push_back(label.pixel);
    }
    EXPECT_EQ(std::vector<double>({10, 20, 30, 40, 50, 60, 70, 80, 90}), values);
    EXPECT_EQ(std::vector<int>({20, 40, 60, 80, 100, 120, 140, 160, 180}), pixels);
    ASSERT_EQ(39u, axis.GetMinorTicks().size());   // 2.5 .. 97.5
    EXPECT_EQ(5, axis.GetMinorTicks().front());
    EXPECT_EQ(195, axis.GetMinorTicks().back());
    EXPECT_EQ(0, axis.GetDecimals());

    // Labels count from the origin less its offset; pixels stay on values.
    axis.SetOrigin(30, 5);
    axis.CalcTicks();
    ASSERT_FALSE(axis.GetLabels().empty());
    EXPECT_DOUBLE_EQ(-20, axis.GetLabels().front().value);   // value 5
    EXPECT_EQ(10, axis.GetLabels().front().pixel);
}

TEST(AxisView, RequestsAreMovedInsideTheFullRangeKeepingTheirSpan)
{
    struct Case {
        double min, max, expectedMin, expectedMax;
    };
    const Case cases[] = {
        {90, 120, 70, 100},  {-50, 150, 0, 100}, {-10, 20, 0, 30},
        {20, 40, 20, 40},    {5, 5, 20, 40},      // an empty request changes nothing
    };
    CFixedAxis axis(100, 20);
    axis.SetFullRange(0, 100);
    for (const Case& c : cases) {
        axis.SetViewRange(c.min, c.max);
        EXPECT_DOUBLE_EQ(c.expectedMin, axis.GetViewMin()) << c.min << ".." << c.max;
        EXPECT_DOUBLE_EQ(c.expectedMax, axis.GetViewMax()) << c.min << ".." << c.max;
    }
    axis.SetFullRange(3, 1);   // refused
    EXPECT_DOUBLE_EQ(0, axis.GetFullMin());

    axis.SetViewRange(10, 20);
    axis.SetViewStart(95);
    EXPECT_DOUBLE_EQ(90, axis.GetViewMin());
    EXPECT_DOUBLE_EQ(100, axis.GetViewMax());
    // As a scroll bar shows it: the view starts 90 into a full range of 100.
    EXPECT_DOUBLE_EQ(90, axis.GetScrollPos());
    EXPECT_DOUBLE_EQ(100, axis.GetScrollExtent());

    // Scrolling by pixels: pixel 0's value moves to pixel n.
    axis.SetViewRange(0, 10);
    axis.ScrollByPixels(10);
    EXPECT_DOUBLE_EQ(0, axis.GetViewMin());   // clamped at the full minimum
    axis.SetClamp(false);
    axis.ScrollByPixels(10);
    EXPECT_DOUBLE_EQ(-1, axis.GetViewMin());
    EXPECT_DOUBLE_EQ(9, axis.GetViewMax());

    // Scroll positions count from the full minimum.
    axis.SetFullRange(-20, 80);
    axis.SetViewRange(-10, 0);
    EXPECT_DOUBLE_EQ(10, axis.GetScrollPos());
    EXPECT_DOUBLE_EQ(100, axis.GetScrollExtent());
}

TEST(AxisView, PixelsRoundHalvesToEven)
{
    CFixedAxis axis(10, 20);
    axis.SetFullRange(0, 100);
    axis.SetViewRange(0, 100);
    EXPECT_EQ(0, axis.ValueToPixel(5));    // 0.5 -> 0
    EXPECT_EQ(2, axis.ValueToPixel(15));   // 1.5 -> 2
    EXPECT_EQ(2, axis.ValueToPixel(25));   // 2.5 -> 2
    EXPECT_EQ(10, axis.ValueToPixel(100));
    EXPECT_DOUBLE_EQ(30, axis.PixelToValue(3));
}

TEST(AxisLabels, TimesShowSecondsSinceTheRangeStart)
{
    struct Case {
        double microseconds;
        const wchar_t* text;
    };
    const Case cases[] = {
        {5000000, L"05"},     {5250000, L"05.250"}, {125000000, L"125"}, {4999600, L"05"},
        {0, L"00"},           {999, L"00.001"},     {-2500000, L"-02.500"}, {-3000000, L"-03.000"},   // negative whole seconds keep their digits
        {3600000000.0, L"3600"},   // an hour into a log keeps whole seconds
    };
    for (const Case& c : cases) EXPECT_EQ(tstring(c.text), tdgraph::FormatTimeLabel(c.microseconds)) << c.microseconds;
}

TEST(AxisTicks, AnHourIntoALogTheTicksStayOnWholeMilliseconds)
{
    // An axis over absolute microseconds an hour in, 640 pixels, 64 per label.
    CFixedAxis axis(640, 64);
    const double start = 3600e6 + 123;
    axis.SetFullRange(start, start + 10e6);
    axis.SetViewRange(start, start + 10e6);
    axis.SetOrigin(start, 0);
    axis.CalcTicks();
    // 10 s over 10 labels: 1 s steps, labels 1 .. 9 s after the origin.
    ASSERT_EQ(9u, axis.GetLabels().size());
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_DOUBLE_EQ((i + 1) * 1e6, axis.GetLabels()[i].value);
        EXPECT_EQ(static_cast<int>((i + 1) * 64), axis.GetLabels()[i].pixel);
    }
}

TEST(VerticalAxis, TheDataRangeGetsAMarginOfWholePixels)
{
    struct Case {
        int height;
        double min, max, fullMin, fullMax;
    };
    // Pixel length = height - 1; margin = span * trunc(n * 5 / 100) / n.
    const Case cases[] = {
        {201, 0, 100, -5, 105},
        {20, 0, 100, 0, 100},          // 19 pixels: trunc(95 / 100) = 0
        {101, -1, 1, -1.1, 1.1},       // 100 pixels: 5 pixels of 0.02
        {41, 10, 30, 9, 31},           // 40 pixels: 2 pixels of 0.5
    };
    for (const Case& c : cases) {
        CXYVerticalAxis axis(nullptr, nullptr);
        axis.SetRect(RECT{0, 0, 52, c.height});
        axis.SetDataRange(c.min, c.max);
        axis.Update();
        EXPECT_NEAR(c.fullMin, axis.GetFullMin(), 1e-9) << c.height;
        EXPECT_NEAR(c.fullMax, axis.GetFullMax(), 1e-9) << c.height;
        EXPECT_NEAR(c.fullMin, axis.GetViewMin(), 1e-9) << c.height;
        EXPECT_NEAR(c.fullMax, axis.GetViewMax(), 1e-9) << c.height;
    }
}

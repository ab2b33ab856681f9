// The histogram's axis arithmetic: the rounded value maximum, the value
// ticks, the bin labels and their automatic step.
#include <gtest/gtest.h>

#include "histogram/histo/HistoScales.h"

TEST(HistoScales, NiceMaximumRoundsUpInSteps)
{
    const struct {
        int mode;
        double count, percent, time, maximum;
    } cases[] = {
        {1, 0, 37.3, 0, 40}, {1, 0, 7.2, 0, 8}, {1, 0, 1.25, 0, 1.5}, {1, 0, 2.4, 0, 2.5}, {1, 0, 12, 0, 12},
        {2, 0, 0, 0, 1},      {1, 0, -3, 0, 1}, {0, 0, 0, 0, 1},     {0, 130, 0, 0, 150}, {2, 0, 0, 0.033, 0.04},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.maximum, HistoNiceScale(c.mode, c.count, c.percent, c.time), c.maximum * 1e-9)
            << c.mode << " " << c.count << " " << c.percent << " " << c.time;
}

TEST(HistoScales, ValueTicksFollowThePlotHeight)
{
    const HistoValueTicks forty = CalcHistoValueTicks(320, 40);
    ASSERT_GE(forty.major.size(), 3u);
    EXPECT_DOUBLE_EQ(5, forty.major[1].second); // target 4: step 5
    EXPECT_EQ(40, forty.major[1].first);        // 5 of 40 over 320 pixels
    EXPECT_EQ(8, forty.minor[1]);               // minor step 1
    EXPECT_EQ(0, forty.decimals);
    EXPECT_EQ(std::make_pair(320, 40.0), forty.major.back());
    const HistoValueTicks small = CalcHistoValueTicks(320, 0.4);
    EXPECT_NEAR(0.05, small.major[1].second, 1e-12);
    EXPECT_EQ(2, small.decimals);
    EXPECT_TRUE(CalcHistoValueTicks(0, 40).major.empty());
}

TEST(HistoScales, BinLabelStepIsOnePer48Pixels)
{
    HistoBinAxisShape axis;
    axis.lowest = 0;
    axis.highest = 100;
    axis.regularBands = 50;
    EXPECT_EQ(5, AutoHistoBinLabelStep(axis, 600));
    axis.regularBands = 200;
    EXPECT_EQ(20, AutoHistoBinLabelStep(axis, 600));
    axis.regularBands = 96; // r = 8: 10
    EXPECT_EQ(10, AutoHistoBinLabelStep(axis, 600));
    // Narrower than one label: no step, and no labels (not a division by 0).
    EXPECT_EQ(0, AutoHistoBinLabelStep(axis, 47));
    EXPECT_TRUE(LayoutHistoBinLabels(axis, AutoHistoBinLabelStep(axis, 47)).empty());
    // Extra bands take their share of the width first.
    axis.regularBands = 50;
    axis.belowBand = axis.aboveBand = true;
    EXPECT_EQ(5, AutoHistoBinLabelStep(axis, 624)); // 600 px of regular bins
}

TEST(HistoScales, BinLabelsSitOnBordersOrCentres)
{
    HistoBinAxisShape axis;
    axis.lowest = 10;
    axis.highest = 20;
    axis.regularBands = 10;
    using Labels = std::vector<std::pair<double, double>>;
    EXPECT_EQ(Labels({{0, 10}, {5, 15}, {10, 20}}), LayoutHistoBinLabels(axis, 5));
    axis.centred = true;
    axis.belowBand = true;
    EXPECT_EQ(Labels({{1.5, 10.5}, {6.5, 15.5}}), LayoutHistoBinLabels(axis, 5));
    axis.highest = axis.lowest;
    EXPECT_TRUE(LayoutHistoBinLabels(axis, 5).empty());
}

// The suspension histogram: its statistics against figures worked out by
// hand, the lightened high-speed bins, the velocity settings and their
// guards, the damper channels a new one takes, and storage.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../data/DataTestFiles.h"
#include "../tdgraph/GraphFixture.h"
#include "Installation.h"
#include "core/chunks/MemBlobStream.h"
#include "histogram/suspension/SuspensionHistoControl.h"
#include "histogram/suspension/SuspensionStats.h"
#include "platform/gdi/WindowDCs.h"

namespace {

struct Expected {
    float negativeAverage, negativeHigh, negativeLow, positiveAverage, positiveHigh, positiveLow;
};

void ExpectStats(const SuspensionStats& stats, const Expected& expected, const char* what)
{
    EXPECT_NEAR(stats.negativeAverage, expected.negativeAverage, 0.01) << what;
    EXPECT_NEAR(stats.negativeHigh, expected.negativeHigh, 0.01) << what;
    EXPECT_NEAR(stats.negativeLow, expected.negativeLow, 0.01) << what;
    EXPECT_NEAR(stats.positiveAverage, expected.positiveAverage, 0.01) << what;
    EXPECT_NEAR(stats.positiveHigh, expected.positiveHigh, 0.01) << what;
    EXPECT_NEAR(stats.positiveLow, expected.positiveLow, 0.01) << what;
}

SampleSpan All(size_t count)
{
    return SampleSpan{0, static_cast<int>(count) - 1};
}

} // namespace

TEST(SuspensionStats, SharesAndAveragesAgainstTheBoundary)
{
    struct Case {
        const char* what;
        std::vector<float> values;
        std::vector<BYTE> valid;   // empty: all valid
        float boundary;
        Expected expected;
    };
    // By hand: -30 <= -25 high; -10 low; 0 and 10 low (positive side); 30 high.
    // Negative average (-30 - 10) / 2; positive (0 + 10 + 30) / 3.
    const Case cases[] = {
        {"the example", {-30, -10, 0, 10, 30}, {}, 25, {-20, 20, 20, 13.333f, 20, 40}},
        // On the boundary: -25 is high, 25 is high.
        {"on the boundary", {-25, 25, -24.9f, 24.9f}, {}, 25, {-24.95f, 25, 25, 24.95f, 25, 25}},
        // Two of five invalid: shares of all five indexes.
        {"invalid samples", {-30, -10, 0, 10, 30}, {1, 0, 1, 0, 1}, 25, {-30, 20, 0, 15, 20, 20}},
        {"nothing but zeros", {0, 0}, {}, 25, {0, 0, 0, 0, 0, 100}},
    };
    for (const Case& c : cases) {
        const BYTE* valid = c.valid.empty() ? nullptr : c.valid.data();
        ExpectStats(ComputeSuspensionStats(c.values.data(), valid, All(c.values.size()), c.boundary), c.expected,
                    c.what);
    }
    // 100 samples, 20 invalid: the four shares add up to 80.
    std::vector<float> values(100);
    std::vector<BYTE> valid(100, 1);
    for (int i = 0; i < 100; ++i) values[static_cast<size_t>(i)] = static_cast<float>(i - 50);
    for (int i = 0; i < 100; i += 5) valid[static_cast<size_t>(i)] = 0;
    const SuspensionStats stats = ComputeSuspensionStats(values.data(), valid.data(), All(100), 25);
    EXPECT_NEAR(stats.negativeHigh + stats.negativeLow + stats.positiveLow + stats.positiveHigh, 80, 0.01);
    // An empty span divides by nothing.
    ExpectStats(ComputeSuspensionStats(values.data(), nullptr, SampleSpan{5, 4}, 25), {0, 0, 0, 0, 0, 0}, "empty");
}

TEST(SuspensionStats, HighSpeedBinsAreLightened)
{
    // Bins 10 wide with a boundary of 25: centres +-30 and beyond are high
    // speed, +-20 are not.
    struct Case {
        float low, high;
        bool highSpeed;
    };
    const Case cases[] = {{25, 35, true}, {-35, -25, true}, {15, 25, false}, {-25, -15, false}, {-5, 5, false},
                          {185, 195, true}};
    for (const Case& c : cases) EXPECT_EQ(IsHighSpeedBin(c.low, c.high, 25), c.highSpeed) << c.low;
    // Red (lightness 120 of 240) goes to lightness 200: (255, 170, 170).
    const COLORREF light = LightenedBinColour(RGB(255, 0, 0));
    EXPECT_EQ(GetRValue(light), 255);
    EXPECT_NEAR(GetGValue(light), 170, 1);
    EXPECT_NEAR(GetBValue(light), 170, 1);
}

namespace {

class SuspensionPlot : public GraphSheet {
protected:
    void SetUp() override
    {
        GraphSheet::SetUp();
        IControl* control = nullptr;
        ASSERT_TRUE(sheet->CreateControl(kSuspensionHistoTypeName, &control));
        plot = dynamic_cast<CSuspensionHistoControl*>(control);
        ASSERT_NE(nullptr, plot);
        control->Initialise();
        control->SetName(L"Suspension");
        control->SetGridRect(RECT{0, 0, 60, 50});
        sheet->AddControl(control);
        control->Release();
        // The example's five values over and over, 100 a second.
        std::vector<float> damper;
        for (int i = 0; i < 500; ++i) damper.push_back(std::vector<float>{-30, -10, 0, 10, 30}[i % 5]);
        log.Add("Damper Vel FL", 100, damper);
        log.Add("Damper Vel Rear", 100, std::vector<float>(500, 5.0f));
        log.Add("Speed", 100, std::vector<float>(500, 1.0f));
        data->SetMain({log.All()});
        SetSource();
    }
    void Paint() { CGraphPicture picture(plot); }

    CTestLog log{5e6};
    CSuspensionHistoControl* plot = nullptr;
};

} // namespace

TEST_F(SuspensionPlot, ANewOneTakesTheDamperChannelsThatExistAndMeasuresThem)
{
    Paint();
    ASSERT_TRUE(plot->GetDefaultChannelsAdded());
    ASSERT_EQ(plot->GetTraceCount(), 2);
    EXPECT_EQ(plot->GetTraceName(0), L"Damper Vel Rear");
    EXPECT_EQ(plot->GetTraceName(1), L"Damper Vel FL");
    ASSERT_EQ(plot->GetStatistics().size(), 2u);
    ExpectStats(plot->GetStatistics()[1], {-20, 20, 20, 13.333f, 20, 40}, "FL");
    ExpectStats(plot->GetStatistics()[0], {0, 0, 0, 5, 0, 100}, "Rear");
    // Metric defaults: +-200 in bins of 10, centred on 0.
    const CEvenWidthBandAxis* axis = plot->GetBinAxis();
    EXPECT_FLOAT_EQ(axis->GetDataMax(), 200);
    EXPECT_FLOAT_EQ(axis->GetDataMin(), -200);
    EXPECT_FLOAT_EQ(axis->GetBandWidth(), 10);
    EXPECT_FLOAT_EQ(plot->GetHiLoSpeed(), 25);

    // On screen: FL's bars at +-30 in its colour lightened, those at +-10 in
    // its own colour (saved as suspension-histogram.bmp).
    CHistoTrace* fl = plot->GetTraces()[1].get();
    const COLORREF own = plot->GetBarColor(fl, 20, 0), light = LightenedBinColour(own);
    int ownPixels = 0, lightPixels = 0;
    {
        CGraphPicture picture(plot);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                ownPixels += picture.At(x, y) == own;
                lightPixels += picture.At(x, y) == light;
            }
        EXPECT_TRUE(picture.Save((TestProgramFolder() + L"\\suspension-histogram.bmp").c_str()));
    }
    EXPECT_GT(ownPixels, 50) << "no low-speed bars";
    EXPECT_GT(lightPixels, 50) << "no lightened high-speed bars";
}

TEST_F(SuspensionPlot, VelocitySettingsAreRoundedKeptPositiveAndGuarded)
{
    plot->SetMaxSpeedMm(195);
    EXPECT_FLOAT_EQ(plot->GetBinAxis()->GetDataMax(), 200) << "195 in bins of 10";
    plot->SetMaxSpeedMm(-50);
    EXPECT_FLOAT_EQ(plot->GetMaxSpeedMm(), 50);
    EXPECT_FLOAT_EQ(plot->GetBinAxis()->GetDataMin(), -50);
    plot->SetHiLoSpeedMm(300);
    EXPECT_FLOAT_EQ(plot->GetHiLoSpeedMm(), 50) << "a boundary beyond the largest speed";
    // A width of 0 or below would give no bins: refused.
    for (float width : {0.0f, -5.0f, NAN}) {
        plot->SetBinWidthMm(width);
        EXPECT_FLOAT_EQ(plot->GetBinWidthMm(), 10) << width;
        EXPECT_FLOAT_EQ(plot->GetBinAxis()->GetBandWidth(), 10) << width;
    }
    plot->SetBinWidthMm(20);
    EXPECT_FLOAT_EQ(plot->GetBinAxis()->GetDataMax(), 60) << "50 in bins of 20";
    Paint();
    // "Cycle Style" goes between bars and lines only.
    for (int style : {CHistoControl::kLine, CHistoControl::kBar, CHistoControl::kLine}) {
        plot->OnCycleStyle();
        EXPECT_EQ(plot->GetSettings().GetStyle(), style);
    }
}

TEST_F(SuspensionPlot, StorageKeepsTheSettingsAndOnlyTheSavedTraces)
{
    plot->AddChannel(L"Speed");
    plot->SetBumpPositive(false);
    plot->SetMaxSpeedMm(100);
    plot->SetHiLoSpeedMm(40);
    plot->SetBinWidthIn(0.25f);
    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriter("Control", stream);
    plot->Save(writer);
    writer->Release();
    stream.Rewind();
    auto* copy = new CSuspensionHistoControl();
    copy->AddRef();
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    EXPECT_TRUE(copy->Load(reader));
    reader->Release();
    EXPECT_FALSE(copy->GetBumpPositive());
    EXPECT_FLOAT_EQ(copy->GetMaxSpeedMm(), 100);
    EXPECT_FLOAT_EQ(copy->GetHiLoSpeedMm(), 40);
    EXPECT_FLOAT_EQ(copy->GetBinWidthIn(), 0.25f);
    EXPECT_FLOAT_EQ(copy->GetBinAxis()->GetDataMax(), 100);
    // A loaded one keeps its saved traces: no damper channels are added.
    EXPECT_TRUE(copy->GetDefaultChannelsAdded());
    ASSERT_EQ(copy->GetTraceCount(), 1);
    EXPECT_EQ(copy->GetTraceName(0), L"Speed");
    copy->Release();
}

TEST_F(SuspensionPlot, TheKeysRowsBelowItsTwoHeadingsAreTheTraces)
{
    Paint();
    ASSERT_EQ(plot->GetTraceCount(), 2);
    // The middle of row r of tile t's key, which has 2 heading rows over a
    // row per trace overlapped, over the tile's one trace tiled.
    auto rowMiddle = [&](int tile, int row, int rows) {
        platform::ClientDC dc(plot->GetWindow());
        const RECT key = plot->CalcTileKeyRect(dc, tile);
        const int height = (key.bottom - key.top) / rows;
        return POINT{(key.left + key.right) / 2, key.top + row * height + height / 2};
    };
    struct Case {
        int mode, tile, row, expected;
    };
    const Case cases[] = {{0, 0, 0, -1}, {0, 0, 1, -1}, {0, 0, 2, 0}, {0, 0, 3, 1},
                          {1, 1, 0, -1}, {1, 1, 1, -1}, {1, 1, 2, 1}, {1, 0, 2, 0}};
    for (const Case& c : cases) {
        plot->SetTileMode(c.mode);
        Paint();
        const POINT at = rowMiddle(c.tile, c.row, c.mode == 1 ? 3 : 4);
        EXPECT_EQ(plot->HitTestKey(at.x, at.y), c.expected) << "mode " << c.mode << " tile " << c.tile << " row " << c.row;
    }
    // A real click on the other trace's row makes it the active trace.
    plot->SetTileMode(0);
    Paint();
    const int other = 1 - plot->GetActiveTrace();
    ASSERT_TRUE(other == 0 || other == 1);
    POINT at = rowMiddle(0, 2 + other, 4);
    ::ClientToScreen(plot->GetWindow(), &at);
    SendMouse(at);
    SendMouse(at, MOUSEEVENTF_LEFTDOWN);
    SendMouse(at, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpUntil([&] { return plot->GetActiveTrace() == other; }, 5000)) << plot->GetActiveTrace();
}

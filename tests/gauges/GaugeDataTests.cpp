// The value sources of the gauges over a log built here: values at the
// cursor in the Main lap and at the same offset in the reference lap, the
// texts without a value, the update flags of the port notices, the scale
// range and the stored gauge.
#include <gtest/gtest.h>

#include <cfloat>

#include "GaugeFixture.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "data/RangeExtent.h"
#include "gauges/DialGauge.h"

namespace {

// A ramp: sample i holds i, at 100 samples a second over the ten seconds.
std::vector<float> Ramp()
{
    std::vector<float> values(1000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i);
    return values;
}

class GaugeData : public GaugeSheet {
protected:
    void SetUp() override
    {
        GaugeSheet::SetUp();
        speed = log.Add("Speed", 100, Ramp());
        laps = log.Group({{0, 3e6}, {3e6, 6e6}, {6e6, 10e6}});
        dial = AddGauge<CDialGauge>("Vexlo.Dial", RECT{0, 0, 30, 30});
        ASSERT_NE(nullptr, dial);
    }
    CRange* Lap(int i) { return laps->GetRanges()[i]; }
    void ShowSpeed(CRange* main, CRange* reference)
    {
        if (reference) data->SetReference({reference});
        Show({main});
        dial->DropChannel(speed);
    }

    CTestChannel* speed = nullptr;
    CRangeGroup* laps = nullptr;
    CDialGauge* dial = nullptr;
};

TEST_F(GaugeData, ReadsTheMainAndReferenceLapsAtTheCursorsOffset)
{
    ShowSpeed(Lap(1), Lap(0));
    MoveCursor(1.5e6);   // 1.5 s into each lap
    dial->UpdateLayout();
    CMainGaugeData* main = dial->GetMainData();
    ASSERT_NE(nullptr, main);
    float value = 0;
    ASSERT_TRUE(main->GetValue(value));
    EXPECT_FLOAT_EQ(450.0f, value);   // 3 s + 1.5 s
    ASSERT_NE(nullptr, main->GetFirstOverlay());
    EXPECT_TRUE(main->GetFirstOverlay()->IsReference());
    ASSERT_TRUE(main->GetFirstOverlay()->GetValue(value));
    EXPECT_FLOAT_EQ(150.0f, value);
    tstring text;
    main->GetValueText(text);
    EXPECT_EQ(L"450.00", text);

    // A reference lap from 6 s has no sample 4.5 s in: the log ends at 10 s.
    data->SetReference({Lap(2)});
    MoveCursor(4.5e6);
    dial->UpdateLayout();
    main->GetFirstOverlay()->GetValueText(text);
    EXPECT_EQ(L"N/A", text);
    EXPECT_FALSE(main->GetFirstOverlay()->GetValue(value));
}

TEST_F(GaugeData, DatumAndDeltaReadNotAvailableWhileTheDatumIsDisabled)
{
    ShowSpeed(Lap(0), nullptr);
    MoveCursor(2e6);
    data->datum.SetEnabled(false);
    dial->UpdateLayout();
    tstring text;
    dial->GetMainData()->GetDatumText(text);
    EXPECT_EQ(L"N/A", text);
    dial->GetMainData()->GetDeltaText(text);
    EXPECT_EQ(L"N/A", text);
    data->datum.SetEnabled(true);
    data->datum.SetValue(nullptr, data->SharedCursor());   // datum at the cursor's 2 s
    dial->UpdateLayout();                                   // read by the paint that follows
    // A cursor move refetches the cursor value only: the datum keeps the
    // value it read at 2 s.
    MoveCursor(2.5e6);
    dial->UpdateLayout();
    dial->GetMainData()->GetDeltaText(text);
    EXPECT_EQ(L"50.00", text);
}

TEST_F(GaugeData, ACursorMoveMarksOnlyTheCursorValue)
{
    ShowSpeed(Lap(0), nullptr);
    // Hidden, the gauge does not redraw at once, so the marks stay to be seen.
    ::ShowWindow(dial->GetWindow(), SW_HIDE);
    dial->UpdateLayout();
    CMainGaugeData* main = dial->GetMainData();
    ASSERT_EQ(0u, main->GetFlags());
    MoveCursor(1e6);
    EXPECT_EQ(kGaugeDataCursor, main->GetFlags());
    dial->UpdateLayout();
    data->datum.SetValue(nullptr, data->SharedCursor());
    EXPECT_EQ(kGaugeDataDatum, main->GetFlags());
    dial->UpdateLayout();
    data->SetMain({Lap(1)});
    EXPECT_EQ(kGaugeDataCursor | kGaugeDataMainRange | kGaugeDataDatum, main->GetFlags());
    EXPECT_EQ(kGaugeCursor | kGaugeMainRange | kGaugeDatum,
              dial->GetUpdateFlags() & (kGaugeCursor | kGaugeMainRange | kGaugeDatum));
}

TEST_F(GaugeData, TheAutomaticScaleCoversTheMainLapsGroup)
{
    ShowSpeed(Lap(1), nullptr);
    float min = -1, max = -1;
    int flags = 0;
    ASSERT_TRUE(dial->GetScaleRange(min, max, flags));
    // Every lap of the group: samples 0 to 999.
    EXPECT_FLOAT_EQ(0.0f, min);
    EXPECT_FLOAT_EQ(999.0f, max);
    EXPECT_EQ(kScaleMinFromData | kScaleMaxFromData, flags);

    // The channel's display range wins where it is given.
    speed->GetDescriptor()->SetDisplayMin(-50.0f);
    speed->GetDescriptor()->SetDisplayMax(150.0f);
    ASSERT_TRUE(dial->GetScaleRange(min, max, flags));
    EXPECT_FLOAT_EQ(-50.0f, min);
    EXPECT_FLOAT_EQ(150.0f, max);
    EXPECT_EQ(kScaleMinFromChannel | kScaleMaxFromChannel, flags);
}

TEST_F(GaugeData, NoContributingLapGivesNoScaleAndLeavesTheLimits)
{
    std::vector<float> invalid(1000, NAN);
    invalid[100] = 5.0f;   // only inside the first second, outside laps 2 and 3
    CTestChannel* gaps = log.Add("Gaps", 100, invalid);
    data->SetMain({Lap(2)});
    SetSource();
    Pump();
    dial->DropChannel(gaps);
    float lo = 7, hi = 9;
    // Lap 1 holds the one valid sample: the group still gives a scale.
    EXPECT_TRUE(GetRangeGroupExtent(Lap(2), gaps, lo, hi, false));
    EXPECT_FLOAT_EQ(5.0f, lo);
    EXPECT_FLOAT_EQ(5.0f, hi);
    // A free range with no valid sample: none, limits untouched.
    CRange* late = log.Lap(5e6, 9e6, L"Late");
    lo = 7;
    hi = 9;
    EXPECT_FALSE(GetRangeGroupExtent(late, gaps, lo, hi, false));
    EXPECT_FLOAT_EQ(7.0f, lo);
    EXPECT_FLOAT_EQ(9.0f, hi);
    // One display limit without data: no scale, neither limit written.
    CTestChannel* empty = log.Add("Empty", 100, std::vector<float>(1000, NAN));
    empty->GetDescriptor()->SetDisplayMin(10.0f);
    dial->DropChannel(empty);
    lo = 7;
    hi = 9;
    int flags = 0;
    EXPECT_FALSE(dial->GetScaleRange(lo, hi, flags));
    EXPECT_FLOAT_EQ(7.0f, lo);
    EXPECT_FLOAT_EQ(9.0f, hi);
    EXPECT_NE(FLT_MAX, lo);
}

TEST_F(GaugeData, AManualScaleWithEqualLimitsIsWidenedByOne)
{
    dial->SetScaleMode(1);
    dial->SetMinimumValue(5.0f);
    dial->SetMaximumValue(5.0f);
    float min = 0, max = 0;
    ASSERT_TRUE(dial->GetScaleRange(min, max));
    EXPECT_FLOAT_EQ(4.0f, min);
    EXPECT_FLOAT_EQ(6.0f, max);
}

TEST_F(GaugeData, DroppingOffersAndRefusesChannels)
{
    ShowSpeed(Lap(0), nullptr);
    EXPECT_EQ(5, dial->CanDropChannel(speed));
    CChannel* text = log.AddText("Driver");
    EXPECT_EQ(0, dial->CanDropChannel(text));
    dial->DropChannel(text);
    tstring name;
    ASSERT_TRUE(dial->GetChannelName(name));
    EXPECT_EQ(L"Speed", name);
    CTestChannel* rpm = log.Add("RPM", 100, Ramp());
    EXPECT_EQ(2, dial->CanDropChannel(rpm));
    RECT grid{};
    IControl* fresh = nullptr;
    ASSERT_TRUE(sheet->CreateControl("Vexlo.Dial", &fresh));
    fresh->GetGridRect(&grid);
    fresh->Release();
    EXPECT_EQ(30, grid.right - grid.left);
    EXPECT_EQ(30, grid.bottom - grid.top);
}

// The gauge's own chunk, written and read back into a new dial.
CDialGauge* RoundTrip(CDialGauge* from, CDialGauge* into)
{
    return SaveAndLoad(from, into) ? into : nullptr;
}

TEST_F(GaugeData, StoredKeysReadBackWithTheirLimits)
{
    ShowSpeed(Lap(0), nullptr);
    dial->SetScaleMode(1);
    dial->SetMinimumValue(-3.0f);
    dial->SetMaximumValue(12.5f);
    dial->SetIndicatorColor(RGB(10, 20, 30));
    dial->SetIndicatorStyle(1);
    dial->SetScaleExponent(-2);
    dial->SetMinorDivisions(2);
    dial->SetUseDefaultFont(false);
    CDialGauge* copy = AddGauge<CDialGauge>("Vexlo.Dial", RECT{30, 0, 60, 30}, L"Copy");
    ASSERT_NE(nullptr, RoundTrip(dial, copy));
    EXPECT_EQ(1, copy->GetScaleMode());
    EXPECT_FLOAT_EQ(-3.0f, copy->GetMinimumValue());
    EXPECT_FLOAT_EQ(12.5f, copy->GetMaximumValue());
    EXPECT_EQ(RGB(10, 20, 30), copy->GetIndicatorColor());
    EXPECT_EQ(1, copy->GetIndicatorStyle());
    EXPECT_EQ(-2, copy->GetScaleExponent());
    EXPECT_EQ(2, copy->GetMinorDivisions());
    EXPECT_FALSE(copy->GetUseDefaultFont());
    tstring name;
    ASSERT_TRUE(copy->GetChannelName(name));
    EXPECT_EQ(L"Speed", name);

    // Values a file may hold: mode 2 reads as 0, band style 0 as pie,
    // divisions into the dial's limits.
    struct Row {
        int scaleMode, bandStyle, major, minor;
        int wantMode, wantBandStyle, wantMajor, wantMinor;
    };
    const Row rows[] = {
        {2, 0, 0, -1, 0, 1, 2, 0},
        {1, 2, 30, 12, 1, 2, 21, 9},
        {0, 1, 7, 3, 0, 1, 7, 3},
    };
    for (const Row& row : rows) {
        CMemBlobStream stream;
        auto* writer = new CMemBlobChunkWriter("Control", stream);
        writer->WriteInt("ScaleMode", row.scaleMode);
        writer->WriteInt("ColorBandStyle", row.bandStyle);
        writer->WriteInt("MajorDivisions", row.major);
        writer->WriteInt("MinorDivisions", row.minor);
        writer->Release();
        stream.Rewind();
        auto* reader = new CMemBlobChunkReaderRoot(stream);
        EXPECT_TRUE(copy->Load(reader));
        reader->Release();
        EXPECT_EQ(row.wantMode, copy->GetScaleMode()) << row.scaleMode;
        EXPECT_EQ(row.wantBandStyle, copy->GetColorBandStyle()) << row.bandStyle;
        EXPECT_EQ(row.wantMajor, copy->GetMajorDivisions()) << row.major;
        EXPECT_EQ(row.wantMinor, copy->GetMinorDivisions()) << row.minor;
    }
}

} // namespace

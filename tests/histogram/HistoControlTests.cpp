// The histogram on a worksheet in a real window: counts against an
// independent binning of the same samples, gating, the value scale and
// recounting only when needed, bar pixels, the CSV export, storage, style
// cycling and the colour-band keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../data/DataTestFiles.h"
#include "../tdgraph/GraphFixture.h"
#include "ChunkLoad.h"
#include "Installation.h"
#include "ModalDialogs.h"
#include "RealInput.h"
#include "TempFolder.h"
#include "WrittenValues.h"
#include "core/SafeFile.h"
#include "core/TextConversion.h"
#include "core/chunks/ChunkWriter.h"
#include "histogram/histo/HistoControl.h"

namespace {

constexpr double kRate = 100;

// The bin of a value on N even bins over [L, H], worked out on its own: the
// floor of N·(v - L)/(H - L); H itself in the last bin; -1 outside.
int FloorBin(double v, double lo, double hi, int bins)
{
    if (v == hi) return bins - 1;
    const double k = std::floor(bins * (v - lo) / (hi - lo));
    return k >= 0 && k < bins ? static_cast<int>(k) : -1;
}

// 1000 samples spreading over -5 .. 54.9, with every 13th invalid, and
// values on the bin borders and the top border among them.
std::vector<float> Samples()
{
    std::vector<float> values(1000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>((i * 7 % 600) / 10.0 - 5);
    values[1] = 10; // a lower border
    values[2] = 50; // the top border
    values[3] = 0;  // the bottom border
    for (size_t i = 0; i < values.size(); i += 13) values[i] = NAN;
    return values;
}

// Open for half a second, closed for the next.
std::vector<float> Gate()
{
    std::vector<float> values(1000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = (i / 50) % 2 ? 0.0f : 1.0f;
    values[60] = -1; // below 0 closes it too
    return values;
}

class HistoPlot : public GraphSheet {
protected:
    void SetUp() override
    {
        GraphSheet::SetUp();
        plot = AddPlot<CHistoControl>(kHistoTypeName, L"Histogram");
        ASSERT_NE(nullptr, plot);
        ASSERT_NE(nullptr, plot->GetWindow());
        speed = log.Add("Speed", kRate, Samples(), 3, 1);
        log.Add("Gate", kRate, Gate());
        data->SetMain({log.All()});
        SetSource();
    }
    // Speed on five bins, coloured by two bands of a channel that is 1 in
    // the first half of each second and 0 in the second.
    void UsePhaseColours()
    {
        std::vector<float> phase(1000);
        for (size_t i = 0; i < phase.size(); ++i) phase[i] = (i / 50) % 2 ? 0.0f : 1.0f;
        log.Add("Phase", kRate, phase);
        ManualBins(5, false);
        plot->DropChannel(speed);
        plot->SetColorChannelName(CQualifiedName("Phase"));
        plot->GetSettings().SetUseColors(true);
        plot->GetSettings().SetXSecondScaleMode(1);
        plot->GetColorAxis()->SetLessMinBand(false);
        plot->GetColorAxis()->SetGreaterMaxBand(false);
        plot->GetColorAxis()->SetBandMode(1);
        plot->GetColorAxis()->SetBandCount(2);
        plot->GetColorAxis()->SetDataRange(0, 1);
        plot->OnAxisChanged();
    }
    // Bins 0 .. 50 set by hand.
    void ManualBins(int count, bool extraBands)
    {
        plot->GetSettings().SetXScaleMode(1);
        CEvenWidthBandAxis* axis = plot->GetBinAxis();
        axis->SetLessMinBand(extraBands);
        axis->SetGreaterMaxBand(extraBands);
        axis->SetBandMode(1);
        axis->SetBandCount(count);
        axis->SetDataRange(0, 50);
        plot->OnAxisChanged();
    }
    std::vector<int> Expected(bool gated, bool extraBands)
    {
        const std::vector<float> values = Samples(), gate = Gate();
        std::vector<int> bins(extraBands ? 7 : 5, 0);
        for (size_t i = 0; i < values.size(); ++i) {
            if (std::isnan(values[i]) || (gated && gate[i] <= 0)) continue;
            int bin = FloorBin(values[i], 0, 50, 5);
            if (extraBands) bin = values[i] < 0 ? 0 : values[i] > 50 ? 6 : bin + 1;
            if (bin >= 0) ++bins[bin];
        }
        return bins;
    }
    void Paint()
    {
        CGraphPicture picture(plot);
    }
    CTestLog log{10e6};
    CHistoControl* plot = nullptr;
    CTestChannel* speed = nullptr;
};

} // namespace

TEST_F(HistoPlot, CountsMatchAnIndependentBinning)
{
    ManualBins(5, false);
    plot->DropChannel(speed);
    Paint();
    CHistoTrace* trace = plot->GetActiveTraceObject();
    ASSERT_NE(nullptr, trace);
    EXPECT_EQ(Expected(false, false), trace->GetBins());
    // Outside values and invalid samples stay in the sample count.
    EXPECT_EQ(1000, trace->GetSampleCount());
    EXPECT_DOUBLE_EQ(10.0, trace->GetDuration());

    ManualBins(5, true);
    Paint();
    EXPECT_EQ(Expected(false, true), plot->GetActiveTraceObject()->GetBins());
}

TEST_F(HistoPlot, GatedSamplesAreNotCountedButStayInTheSampleCount)
{
    ManualBins(5, false);
    plot->DropChannel(speed);
    plot->SetGatingChannelName(CQualifiedName("Gate"));
    Paint();
    EXPECT_EQ(Expected(true, false), plot->GetActiveTraceObject()->GetBins());
    EXPECT_EQ(1000, plot->GetActiveTraceObject()->GetSampleCount());
    // Clearing the gate counts again.
    plot->ClearGatingChannel();
    Paint();
    EXPECT_EQ(Expected(false, false), plot->GetActiveTraceObject()->GetBins());
}

TEST_F(HistoPlot, AutomaticBinsSpanTheDataAndTracesWithoutDataDoNotPullThemToZero)
{
    log.Add("High", kRate, std::vector<float>(100, 30.0f));
    plot->AddChannel(L"High");
    plot->AddChannel(L"Missing");
    Paint();
    EXPECT_FLOAT_EQ(30.0f, plot->GetBinAxis()->GetDataMin());
    plot->DropChannel(speed);
    Paint();
    EXPECT_FLOAT_EQ(-5.0f, plot->GetBinAxis()->GetDataMin());
    EXPECT_NEAR(54.9f, plot->GetBinAxis()->GetDataMax(), 1e-4);
}

TEST_F(HistoPlot, SettingsRescaleWithoutRecountingUnlessTheBinsChange)
{
    ManualBins(5, false);
    plot->DropChannel(speed);
    Paint();
    const int runs = plot->GetCountRuns();
    // Percent: the largest bin over the 1000 samples, rounded up.
    const std::vector<int> bins = Expected(false, false);
    const double peak = *std::max_element(bins.begin(), bins.end()) * 100.0 / 1000;
    EXPECT_DOUBLE_EQ(HistoNiceScale(1, 0, peak, 0), plot->GetSettings().GetYScale());
    plot->GetSettings().SetYUnitMode(0);
    Paint();
    Paint();
    EXPECT_EQ(runs, plot->GetCountRuns());
    EXPECT_DOUBLE_EQ(HistoNiceScale(0, *std::max_element(bins.begin(), bins.end()), 0, 0), plot->GetSettings().GetYScale());
    // Another number of bins through a setting: the counts are redone.
    plot->GetBinAxis()->SetBandCount(10);
    plot->GetSettings().SetBinLabelStep(2);
    Paint();
    EXPECT_GT(plot->GetCountRuns(), runs);
    EXPECT_EQ(10u, plot->GetActiveTraceObject()->GetBins().size());
}

TEST_F(HistoPlot, ThreeSeriesShareABinInSubSlots)
{
    CRangeGroup* laps = log.Group({{0, 3e6}, {3e6, 6e6}, {6e6, 9e6}});
    data->SetMain({laps->GetRanges()[0]});
    data->SetReference({laps->GetRanges()[1]});
    data->SetOverlay({laps->GetRanges()[2]});
    SetSource();
    plot->DropChannel(speed);
    plot->SetShowDataLegend(false);
    Paint();
    const RECT r = plot->GetTileRect(0);
    const int w = r.right - r.left;
    ManualBins(w / 30, false);
    plot->GetSettings().SetYScaleMode(false);
    plot->GetSettings().SetYScale(25); // every bar below the top
    ASSERT_EQ(2u, plot->GetOverlayTraces().size());
    CGraphPicture picture(plot);
    const int n = w / 30;
    int x0 = -1;
    for (int e = 0; e < n && x0 < 0; ++e) {
        const int a = r.left + static_cast<int>(std::nearbyint(static_cast<double>(e) * w / n));
        const int b = r.left + static_cast<int>(std::nearbyint(static_cast<double>(e + 1) * w / n));
        if (b - a == 30) x0 = a;
    }
    ASSERT_GE(x0, 0);
    const int e = static_cast<int>(std::nearbyint((x0 - r.left) * static_cast<double>(n) / w));
    const COLORREF frame = plot->GetKindColor(kCptDataForeground, 0);
    const COLORREF background = plot->GetKindColor(kCptDataBackground, 0);
    const int h = r.bottom - r.top;
    // Sub-slots start at 0, 10 and 20 pixels and each is 11 wide: frames on
    // their edges, each as tall as its own series' share of the bin.
    CHistoTrace* series[] = {plot->GetActiveTraceObject(), plot->GetOverlayTraces()[0].get(),
                             plot->GetOverlayTraces()[1].get()};
    for (int j = 0; j < 3; ++j) {
        CHistoTrace* trace = series[j];
        ASSERT_GT(trace->GetSampleCount(), 0) << j;
        const double percent = trace->GetBins()[e] * 100.0 / trace->GetSampleCount();
        const int height = static_cast<int>(std::nearbyint(h / 25.0 * percent));
        ASSERT_GT(height, 2) << j;
        EXPECT_EQ(frame, picture.At(x0 + 10 * j, r.bottom - 1)) << j;
        EXPECT_EQ(frame, picture.At(x0 + 10 * j + 10, r.bottom - 1)) << j;
        const int middle = x0 + 10 * j + 5;
        EXPECT_EQ(frame, picture.At(middle, r.bottom - height)) << j;     // its top edge
        EXPECT_EQ(background, picture.At(middle, r.bottom - height - 1)) << j;
    }
}

TEST_F(HistoPlot, ExportIsTheHandWrittenFile)
{
    std::vector<float> values{0, 5, 10, 12, 14, 25, 30, 35, 44, 50};
    CTestChannel* lapSpeed = log.Add("LapSpeed", 10, values, 2, 1);
    CRange* lap = log.Lap(0, 1e6, L"Lap \"A\"");
    data->SetMain({lap});
    SetSource();
    ManualBins(5, false);
    plot->DropChannel(lapSpeed);
    TempFolder folder;
    const tstring path = folder.Path() + L"\\export.csv";
    ASSERT_TRUE(plot->ExportTo(path));
    std::string written, expected;
    unsigned long error = 0;
    ASSERT_TRUE(ReadFileWhole(TestDataPath(L"lap-a-percent.csv"), expected, error, 1 << 20));
    ASSERT_TRUE(ReadFileWhole(path, written, error, 1 << 20));
    EXPECT_EQ(expected, written);

    // Time mode: seconds without a percent sign.
    plot->GetSettings().SetYUnitMode(2);
    const std::string text = plot->FormatExport();
    EXPECT_NE(std::string::npos, text.find("\"0.0\",\"10.0\",\"0.20\"\r\n")) << text;
}

TEST_F(HistoPlot, StorageKeepsSettingsTracesAndAxes)
{
    plot->DropChannel(speed);
    plot->AddChannel(L"Gate");
    plot->SetTraceVisible(1, false);
    plot->SetColorChannelName(CQualifiedName("Gate"));
    plot->SetGatingChannelName(CQualifiedName("Gate"));
    plot->GetSettings().SetYUnitMode(2);
    plot->GetSettings().SetStyle(CHistoControl::kLine);
    plot->GetSettings().SetUseColors(true);
    plot->GetSettings().SetXScaleMode(1);
    plot->GetBinAxis()->SetBandCount(17);
    plot->SetLinkZoom(false);

    auto copy = std::make_unique<CHistoControl>();
    EXPECT_TRUE(LoadSavedCopy(*copy, *plot));
    ASSERT_EQ(2, copy->GetTraceCount());
    ASSERT_EQ(2u, copy->GetColorTraces().size());
    EXPECT_FALSE(copy->IsTraceVisible(1));
    EXPECT_STREQ("Gate", copy->GetColorChannelName().GetNameA());
    EXPECT_STREQ("Gate", copy->GetGatingChannelName().GetNameA());
    EXPECT_EQ(2, copy->GetSettings().GetYUnitMode());
    EXPECT_EQ(CHistoControl::kLine, copy->GetSettings().GetStyle());
    EXPECT_TRUE(copy->GetSettings().GetUseColors());
    EXPECT_EQ(1, copy->GetSettings().GetXScaleMode());
    EXPECT_EQ(17, copy->GetBinAxis()->GetRegularBandCount());
    EXPECT_FALSE(copy->GetLinkZoom()); // a saved "off" stays off
    EXPECT_EQ(1, copy->GetActiveTrace());
    copy->Terminate();
}

// Stored files rely on the keys, their types and order; an automatic value
// scale is kept as the "YScale" last shown, not the one set by hand before.
TEST_F(HistoPlot, SavedSettingsKeepTheirKeysAndTheScaleShown)
{
    ManualBins(5, false);
    plot->DropChannel(speed);
    plot->SetColorChannelName(CQualifiedName("Gate"));
    CHistoSettings& settings = plot->GetSettings();
    settings.SetYScaleMode(false);
    settings.SetYScale(3);
    settings.SetYScaleMode(true);
    settings.SetXSecondScaleMode(1);
    settings.SetBinLabelStep(2);
    settings.SetInvertColors(true);
    Paint();
    WrittenValues written;
    plot->Save(&written);
    // Bins of 160, 159, 158, 152 and 147 of 1000 samples: a 16 % peak,
    // rounded up in steps of 5 to 20.
    const std::vector<std::string> expected{
        "Version int 1",          "SecondChannel text Gate", "XScaleMode int 1",
        "XSecondScaleMode int 1", "YUnitMode int 1",         "YScaleMode bool 1",
        "YScale float 20",        "YAllowOverrides bool 0",  "YExcludeUntrusted bool 1",
        "Style int 1",            "BinLabelStep int 2",      "UseColors bool 0",
        "InvertColors bool 1",    "StackLines bool 0",       "ShowColorBinSamples bool 1"};
    EXPECT_EQ(expected, written.From("Version"));
}

TEST_F(HistoPlot, AnOldFileLoadsItsMainChannelInPercent)
{
    EXPECT_TRUE(LoadFromChunk(*plot, [](IChunkWriter* writer) {
        writer->WriteTString("MainChannel", L"Speed");
        writer->WriteInt("YUnitMode", 0);
        writer->WriteInt("XScaleMode", 1);
    }));
    ASSERT_EQ(1, plot->GetTraceCount());
    EXPECT_EQ(L"Speed", plot->GetTraceName(0));
    EXPECT_EQ(1, plot->GetSettings().GetYUnitMode());
    EXPECT_EQ(0, plot->GetSettings().GetXScaleMode());
    EXPECT_TRUE(plot->GetSettings().GetYScaleMode());
    EXPECT_EQ(50, plot->GetBinAxis()->GetRegularBandCount());

    EXPECT_TRUE(LoadFromChunk(*plot, [](IChunkWriter* writer) {
        writer->WriteInt("Version", 1);
        writer->WriteInt("XScaleMode", 2);
    }));
    EXPECT_EQ(0, plot->GetSettings().GetXScaleMode());
}

TEST_F(HistoPlot, ChannelsAndStyles)
{
    CChannel* driver = log.AddText("Driver");
    EXPECT_EQ(0, plot->CanDropChannel(driver));
    EXPECT_EQ(2, plot->CanDropChannel(speed));
    plot->DropChannel(speed);
    EXPECT_EQ(5, plot->CanDropChannel(speed));
    plot->AddChannel(L"Gate");
    EXPECT_EQ(1, plot->GetActiveTrace());
    plot->RemoveChannel(L"gate");
    EXPECT_EQ(0, plot->GetActiveTrace());
    plot->RemoveChannel(L"Speed");
    EXPECT_EQ(-1, plot->GetActiveTrace());
    EXPECT_EQ(CHistoControl::kBar, plot->GetSettings().GetStyle());
    plot->CycleStyle();
    EXPECT_EQ(CHistoControl::kLine, plot->GetSettings().GetStyle());
    plot->CycleStyle();
    EXPECT_EQ(CHistoControl::kText, plot->GetSettings().GetStyle());
    plot->CycleStyle();
    EXPECT_EQ(CHistoControl::kBar, plot->GetSettings().GetStyle());
}

TEST_F(HistoPlot, AltDigitTogglesAColourBand)
{
    plot->DropChannel(speed);
    plot->GetColorAxis()->SetDataRange(0, 10);
    ASSERT_EQ(10, plot->GetColorAxis()->GetRegularBandCount());
    const int band = 3 + (plot->GetColorAxis()->GetLessMinBand() ? 0 : 0);
    LRESULT result = 0;
    const LPARAM alt = 1 << 29;
    ASSERT_TRUE(plot->OnControlMessage(WM_SYSKEYDOWN, '3', alt, result));
    EXPECT_FALSE(plot->GetColorAxis()->GetBand(band)->GetVisible());
    ASSERT_TRUE(plot->OnControlMessage(WM_SYSKEYDOWN, '3', alt, result));
    EXPECT_TRUE(plot->GetColorAxis()->GetBand(band)->GetVisible());
    // A band the axis does not have: nothing changes, but the key is taken.
    plot->GetColorAxis()->SetBandCount(2);
    const int bands = plot->GetColorAxis()->GetBandCount();
    EXPECT_TRUE(plot->OnControlMessage(WM_SYSKEYDOWN, '0' + bands + 1 > '9' ? '0' : '9', alt, result));
}

TEST_F(HistoPlot, F4CyclesTheStyleAndAltDigitsToggleBandsByRealKeys)
{
    plot->DropChannel(speed);
    plot->SetFocus();
    Pump();
    PressKeys({VK_F4});
    EXPECT_TRUE(PumpKeysUntil([&] { return plot->GetSettings().GetStyle() == CHistoControl::kLine; }));
    plot->GetColorAxis()->SetDataRange(0, 10);
    ASSERT_GE(plot->GetColorAxis()->GetBandCount(), 4);
    PressKeys({VK_MENU, '3'});
    EXPECT_TRUE(PumpKeysUntil([&] { return !plot->GetColorAxis()->GetBand(3)->GetVisible(); }));
}

TEST_F(HistoPlot, ColourStackedCapture)
{
    UsePhaseColours();
    CGraphPicture picture(plot);
    ASSERT_TRUE(plot->CanUseColorBands());
    // Every sample of a bin falls in one of the two colour bands.
    const CHistoSecondTrace* second = plot->GetColorTraces()[0].get();
    const std::vector<int>& bins = plot->GetActiveTraceObject()->GetBins();
    ASSERT_EQ(bins.size(), second->GetColorBins().size());
    for (size_t e = 0; e < bins.size(); ++e)
        EXPECT_EQ(bins[e], second->GetColorBins()[e][0] + second->GetColorBins()[e][1]) << e;
    EXPECT_EQ(Expected(false, false), bins);
    // The stack's top is the bin's total: the first bin's bar reaches it.
    const RECT r = plot->GetTileRect(0);
    const int h = r.bottom - r.top;
    const double percent = bins[0] * 100.0 / 1000;
    const int top = r.bottom - static_cast<int>(std::nearbyint(h / plot->GetSettings().GetYScale() * percent));
    const int x = r.left + (r.right - r.left) / 10;
    EXPECT_EQ(plot->GetKindColor(kCptDataForeground, 0), picture.At(x, top));
    EXPECT_EQ(plot->GetKindColor(kCptDataBackground, 0), picture.At(x, top - 1));
    EXPECT_TRUE(picture.Save((TestProgramFolder() + L"\\histogram-colour-stacked.bmp").c_str()));
}

TEST_F(HistoPlot, TheColourLegendsMenuHidesAllBands)
{
    UsePhaseColours();
    plot->SetShowColorLegend(true);
    CGraphPicture picture(plot);
    const RECT legend = plot->GetColorLegendRect(0);
    ASSERT_LT(legend.left, legend.right);
    POINT at{(legend.left + legend.right) / 2, (legend.top + legend.bottom) / 2};
    ::ClientToScreen(plot->GetWindow(), &at);
    std::wstring menu;
    modal::Answerer user([&] {
        HWND popup = nullptr;
        modal::WaitUntil([&] { return (popup = modal::FindWindowOf(nullptr, L"#32768")) != nullptr; });
        if (!popup) return;
        menu = L"shown";
        // The second item: "Hide All Bands".
        modal::PressKey(VK_DOWN);
        modal::PressKey(VK_DOWN);
        modal::PressKey(VK_RETURN);
    });
    RightClickAt(at);
    ASSERT_TRUE(user.Finish());
    EXPECT_EQ(L"shown", menu);
    EXPECT_TRUE(PumpUntil([&] {
        return !plot->GetColorAxis()->GetBand(0)->GetVisible() && !plot->GetColorAxis()->GetBand(1)->GetVisible();
    }));
    // No component menu followed the legend's.
    EXPECT_EQ(nullptr, modal::FindWindowOf(nullptr, L"#32768"));
}

TEST_F(HistoPlot, TheValueScaleComesFromTheTrustedLapsOfTheGroup)
{
    // Lap 1 holds one value only, lap 2 the spread of the samples: their
    // peaks differ, and the scale follows the group, not the Main lap.
    std::vector<float> values = Samples();
    for (size_t i = 0; i < 300; ++i) values[i] = 25;
    CTestChannel* laps = log.Add("Laps", kRate, values, 4, 1);
    CRangeGroup* group = log.Group({{0, 3e6}, {3e6, 6e6}});
    ManualBins(5, false);
    plot->DropChannel(laps);
    auto scaleWithMain = [&](int lap) {
        data->SetMain({group->GetRanges()[lap]});
        SetSource();
        Paint();
        return plot->GetSettings().GetYScale();
    };
    // Lap 1: all of its valid samples in one bin, 100 %.
    EXPECT_DOUBLE_EQ(100.0, scaleWithMain(1));
    EXPECT_DOUBLE_EQ(100.0, scaleWithMain(0));
    // Only lap 2 trusted: its own peak decides.
    group->GetRanges()[1]->SetFlags(CRange::kTrusted);
    const double second = scaleWithMain(0);
    EXPECT_LT(second, 100.0);
    plot->GetSettings().SetYExcludeUntrusted(false);
    Paint();
    EXPECT_DOUBLE_EQ(100.0, plot->GetSettings().GetYScale());
}

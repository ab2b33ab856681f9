// The mixture map: lean readings and gear changes left out of the averages,
// lambda averaged in engine-speed bins (the top half-bin counted, halves to
// even), guarded trend intervals, the default lambda traces and storage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Installation.h"
#include "ScatterFixture.h"
#include "core/chunks/MemBlobStream.h"
#include "display/bands/ColorBand.h"
#include "display/bands/ManagedBandAxis.h"
#include "scatter/mixture/MixtureBins.h"
#include "scatter/mixture/MixtureMapCtrl.h"
#include "ui/menus/VxlPopupMenu.h"

namespace {

// Points every 0.1 s from 0 to 2 s, all valid, lambda 0.9.
PlotPointSet Timeline()
{
    PlotPointSet points;
    for (int i = 0; i <= 20; ++i) points.Add(PlotPoint{0.0f, 0.9f, 0.0f, 1, i * 100000.0});
    return points;
}

std::vector<int> Invalid(const PlotPointSet& points)
{
    std::vector<int> invalid;
    for (size_t i = 0; i < points.Size(); ++i)
        if (!points.IsValid(i)) invalid.push_back(static_cast<int>(i));
    return invalid;
}

PlotPoint At(float x, float y, float z = 0)
{
    PlotPoint point;
    point.x = x;
    point.y = y;
    point.z = z;
    point.valid = 1;
    return point;
}

} // namespace

TEST(MixtureFilter, AGearChangeExcludesHalfASecondAfterIt)
{
    // 3000 rpm/s at 0.5 s only: points 0.5 s up to (not including) 1.0 s go.
    PlotPointSet points = Timeline();
    DropGearChanges(points, GearChangeFilter{}, [](double time) {
        RateAtTime at;
        at.rate = std::fabs(time - 500000.0) < 1 ? 3000.0f : 0.0f;
        return at;
    });
    EXPECT_EQ(Invalid(points), (std::vector<int>{5, 6, 7, 8, 9}));

    // A rate that cannot be read drops that point only; points at the
    // array's first or last sample are kept whatever the rate.
    points = Timeline();
    DropGearChanges(points, GearChangeFilter{}, [](double time) {
        RateAtTime at;
        if (time == 300000.0) return at;
        at.edge = time == 0.0 || time == 2000000.0;
        at.rate = -9000.0f;
        if (!at.edge && time != 1000000.0) at.rate = 0.0f;
        return at;
    });
    EXPECT_EQ(Invalid(points), (std::vector<int>{3, 10, 11, 12, 13, 14}));

    // Lean readings go whatever the filter.
    points = Timeline();
    points.y[4] = 0.49f;
    points.y[5] = 0.5f;
    DropLeanReadings(points, 0.5f);
    EXPECT_EQ(Invalid(points), (std::vector<int>{4}));
}

TEST(MixtureBins, LambdaIsAveragedInBinsCentredOnTheInterval)
{
    // Axis 0 .. 1000 in steps of 100: bins centred on 0, 100, ... 1000.
    PlotPointSet points;
    for (const PlotPoint& point : {
             At(50, 0.8f),    // 0.5 rounds to even: bin 0
             At(150, 1.0f),   // 1.5 rounds to even: bin 2
             At(190, 0.9f),   // bin 2
             At(980, 1.1f),   // the top half-bin: bin 10
             At(400, 2.0f, 60),
             At(-60, 1.0f),   // outside the axis
         })
        points.Add(point);
    auto row = [](const PlotPoint& point) { return point.z > 50 ? 1 : 0; };
    const MixtureRows bins = BuildMixtureBins(points, 0, 1000, 100, 2, row);
    ASSERT_EQ(bins.size(), 2u);
    ASSERT_EQ(bins[0].size(), 11u);
    EXPECT_EQ(bins[0][0].count, 1);
    EXPECT_FLOAT_EQ(bins[0][0].sum, 0.8f);
    EXPECT_EQ(bins[0][1].count, 0);
    EXPECT_EQ(bins[0][2].count, 2);
    EXPECT_FLOAT_EQ(bins[0][2].sum, 1.9f);
    EXPECT_EQ(bins[0][10].count, 1) << "the top half-bin";
    EXPECT_EQ(bins[1][4].count, 1);
    int total = 0;
    for (const auto& line : bins)
        for (const MixtureBin& bin : line) total += bin.count;
    EXPECT_EQ(total, 5);
    // Intervals that give no bins or far too many are refused.
    for (float interval : {0.0f, -100.0f, 1e-5f, NAN}) EXPECT_TRUE(BuildMixtureBins(points, 0, 1000, interval, 1, row).empty());
    EXPECT_TRUE(BuildMixtureBins({}, 0, 1000, 100, 1, row).empty());
}

namespace {

class MixtureSheet : public ScatterSheet {
protected:
    CMixtureMapCtrl* AddMap()
    {
        IControl* control = nullptr;
        if (!sheet->CreateControl(kMixtureMapTypeName, &control) || !control) return nullptr;
        auto* map = dynamic_cast<CMixtureMapCtrl*>(control);
        control->Initialise();
        control->SetName(L"Mixture");
        control->SetGridRect(RECT{0, 0, 60, 50});
        sheet->AddControl(control);
        control->Release();
        return map;
    }
    // 10 s of engine speed climbing 100 rpm/s from 3000 at 30 % throttle,
    // with lambda channels of constant values.
    void AddClimb(std::initializer_list<std::pair<const char*, float>> lambdas)
    {
        std::vector<float> rpm;
        for (int i = 0; i < 1000; ++i) rpm.push_back(3000.0f + i * 1.0f);
        log.Add("Engine RPM", 100, rpm);
        for (const auto& [name, value] : lambdas) log.Add(name, 100, std::vector<float>(1000, value));
        log.Add("Throttle Pos", 100, std::vector<float>(1000, 30.0f));
    }
    CTestLog log{10e6};
};

} // namespace

TEST_F(MixtureSheet, ANewMapTakesTheLambdaChannelsThatExistAndAveragesThem)
{
    // Engine speed climbing 100 rpm/s, lambda 0.9, throttle 30 %.
    AddClimb({{"Lambda 2", 0.9f}, {"Lambda Left", 0.9f}});
    CMixtureMapCtrl* map = AddMap();
    ASSERT_NE(map, nullptr);
    ShowRange(log.All());
    CGraphPicture picture(map);
    ASSERT_EQ(map->GetTraceCount(), 2);
    EXPECT_EQ(map->GetTraceName(0), L"Lambda Left");
    EXPECT_EQ(map->GetTraceName(1), L"Lambda 2");
    auto* trace = dynamic_cast<CMMMainTrace*>(map->GetTraceList()[0].get());
    ASSERT_NE(trace, nullptr);
    ASSERT_FALSE(trace->GetBins().empty());
    // Every filled bin averages 0.9.
    int filled = 0;
    for (const auto& row : trace->GetBins())
        for (const MixtureBin& bin : row)
            if (bin.count) {
                ++filled;
                EXPECT_NEAR(bin.sum / bin.count, 0.9, 1e-4);
            }
    EXPECT_GT(filled, 3);
    // Trend lines only: the throttle's band colour on screen (saved as
    // mixture-map.bmp).
    map->GetSettings().SetLinePointMode(scatter::kTrendLineOnly);
    {
        CGraphPicture drawn(map);
        CColorBand* band = map->GetBandAxis()->GetBand(map->GetBandAxis()->FindBandIndex(30));
        ASSERT_NE(band, nullptr);
        const COLORREF colour = band->GetColor();
        int onLine = 0;
        for (int y = 0; y < drawn.height; ++y)
            for (int x = 0; x < drawn.width; ++x) onLine += drawn.At(x, y) == colour;
        EXPECT_GT(onLine, 20) << "no trend line";
        EXPECT_TRUE(drawn.Save((TestProgramFolder() + L"\\mixture-map.bmp").c_str()));
    }
    // A trend interval of 0 is refused.
    map->SetTrendInterval(0);
    EXPECT_FLOAT_EQ(map->GetTrendInterval(), 100);
}

TEST_F(MixtureSheet, StorageKeepsTheSettingsAndAnOldFileGetsTheLoadDefaults)
{
    CMixtureMapCtrl* map = AddMap();
    ASSERT_NE(map, nullptr);
    map->SetTrendInterval(250);
    map->SetLambdaThreshold(0.6f);
    map->SetGearChangeFilter(false);
    map->SetLambdaDelay(200000);
    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriter("Control", stream);
    map->Save(writer);
    writer->Release();
    stream.Rewind();
    auto* copy = new CMixtureMapCtrl();
    copy->AddRef();
    copy->Initialise();
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    EXPECT_TRUE(copy->Load(reader));
    reader->Release();
    EXPECT_FLOAT_EQ(copy->GetTrendInterval(), 250);
    EXPECT_FLOAT_EQ(copy->GetLambdaThreshold(), 0.6f);
    EXPECT_FALSE(copy->GetGearChangeFilter());
    EXPECT_DOUBLE_EQ(copy->GetLambdaDelay(), 200000);
    EXPECT_TRUE(copy->GetDefaultTracesCreated());

    // Without "MMVersion" the interval goes back to 100.
    CMemBlobStream old;
    writer = new CMemBlobChunkWriter("Control", old);
    map->CPlotControl::Save(writer);
    writer->WriteFloat("TrendInterval", 400);
    writer->Release();
    old.Rewind();
    reader = new CMemBlobChunkReaderRoot(old);
    EXPECT_TRUE(copy->Load(reader));
    reader->Release();
    EXPECT_FLOAT_EQ(copy->GetTrendInterval(), 100);
    EXPECT_EQ(copy->GetBandAxis()->GetRegularBandCount(), 11);
    copy->Terminate();
    copy->Release();
}

TEST_F(MixtureSheet, AComparedLapGetsItsOwnBinsAndTrendLine)
{
    // Lambda 0.8 in the first half, 1.0 in the second; engine speed steady
    // climbing.
    std::vector<float> rpm, lambda, throttle;
    for (int i = 0; i < 1000; ++i) {
        rpm.push_back(3000.0f + (i % 500) * 2.0f);
        lambda.push_back(i < 500 ? 0.8f : 1.0f);
        throttle.push_back(30.0f);
    }
    log.Add("Engine RPM", 100, rpm);
    log.Add("Lambda", 100, lambda);
    log.Add("Throttle Pos", 100, throttle);
    CRange* first = log.Lap(0, 4.99e6, L"First");
    CRange* second = log.Lap(5e6, 9.99e6, L"Second");
    CMixtureMapCtrl* map = AddMap();
    ASSERT_NE(map, nullptr);
    data->SetReference({second});
    ShowRange(first);
    CGraphPicture picture(map);
    ASSERT_EQ(map->GetTraceCount(), 1);
    auto* trace = dynamic_cast<CMMMainTrace*>(map->GetTraceList()[0].get());
    ASSERT_NE(trace, nullptr);
    ASSERT_EQ(trace->GetOverlayCount(), 1);
    auto* overlay = dynamic_cast<CMMOverlayTrace*>(trace->FindOverlay(second));
    ASSERT_NE(overlay, nullptr) << "the compared lap is not a mixture trace";
    // Each lap averages its own lambda.
    auto average = [](const MixtureRows& bins) {
        double sum = 0;
        int count = 0;
        for (const auto& row : bins)
            for (const MixtureBin& bin : row) {
                sum += bin.sum;
                count += bin.count;
            }
        return count ? sum / count : 0.0;
    };
    EXPECT_NEAR(average(trace->GetBins()), 0.8, 1e-4);
    EXPECT_NEAR(average(overlay->GetBins()), 1.0, 1e-4);
}

TEST_F(MixtureSheet, ItsMenuHasLayoutAndStyleThenTheLegendsButNoCursorStyle)
{
    CMixtureMapCtrl* map = AddMap();
    ASSERT_NE(map, nullptr);
    CVxlPopupMenu menu;
    map->BuildControlMenu(&menu);
    // "Cycle Layout", "Cycle Style", "Cycle Cursor Style", "Show Channel
    // Legend", "Show Colour Channel Legend" in menu order, each with whether
    // a separator follows it.
    const std::vector<int> ids{13862, 14011, 14010, 13767, 13768};
    std::vector<std::pair<int, bool>> items;
    for (int i = 0; i < menu.GetEntryCount(); ++i) {
        IVxlMenu* entry = menu.GetEntry(i);
        IVxlAction* action = entry ? entry->GetEntryAction() : nullptr;
        if (action && std::find(ids.begin(), ids.end(), action->GetId()) != ids.end())
            items.emplace_back(action->GetId(), entry->HasSeparatorAfter());
    }
    EXPECT_EQ((std::vector<std::pair<int, bool>>{{13862, false}, {14011, true}, {13767, false}, {13768, true}}), items);
}

TEST_F(MixtureSheet, TheAverageOfTheLambdaTracesHasItsOwnBinsAndTrendLine)
{
    // Lambda 0.8 and 1.0 over engine speed climbing 100 rpm/s at 30 % load:
    // the average is 0.9 in every filled bin.
    AddClimb({{"Lambda 1", 0.8f}, {"Lambda 2", 1.0f}});
    CMixtureMapCtrl* map = AddMap();
    ASSERT_NE(map, nullptr);
    ShowRange(log.All());
    map->SetPlotTileMode(scatter::kTileAverage);
    map->GetSettings().SetLinePointMode(scatter::kTrendLineOnly);
    CGraphPicture drawn(map);
    auto* average = dynamic_cast<CMMAvMainTrace*>(map->GetAverageTrace());
    ASSERT_NE(average, nullptr);
    int filled = 0;
    for (const auto& row : average->GetBins())
        for (const MixtureBin& bin : row)
            if (bin.count) {
                ++filled;
                EXPECT_NEAR(bin.sum / bin.count, 0.9, 1e-4);
            }
    EXPECT_GT(filled, 3);
    CColorBand* band = map->GetBandAxis()->GetBand(map->GetBandAxis()->FindBandIndex(30));
    ASSERT_NE(band, nullptr);
    int onLine = 0;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) onLine += drawn.At(x, y) == band->GetColor();
    EXPECT_GT(onLine, 20) << "no trend line for the average";
}

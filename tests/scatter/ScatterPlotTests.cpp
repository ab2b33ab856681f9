// The scatter plot component on logs built by the test: points at the
// pixels worked out from the samples (Y delays, gating, rates), trend lines
// and their texts, the stored chunk of a new plot, and a version-1 chunk.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "ScatterFixture.h"
#include "core/chunks/ChunkNameTable.h"
#include "data/ChannelDescriptor.h"
#include "display/colors/ColorScheme.h"
#include "scatter/data/PlotData.h"
#include "scatter/regression/PlotRegression.h"

namespace {

// Ten seconds: "Speed" at 100 Hz rising by 0.1 a sample (so by 1 every
// 100 ms), "Lateral" at 10 Hz running 0..9 each second, "Gate" at 10 Hz
// open but for sample 7, "Count" at 10 Hz the sample number but for sample
// 50, which has no value.
struct RateLog {
    // Times here are in microseconds: 10e6 is the ten seconds that 1000 samples at 100 Hz and 100
    // samples at 10 Hz fill exactly.
    CTestLog log{10e6};
    RateLog()
    {
        std::vector<float> speed(1000), lateral(100), gate(100, 1.0f);
        // Sample j of a 10 Hz channel falls on Speed sample 10j, whose value is j. A test can
        // therefore read the X of a point straight from the Y sample's number.
        for (int i = 0; i < 1000; ++i) speed[i] = static_cast<float>(i) / 10;
        for (int j = 0; j < 100; ++j) lateral[j] = static_cast<float>(j % 10);
        // The closed sample lies at 0.7 s, where Speed and Lateral are both 7, so the point it
        // gates out would lie at (7, 7).
        gate[7] = 0;
        log.Add("Speed", 100, speed, 1);
        log.Add("Lateral", 10, lateral, 2);
        log.Add("Gate", 10, gate, 3);
        std::vector<float> count(100);
        for (int j = 0; j < 100; ++j) count[j] = static_cast<float>(j);
        count[50] = std::numeric_limits<float>::quiet_NaN();
        log.Add("Count", 10, count, 4);
    }
};

// gtest builds a new fixture for each test, so channels that one test adds to the log do not reach
// the next.
class ScatterPoints : public ScatterSheet {
protected:
    // Grid lines, data legend and joining lines are off and each point is a single pixel, so that
    // the trace colour at a pixel speaks for a point there. The plot has no data until the test
    // calls ShowRange.
    CPlotControl* PixelPlot()
    {
        CPlotControl* plot = AddPlot();
        plot->SetXChannel(L"Speed");
        plot->AddTraceForChannel(L"Lateral");
        plot->GetSettings().SetStyle(scatter::kStylePixel);
        plot->GetSettings().SetShowGridLines(false);
        plot->SetShowDataLegend(false);
        plot->GetSettings().SetLinePointMode(scatter::kPointsOnly);
        // The ranges hold every Speed and Lateral value of the log (0 to 99.9 and 0 to 9), so no
        // point falls outside the axes.
        SetManualScales(plot, 0, 100, 0, 10);
        return plot;
    }
    RateLog rates;
};

} // namespace

TEST_F(ScatterPoints, OnePointPerSampleOfTheSlowerYChannelAtItsPixel)
{
    CPlotControl* plot = PixelPlot();
    ShowRange(rates.log.All());
    CGraphPicture picture(plot);
    CPlotMainTrace* trace = plot->GetTraceList().front().get();
    ASSERT_EQ(100, trace->GetValidPointCount());
    const RECT r = plot->GetTileRect(0);
    const COLORREF color = plot->GetTraceColor(0, false);
    // The first and last samples are among those tried. Sample 42, for example, is read at 4.2 s
    // and belongs at Speed 42, Lateral 2. Sample 7 shows here because no gating channel is set.
    for (int j : {0, 1, 7, 42, 99}) {
        SCOPED_TRACE(j);
        const POINT at = ExpectedPixel(r, 0, 100, 0, 10, static_cast<float>(j), static_cast<float>(j % 10));
        EXPECT_EQ(color, picture.At(at.x, at.y));
    }
}

TEST_F(ScatterPoints, AYDelayPairsEachYSampleWithAnEarlierX)
{
    CPlotControl* plot = PixelPlot();
    // 250 ms is two and a half Lateral samples but exactly 25 Speed samples. Y sample j thus pairs
    // with Speed sample 10j - 25, whose value is j - 2.5.
    plot->GetTraceList().front()->SetYDelay(250000);
    ShowRange(rates.log.All());
    CGraphPicture picture(plot);
    CPlotMainTrace* trace = plot->GetTraceList().front().get();
    // X is read 250 ms before each Y sample; the first three have no X yet.
    EXPECT_EQ(97, trace->GetValidPointCount());
    const RECT r = plot->GetTileRect(0);
    const COLORREF color = plot->GetTraceColor(0, false);
    const PlotPointSet& points = trace->GetPoints();
    for (size_t i = 0; i < points.Size(); ++i) {
        const PlotPoint point = points.At(i);
        // A point carries the time at which X was read, so adding the delay gives back the time of
        // the Y sample. The first point has time 50000: 300000 / 100000 is sample 3, with X 0.5
        // and Y 3.
        const int j = static_cast<int>(std::lround((point.time + 250000) / 100000));
        ASSERT_FLOAT_EQ(static_cast<float>(j) - 2.5f, point.x);
        ASSERT_FLOAT_EQ(static_cast<float>(j % 10), point.y);
    }
    // Y sample 40 has the value 0 and is read with X at 3.75 s, which is 37.5.
    const POINT at = ExpectedPixel(r, 0, 100, 0, 10, 40 - 2.5f, 0);
    EXPECT_EQ(color, picture.At(at.x, at.y));
}

TEST_F(ScatterPoints, XOfTheSameRateIsReadByItsSampleAcrossADelayAndAGap)
{
    CPlotControl* plot = PixelPlot();
    plot->SetXChannel(L"Count");
    plot->GetTraceList().front()->SetYDelay(200000);   // two samples
    ShowRange(rates.log.All());
    CGraphPicture picture(plot);
    const PlotPointSet& points = plot->GetTraceList().front()->GetPoints();
    // Y samples 0 and 1 have no X two samples before; Y sample 52 pairs with
    // the X sample without a value.
    ASSERT_EQ(97u, points.Size());
    for (size_t i = 0; i < points.Size(); ++i) {
        // From point 50 on, the X sample number runs one ahead of the point number, since X sample
        // 50 has no value. Point 49 is X 49 with Y sample 51; point 50 is X 51 with Y sample 53;
        // the last, point 96, is X 97 with Y sample 99.
        const size_t x = i < 50 ? i : i + 1;
        ASSERT_EQ(static_cast<float>(x), points.x[i]) << i;
        ASSERT_EQ(static_cast<float>((x + 2) % 10), points.y[i]) << i;
        ASSERT_DOUBLE_EQ(x * 100000.0, points.Time(i)) << i;
    }
}

TEST_F(ScatterPoints, AGateOfZeroDropsThePoint)
{
    CPlotControl* plot = PixelPlot();
    plot->SetGatingChannel(L"Gate");
    ShowRange(rates.log.All());
    CGraphPicture picture(plot);
    CPlotMainTrace* trace = plot->GetTraceList().front().get();
    EXPECT_EQ(99, trace->GetValidPointCount());
    // Each point keeps its own sample's time (X is the sample number), on
    // both sides of the one left out.
    const PlotPointSet& points = trace->GetPoints();
    ASSERT_EQ(99u, points.Size());
    // Point 7 is sample 8, with X 8 and time 800000. Times counted from the point number instead
    // of the sample would be 100000 too small from there on.
    for (size_t i = 0; i < points.Size(); ++i) ASSERT_DOUBLE_EQ(points.x[i] * 100000.0, points.Time(i)) << i;
    const RECT r = plot->GetTileRect(0);
    const COLORREF color = plot->GetTraceColor(0, false);
    // Speed rises all the time, so no other sample has X 7 and could ink this pixel in place of
    // the dropped one.
    const POINT dropped = ExpectedPixel(r, 0, 100, 0, 10, 7, 7);
    EXPECT_NE(color, picture.At(dropped.x, dropped.y));
    const POINT kept = ExpectedPixel(r, 0, 100, 0, 10, 8, 8);
    EXPECT_EQ(color, picture.At(kept.x, kept.y));
}

// After a rebuild the points are drawn as their samples are read, a block
// at a time, and none is kept; kept when asked for, they draw the same
// pixels. Ten thousand samples span several blocks; Y has gaps, so that
// whole runs and single points both occur.
TEST_F(ScatterPoints, PointsDrawnAsReadAreThePointsKept)
{
    constexpr int kCount = 10000;
    std::vector<float> xs(kCount), ys(kCount);
    int valid = 0;
    for (int i = 0; i < kCount; ++i) {
        // 37 and 1000 have no common factor, so each run of 1000 samples visits every X from 0.0
        // to 99.9 once, in scattered order. Y stays within 0 to 9.9, so both fit the manual
        // scales.
        xs[i] = static_cast<float>(i * 37 % 1000) / 10;
        // The gaps are 4 single samples (5, 3006, 6007, 9008), the 99 samples from 4001 to 4099,
        // and the 13 multiples of 777 from 0 to 9324. None coincide, so 116 are lost and 9884
        // remain valid.
        const bool gap = i % 3001 == 5 || (i > 4000 && i < 4100) || i % 777 == 0;
        ys[i] = gap ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(i * 13 % 100) / 10;
        valid += gap ? 0 : 1;
    }
    rates.log.Add("WideX", 1000, xs, 5);
    rates.log.Add("WideY", 1000, ys, 6);
    CPlotControl* plot = PixelPlot();
    plot->SetXChannel(L"WideX");
    // With Lateral's trace gone, WideY's is the first in the list, which is the one the colour and
    // the checks below refer to.
    plot->RemoveTraceForChannel(L"Lateral");
    plot->AddTraceForChannel(L"WideY");
    ShowRange(rates.log.All());
    const COLORREF color = plot->GetTraceColor(0, false);
    for (int style : {scatter::kStylePixel, scatter::kStyleCircle}) {
        SCOPED_TRACE(style);
        plot->GetSettings().SetStyle(style);
        // The first pass ends with its points kept. Flagging the main data makes the second style
        // start from the samples again, without which KeepsPoints would not be false below.
        plot->AddUpdateFlags(tdgraph::kUpdateMainData);
        CPlotMainTrace* trace = plot->GetTraceList().front().get();
        CGraphPicture drawn(plot);
        // The order of these checks matters: asking for the count must leave the points unkept,
        // while GetPoints is what makes the trace keep them.
        EXPECT_FALSE(trace->KeepsPoints());
        EXPECT_EQ(valid, trace->GetValidPointCount());
        EXPECT_FALSE(trace->KeepsPoints()) << "counted as they were drawn";
        ASSERT_EQ(static_cast<size_t>(valid), trace->GetPoints().Size());
        EXPECT_TRUE(trace->KeepsPoints());
        // Only a redraw is asked for here, with no update flag, so the second picture is drawn
        // from the points that GetPoints has just made the trace keep.
        plot->Invalidate();
        CGraphPicture kept(plot);
        int differ = 0, inked = 0;
        for (int y = 0; y < drawn.height; ++y) {
            for (int x = 0; x < drawn.width; ++x) {
                differ += drawn.At(x, y) != kept.At(x, y) ? 1 : 0;
                inked += drawn.At(x, y) == color ? 1 : 0;
            }
        }
        EXPECT_EQ(0, differ);
        // Two blank pictures would also agree in every pixel, so a fair number of pixels in the
        // trace colour is required as well.
        EXPECT_GT(inked, 100);
    }
}

// Logged words read in place are collected from the words themselves, a
// block at a time: each point pairs the words of its sample (X two samples
// earlier, across the ends of the blocks), and afterwards both arrays still
// read their words where they lie, nothing decoded into them.
TEST_F(ScatterSheet, LoggedWordsAreCollectedWhereTheyLie)
{
    // Five seconds at 1 kHz, each word its value: X the sample number, Y
    // its remainder by 100.
    CTestLog log(5e6);
    std::vector<int16_t> distance(5000), step(5000);
    for (int i = 0; i < 5000; ++i) {
        distance[i] = static_cast<int16_t>(i);
        step[i] = static_cast<int16_t>(i % 100);
    }
    RawSampleBlock scaling;
    scaling.minimum = -30000;
    scaling.maximum = 30000;
    CTestChannel* x = log.AddLogged("Distance", 1000, distance, scaling, false);
    CTestChannel* y = log.AddLogged("Step", 1000, step, scaling, false);
    CPlotControl* plot = AddPlot();
    plot->SetXChannel(L"Distance");
    plot->AddTraceForChannel(L"Step");
    // 2000 microseconds are two samples at 1 kHz. Y samples 0 and 1 have no X, which leaves 4998
    // points: point i pairs X sample i with Y sample i + 2, and the last has X 4997 and Y 99.
    plot->GetTraceList().front()->SetYDelay(2000);
    ShowRange(log.All());
    CGraphPicture picture(plot);
    const PlotPointSet& points = plot->GetTraceList().front()->GetPoints();
    ASSERT_EQ(4998u, points.Size());
    for (size_t i = 0; i < points.Size(); ++i) {
        ASSERT_EQ(static_cast<float>(i), points.x[i]) << i;
        ASSERT_EQ(static_cast<float>((i + 2) % 100), points.y[i]) << i;
        ASSERT_DOUBLE_EQ(i * 1000.0, points.Time(i)) << i;
    }
    // This check comes after the picture and GetPoints, since either could have caused decoding. A
    // raw view that is still there shows that the array reads the logged words themselves.
    for (CTestChannel* channel : {x, y}) {
        platform::ComPtr<IDataArray> array;
        ASSERT_EQ(0, channel->GetDataArray(nullptr, &array));
        auto* logged = dynamic_cast<CFloatDataArray*>(array.Get());
        ASSERT_NE(nullptr, logged);
        EXPECT_NE(nullptr, logged->GetRawView());
    }
}

TEST_F(ScatterSheet, TrendLineTextsFollowTheFit)
{
    // No regression type is set at first: a new plot has type 0, which gives the straight line. B
    // is 2A + 1 at all three samples, hence the exact fit.
    CTestLog log(3e6);
    log.Add("A", 1, {1, 2, 3});
    log.Add("B", 1, {3, 5, 7});
    CPlotControl* plot = AddPlot();
    plot->SetXChannel(L"A");
    plot->AddTraceForChannel(L"B");
    plot->GetSettings().SetShowRegEquation(true);
    ShowRange(log.All());
    CGraphPicture picture(plot);
    CPlotMainTrace* trace = plot->GetTraceList().front().get();
    ASSERT_NE(nullptr, trace->GetRegression());
    EXPECT_STREQ(L"'B' = 2 'A' +1 [r\u00B2 = 1.0000]", trace->GetRegression()->GetEquationText().c_str());
    // An order above the polynomial's limit is taken as 6: with three points
    // nothing can be fitted.
    plot->SetRegression(scatter::kRegressionPolynomial, 9);
    // Both start at -1, a value that neither setting takes here, so what is compared must have
    // been written by GetRegression.
    int type = -1, order = -1;
    plot->GetRegression(type, order);
    EXPECT_EQ(6, order);
    CGraphPicture again(plot);
    trace = plot->GetTraceList().front().get();
    // An order of 6 has seven coefficients and needs at least as many points. The regression
    // object still exists with only three points; its text is what reports that there is no fit.
    auto* polynomial = dynamic_cast<CPlotTrace::CPolynomialRegression*>(trace->GetRegression());
    ASSERT_NE(nullptr, polynomial);
    EXPECT_EQ(6, polynomial->GetOrder());
    EXPECT_STREQ(L"no data", polynomial->GetEquationText().c_str());
    // Another type: no trend line at all.
    plot->SetRegression(7, 3);
    plot->GetRegression(type, order);
    EXPECT_EQ(7, type);
    EXPECT_EQ(3, order);
    // No picture is taken after SetRegression, so the trace must have lost its regression in that
    // call and not at the next drawing. The type and order themselves are read back as given,
    // without a limit.
    EXPECT_EQ(nullptr, plot->GetTraceList().front()->GetRegression());
}

TEST_F(ScatterSheet, TrendLineFollowsThePointsOfANewRange)
{
    // B is 2A + 1 over the first three seconds and 2A + 4 over the last three.
    CTestLog log(6e6);
    log.Add("A", 1, {1, 2, 3, 4, 5, 6});
    log.Add("B", 1, {3, 5, 7, 12, 14, 16});
    // Each range ends half a second after its last sample, so the first holds the samples at 0, 1
    // and 2 s and the second those at 3, 4 and 5 s, with none on a border in doubt.
    CRangeGroup* halves = log.Group({{0, 2.5e6}, {3e6, 5.5e6}});
    CPlotControl* plot = AddPlot();
    plot->SetXChannel(L"A");
    plot->AddTraceForChannel(L"B");
    plot->GetSettings().SetShowRegEquation(true);
    const struct {
        int half;
        const wchar_t* equation;
    } cases[] = {{0, L"'B' = 2 'A' +1 [r\u00B2 = 1.0000]"}, {1, L"'B' = 2 'A' +4 [r\u00B2 = 1.0000]"}};
    // The same plot shows both halves in turn. If the first half's points stayed in the sums, the
    // second fit would run over all six and have a slope of 48.5 / 17.5, about 2.77, instead of 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.half);
        ShowRange(halves->GetRanges()[static_cast<size_t>(c.half)]);
        CGraphPicture picture(plot);
        CPlotMainTrace* trace = plot->GetTraceList().front().get();
        ASSERT_NE(nullptr, trace->GetRegression());
        EXPECT_STREQ(c.equation, trace->GetRegression()->GetEquationText().c_str());
    }
}

TEST_F(ScatterSheet, ARegressionChangeReachesTracesDespiteAPendingRebuild)
{
    CTestLog log(5e6);
    log.Add("A", 1, {1, 2, 3, 4, 5});
    // B is the square of A, so a fit of order 2 has the coefficients 0, 0 and 1.
    log.Add("B", 1, {1, 4, 9, 16, 25});
    CPlotControl* plot = AddPlot();
    plot->SetXChannel(L"A");
    plot->AddTraceForChannel(L"B");
    // The average mode adds a second kind of trace that must get the change too. With a single Y
    // channel the average is B itself, so both traces expect the same curve.
    plot->SetPlotTileMode(scatter::kTileAverage);
    ShowRange(log.All());
    // Drawing once first means that the traces exist with their old regression when the change
    // arrives.
    CGraphPicture picture(plot);
    // The axis page's changes come first and leave a rebuild pending.
    plot->ClearGatingChannel();
    plot->SetRegression(scatter::kRegressionPolynomial, 2);
    CGraphPicture again(plot);
    for (CPlotTrace* trace : {static_cast<CPlotTrace*>(plot->GetTraceList().front().get()),
                              static_cast<CPlotTrace*>(plot->GetAverageTrace())}) {
        auto* polynomial = dynamic_cast<CPlotTrace::CPolynomialRegression*>(trace->GetRegression());
        ASSERT_NE(nullptr, polynomial);
        // Coefficients are in rising powers, so index 2 is that of x squared.
        EXPECT_NEAR(1.0, polynomial->GetCoefficients()[2], 1e-9);
    }
}

TEST_F(ScatterSheet, ANewPlotSavesItsDefaults)
{
    CPlotControl* plot = AddPlot();
    CMemBlobStream stream;
    SavePlot(plot, stream);
    // The chunk is read key by key and not through the plot's Load, so that a wrong key or value
    // is not hidden by a matching mistake in loading.
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    int value = -1;
    bool flag = false;
    tstring text;
    EXPECT_TRUE(reader->ReadInt("Version", value) && value == 2);
    // An unset gating channel leaves its key out altogether, whereas unset X and Z channels are
    // written as empty texts.
    EXPECT_FALSE(reader->ReadTString("GatingChannel", text));
    EXPECT_TRUE(reader->ReadTString("XChannel", text) && text.empty());
    EXPECT_TRUE(reader->ReadTString("ZChannel", text) && text.empty());
    for (const char* key : {"XScaleMode", "YScaleMode", "ZScaleMode"}) EXPECT_TRUE(reader->ReadInt(key, value) && value == 0);
    float end = 0;
    // While the scale modes are 0, the ends of the scales are not stored.
    for (const char* key : {"XScaleMin", "XScaleMax", "YScaleMin", "ZScaleMax"}) EXPECT_FALSE(reader->ReadFloat(key, end));
    struct Flag {
        const char* key;
        bool value;
    };
    for (const Flag& f : {Flag{"ShowGridLines", true}, Flag{"ShowGradient", false}, Flag{"ShowColorBinSamples", true},
                          Flag{"ShowLines", false}, Flag{"ShowRegEquation", false}}) {
        EXPECT_TRUE(reader->ReadBool(f.key, flag)) << f.key;
        EXPECT_EQ(f.value, flag) << f.key;
    }
    struct Int {
        const char* key;
        int value;
    };
    // These are plain numbers and not the named constants because they are what stored files
    // contain: renumbering a constant would change the meaning of saved plots, and fails here.
    for (const Int& i : {Int{"Style", 2}, Int{"Size", 1}, Int{"LinePointMode", 2}, Int{"CursorStyle", 3},
                         Int{"RegressionType", 0}, Int{"RegressionParam", 0}}) {
        EXPECT_TRUE(reader->ReadInt(i.key, value)) << i.key;
        EXPECT_EQ(i.value, value) << i.key;
    }
    int traces = 0, bands = 0;
    // Each comparison adds 0 or 1, so the walk over the children counts them by kind. A plot
    // without traces writes no trace chunk, but it does write its one band axis.
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        traces += child->GetId() == kChunkTrace;
        bands += child->GetId() == kChunkEvenWidthBandAxis;
    }
    EXPECT_EQ(0, traces);
    EXPECT_EQ(1, bands);
    reader->Release();
}

TEST_F(ScatterSheet, SettingsAndTracesSurviveSavingAndLoading)
{
    // No log is loaded in this test: the channels are names only, and they must survive without
    // data behind them.
    CPlotControl* plot = AddPlot();
    plot->SetXChannel(L"Speed");
    plot->SetZChannel(L"Throttle");
    plot->SetGatingChannel(L"Gate");
    plot->AddTraceForChannel(L"Lateral");
    plot->AddTraceForChannel(L"Brake");
    // Delay and visibility are changed on the second trace alone, so settings that are loaded into
    // the wrong trace show up.
    plot->GetTraceList()[1]->SetYDelay(-20000);
    plot->GetTraceList()[1]->SetVisible(false);
    plot->GetSettings().SetScaleMode(CPlotSettings::Axis::X, scatter::kScaleManual);
    plot->GetSettings().SetScaleMin(CPlotSettings::Axis::X, -5);
    plot->SetRegression(scatter::kRegressionPolynomial, 4);
    // Off is the telling value: a chunk without this setting loads with link zoom on, as the
    // version-one test below checks.
    plot->SetLinkZoom(false);
    CMemBlobStream stream;
    SavePlot(plot, stream);
    // Loading into a second plot ensures that the values compared come from the stream and not
    // from the plot that saved them.
    CPlotControl* copy = CreatePlot(sheet, L"Copy", RECT{0, 0, 10, 10});
    ASSERT_TRUE(LoadPlot(copy, stream));
    EXPECT_EQ(L"Speed", copy->GetXChannel());
    EXPECT_EQ(L"Throttle", copy->GetZChannel());
    EXPECT_EQ(L"Gate", copy->GetGatingChannel());
    ASSERT_EQ(2, copy->GetTraceCount());
    EXPECT_EQ(L"Brake", copy->GetTraceName(1));
    EXPECT_DOUBLE_EQ(-20000, copy->GetTraceList()[1]->GetYDelay());
    EXPECT_FALSE(copy->IsTraceVisible(1));
    EXPECT_EQ(scatter::kScaleManual, copy->GetSettings().GetScaleMode(CPlotSettings::Axis::X));
    EXPECT_FLOAT_EQ(-5, copy->GetSettings().GetScaleMin(CPlotSettings::Axis::X));
    int type = 0, order = 0;
    copy->GetRegression(type, order);
    EXPECT_EQ(1, type);
    EXPECT_EQ(4, order);
    // A saved link-zoom setting off stays off.
    EXPECT_FALSE(copy->GetLinkZoom());
}

TEST_F(ScatterSheet, AVersionOneChunkLoads)
{
    // The old layout: one "Trace" chunk with the display keys and the axes.
    CMemBlobStream stream;
    {
        // The chunk carries no version number. X, Y and Z are children of the trace chunk, and
        // loading has to spread their contents over the plot, its settings and its one trace.
        auto* writer = new CMemBlobChunkWriter("Control", stream);
        if (IChunkWriter* trace = writer->CreateChildById(kChunkTrace)) {
            trace->WriteInt("Style", 1);
            trace->WriteInt("Size", 2);
            trace->WriteBool("ShowLines", true);
            trace->WriteBool("ShowRegEquation", true);
            trace->WriteTString("GatingChannel", L"Gate");
            if (IChunkWriter* x = trace->CreateChildById(kChunkXAxis)) {
                x->WriteTString("Channel", L"Speed");
                // Mode 5 must come back as the channel scale and, on the Y axis below, mode 1 as
                // the manual one.
                x->WriteInt("ScaleMode", 5);
            }
            if (IChunkWriter* y = trace->CreateChildById(kChunkYAxis)) {
                y->WriteTString("Channel", L"Lateral");
                y->WriteInt("ScaleMode", 1);
                y->WriteFloat("ScaleMin", -2);
                y->WriteFloat("ScaleMax", 2);
                // The delay is stored with the Y axis here, but it belongs to the trace once
                // loaded.
                y->WriteDouble("Delay", 5000);
            }
            if (IChunkWriter* z = trace->CreateChildById(kChunkZAxis)) z->WriteTString("Channel", L"Throttle");
        }
        // The writer is released before the stream is rewound for reading, the same order as in
        // SavePlot.
        writer->Release();
        stream.Rewind();
    }
    CPlotControl* plot = AddPlot();
    ASSERT_TRUE(LoadPlot(plot, stream));
    EXPECT_EQ(1, plot->GetSettings().GetStyle());
    EXPECT_EQ(2, plot->GetSettings().GetSize());
    EXPECT_TRUE(plot->GetSettings().GetShowLines());
    EXPECT_TRUE(plot->GetSettings().GetShowRegEquation());
    EXPECT_EQ(L"Gate", plot->GetGatingChannel());
    EXPECT_EQ(L"Speed", plot->GetXChannel());
    EXPECT_EQ(scatter::kScaleChannel, plot->GetSettings().GetScaleMode(CPlotSettings::Axis::X));
    EXPECT_EQ(L"Throttle", plot->GetZChannel());
    ASSERT_EQ(1, plot->GetTraceCount());
    EXPECT_EQ(L"Lateral", plot->GetTraceName(0));
    EXPECT_DOUBLE_EQ(5000, plot->GetTraceList()[0]->GetYDelay());
    EXPECT_EQ(scatter::kScaleManual, plot->GetSettings().GetScaleMode(CPlotSettings::Axis::Y));
    EXPECT_FLOAT_EQ(-2, plot->GetSettings().GetScaleMin(CPlotSettings::Axis::Y));
    EXPECT_FLOAT_EQ(2, plot->GetSettings().GetScaleMax(CPlotSettings::Axis::Y));
    EXPECT_TRUE(plot->GetLinkZoom());
}

TEST_F(ScatterSheet, TheReferenceRangeGetsAnOverlayTraceOfItsOwnSamples)
{
    CTestLog log(10e6);
    std::vector<float> x(100), y(100);
    for (int j = 0; j < 100; ++j) {
        x[j] = static_cast<float>(j);
        // Y is 0 to 9 in the first lap and 100 to 109 in the second, so a value tells which lap it
        // was read from.
        y[j] = static_cast<float>(j < 50 ? j % 10 : 100 + j % 10);
    }
    log.Add("X", 10, x);
    log.Add("Y", 10, y);
    // A sample lying exactly on the end of a range counts: the first lap ends at sample 49 and the
    // second starts at sample 50, which gives 50 points each.
    CRange* first = log.Lap(0, 4.9e6, L"First");
    CRange* second = log.Lap(5e6, 9.9e6, L"Second");
    CPlotControl* plot = AddPlot();
    plot->SetXChannel(L"X");
    plot->AddTraceForChannel(L"Y");
    plot->GetSettings().SetScaleMode(CPlotSettings::Axis::Y, scatter::kScaleData);
    // The reference is set before ShowRange, which hands the data to the plot, so the main range
    // and the reference arrive together.
    data->SetReference({second});
    ShowRange(first);
    CGraphPicture picture(plot);
    CPlotMainTrace* trace = plot->GetTraceList().front().get();
    ASSERT_TRUE(plot->ShowsOverlays());
    ASSERT_EQ(1, trace->GetOverlayCount());
    CPlotOverlayTrace* overlay = trace->FindOverlay(second);
    ASSERT_NE(nullptr, overlay);
    EXPECT_EQ(1, overlay->GetOverlayIndex());
    // Each range's own samples: 50 of the first lap, 50 of the second.
    EXPECT_EQ(50, trace->GetValidPointCount());
    EXPECT_EQ(50, overlay->GetValidPointCount());
    EXPECT_FLOAT_EQ(50, overlay->GetPoints().x.front());
    EXPECT_FLOAT_EQ(100, overlay->GetPoints().y.front());
    // The Y scale covers the reference's values as well.
    float low = 0, high = 0;
    plot->GetVertTicks()->GetRange(low, high);
    EXPECT_FLOAT_EQ(0, low);
    // The highest value of the reference lap is 100 + 9. A scale taken from the main range alone
    // would end at 9.
    EXPECT_FLOAT_EQ(109, high);
}

TEST_F(ScatterSheet, TheAverageTracePairsXWithTheMeanOfTheYChannelsEachAtItsDelay)
{
    CTestLog log(2e6);
    std::vector<float> x(20), y1(20), y2(10);
    for (int j = 0; j < 20; ++j) {
        x[j] = static_cast<float>(j);
        y1[j] = static_cast<float>(10 * j);
    }
    for (int j = 0; j < 10; ++j) y2[j] = static_cast<float>(1000 + j);   // the first second only
    log.Add("X", 10, x);
    log.Add("Y1", 10, y1);
    log.Add("Y2", 10, y2);
    CPlotControl* plot = AddPlot();
    plot->SetXChannel(L"X");
    plot->AddTraceForChannel(L"Y1");
    plot->AddTraceForChannel(L"Y2");
    // Only Y2 is delayed, by one sample at 10 Hz, so that a delay applied to both channels or to
    // neither gives other means.
    plot->GetTraceList()[1]->SetYDelay(100000);   // Y2 read a sample later
    plot->SetPlotTileMode(scatter::kTileAverage);
    ShowRange(log.All());
    CGraphPicture picture(plot);
    CPlotAvMainTrace* average = plot->GetAverageTrace();
    ASSERT_NE(nullptr, average);
    const PlotPointSet& points = average->GetPoints();
    // There is a point for each of the 20 X samples, including those where only one of the two Y
    // channels has a value.
    ASSERT_EQ(20u, points.Size());
    // At sample 3: (Y1(0.3 s) + Y2(0.4 s)) / 2; from 0.9 s Y2 has no value.
    EXPECT_FLOAT_EQ(3, points.x[3]);
    // The mean is 517. At sample 12, Y2 would be read at 1.3 s, past its last sample, so the mean
    // there is Y1 alone: 120, not half of it.
    EXPECT_FLOAT_EQ((30 + 1004) / 2.0f, points.y[3]);
    EXPECT_FLOAT_EQ(120, points.y[12]);
    float value = 0;
    // The value read at a time, here 0.3 s, must agree with the collected point of sample 3.
    ASSERT_TRUE(average->GetYValue(300000, value));
    EXPECT_FLOAT_EQ((30 + 1004) / 2.0f, value);
    EXPECT_EQ(L"Average(Y1, Y2)", plot->GetAverageKeyText());
    auto* line = dynamic_cast<CPlotTrace::CLinearRegression*>(average->GetRegression());
    ASSERT_NE(nullptr, line);
    // Position 0 means that the text starts with this. The equation uses the short name, while the
    // key text above lists the channels.
    EXPECT_EQ(0u, line->GetEquationText().find(L"'Average' = "));
}

TEST_F(ScatterPoints, PrintingDrawsEachPointAtItsPixelInThePrintColour)
{
    CPlotControl* plot = PixelPlot();
    plot->SetGatingChannel(L"Gate");
    ShowRange(rates.log.All());
    // The screen picture is taken before the print colour changes, so it can show that the two
    // colours are kept apart.
    const CGraphPicture screen(plot);
    // The Y channel's scheme entry prints in a colour of its own.
    CChannelDescriptor* descriptor = plot->GetTraceList().front()->GetYData()->GetDescriptor();
    ASSERT_NE(nullptr, descriptor);
    CColorScheme* channels = plot->GetSession()->GetIndexedColorScheme(0);
    ASSERT_NE(nullptr, channels);
    CColorSchemeEntry* entry = channels->GetEntry(descriptor->GetDisplayColorIndex());
    ASSERT_NE(nullptr, entry);
    // The entry is altered in place, so a copy keeps its old print colour. It is put back directly
    // after printing and before the next ASSERT, as a failed ASSERT leaves the test at once and
    // would skip the restoring.
    const std::unique_ptr<CColorSchemeEntry> saved(entry->Clone());
    constexpr COLORREF kInk = RGB(10, 20, 30);
    entry->SetPrintRGB(kInk);
    const CGraphPicture printed(plot, true);
    entry->CopyPrintColorFrom(*saved);
    const RECT r = plot->GetTileRect(0);
    const COLORREF onScreen = plot->GetTraceColor(0, false);
    // If the two colours were equal, the checks below could not tell a print from a screen
    // drawing.
    ASSERT_NE(kInk, onScreen);
    for (int j : {0, 1, 42, 99}) {
        SCOPED_TRACE(j);
        const POINT at = ExpectedPixel(r, 0, 100, 0, 10, static_cast<float>(j), static_cast<float>(j % 10));
        EXPECT_EQ(onScreen, screen.At(at.x, at.y));
        EXPECT_EQ(kInk, printed.At(at.x, at.y));
    }
    // Sample 7 is gated out: no ink there.
    const POINT gated = ExpectedPixel(r, 0, 100, 0, 10, 7, 7);
    EXPECT_NE(kInk, printed.At(gated.x, gated.y));
    // Printing must end with the picture: a plot left in that state would go on taking itself to
    // be printing.
    EXPECT_FALSE(plot->IsPrinting());
}

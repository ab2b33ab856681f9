// The scatter plot under real input: a click closeBy a point moves the
// worksheet's cursor to that point's time, farther away nothing moves;
// colour-band legend clicks and Alt+digit toggle bands; S and Y cycle the
// point/line mode and the cursor style; a cursor moved by another display
// shows at the next paint.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "ScatterFixture.h"
#include "WindowPicture.h"
#include "display/bands/BandAxisLegend.h"
#include "display/bands/ManagedBandAxis.h"
#include "display/bands/ColorBand.h"

namespace {

// Ten seconds at 10 Hz: "Speed" rising by 1 a sample, "Lateral" running
// 0..9, "Throttle" 0..99 over the log.
struct InputLog {
    CTestLog log{10e6};
    InputLog()
    {
        std::vector<float> speed(100), lateral(100), throttle(100);
        for (int j = 0; j < 100; ++j) {
            speed[j] = static_cast<float>(j);
            lateral[j] = static_cast<float>(j % 10);
            throttle[j] = static_cast<float>(j);
        }
        log.Add("Speed", 10, speed, 1);
        log.Add("Lateral", 10, lateral, 2);
        log.Add("Throttle", 10, throttle, 3);
    }
};

class PlotInput : public ScatterSheet {
protected:
    CPlotControl* ShownPlot()
    {
        CPlotControl* plot = AddPlot();
        plot->SetXChannel(L"Speed");
        plot->AddTraceForChannel(L"Lateral");
        SetManualScales(plot, 0, 100, 0, 10);
        ShowRange(input.log.All());
        CGraphPicture picture(plot);
        return plot;
    }
    double CursorTime()
    {
        double time = -1;
        data->SharedCursor()->GetAbsoluteTime(time);
        return time;
    }
    // The smallest squared pixel distance from a client point to a sample.
    static int NearestSquared(const RECT& plot, POINT at)
    {
        int best = INT_MAX;
        for (int j = 0; j < 100; ++j) {
            const POINT p = ExpectedPixel(plot, 0, 100, 0, 10, static_cast<float>(j), static_cast<float>(j % 10));
            best = std::min(best, static_cast<int>((p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y)));
        }
        return best;
    }
    InputLog input;
};

} // namespace

TEST_F(PlotInput, AClickWithin22PixelsMovesTheCursorToThePoint)
{
    CPlotControl* plot = ShownPlot();
    const RECT r = plot->GetTileRect(0);
    const POINT point = ExpectedPixel(r, 0, 100, 0, 10, 42, 2);
    const POINT closeBy{point.x + 3, point.y - 15};
    ASSERT_LT(NearestSquared(r, closeBy), 500);
    ClickAt(plot->GetWindow(), closeBy);
    EXPECT_TRUE(::PumpUntil([&] { return CursorTime() == 4.2e6; })) << CursorTime();
    // Farther than 22 pixels from every point: the cursor stays.
    const POINT farAway = ExpectedPixel(r, 0, 100, 0, 10, 1, 9.5f);
    ASSERT_GE(NearestSquared(r, farAway), 500);
    ClickAt(plot->GetWindow(), farAway);
    ::PumpUntilQuiet(50, 500);
    EXPECT_DOUBLE_EQ(4.2e6, CursorTime());
}

TEST_F(PlotInput, WithoutACursorStyleAClickMovesNothing)
{
    CPlotControl* plot = ShownPlot();
    plot->SetCursorStyle(scatter::kCursorNone);
    const POINT point = ExpectedPixel(plot->GetTileRect(0), 0, 100, 0, 10, 42, 2);
    ClickAt(plot->GetWindow(), point);
    ::PumpUntilQuiet(50, 500);
    EXPECT_DOUBLE_EQ(0, CursorTime());
}

TEST_F(PlotInput, KeysCycleTheModes)
{
    CPlotControl* plot = ShownPlot();
    plot->SetFocus();
    PressKeys({'S'});
    EXPECT_TRUE(PumpKeysUntil([&] { return plot->GetSettings().GetLinePointMode() == scatter::kTrendLineOnly; }));
    PressKeys({'S'});
    EXPECT_TRUE(PumpKeysUntil([&] { return plot->GetSettings().GetLinePointMode() == scatter::kPointsOnly; }));
    PressKeys({'Y'});
    EXPECT_TRUE(PumpKeysUntil([&] { return plot->GetCursorStyle() == scatter::kCursorNone; }));
    PressKeys({'Y'});
    EXPECT_TRUE(PumpKeysUntil([&] { return plot->GetCursorStyle() == scatter::kCursorCrossHairs; }));
}

TEST_F(PlotInput, AltDigitsAndLegendClicksToggleBands)
{
    CPlotControl* plot = AddPlot();
    plot->SetXChannel(L"Speed");
    plot->AddTraceForChannel(L"Lateral");
    plot->SetZChannel(L"Throttle");
    plot->GetSettings().SetShowGradient(true);
    ShowRange(input.log.All());
    CGraphPicture picture(plot);
    CEvenWidthBandAxis* bands = plot->GetBandAxis();
    ASSERT_GE(bands->GetBandCount(), 10);
    plot->SetFocus();
    PressKeys({VK_MENU, '5'});
    EXPECT_TRUE(PumpKeysUntil([&] { return !bands->GetBand(5)->GetVisible(); }));
    PressKeys({VK_MENU, '5'});
    EXPECT_TRUE(PumpKeysUntil([&] { return bands->GetBand(5)->GetVisible(); }));
    // The legend's box of band 2, with the sample counts shown above it.
    CBandAxisLegend* legend = plot->GetTraceList().front()->GetColorLegend();
    const RECT& box = legend->Rect();
    const int rows = bands->GetBandCount();
    const POINT check{box.left + legend->GetLabelWidth() + 10,
                      box.top + 15 + (rows - 1 - 2) * CBandAxisLegend::kRowHeight + 8};
    const double cursor = CursorTime();
    ClickAt(plot->GetWindow(), check);
    EXPECT_TRUE(::PumpUntil([&] { return !bands->GetBand(2)->GetVisible(); }));
    EXPECT_DOUBLE_EQ(cursor, CursorTime());
}

// A move of the shared cursor only marks the plot for painting: nothing is
// drawn or rebuilt until WM_PAINT, which rebuilds what is pending and shows
// the cross at the point of the cursor's time.
TEST_F(PlotInput, ACursorMoveShowsAtThePaint)
{
    CPlotControl* plot = ShownPlot();
    HWND window = plot->GetWindow();
    ::UpdateWindow(window);
    // Pending: Y one sample later, so each point pairs Y sample j with X
    // sample j - 1.
    plot->GetTraceList().front()->SetYDelay(100000);
    ::ValidateRect(window, nullptr);
    data->SharedCursor()->SetTime(4.2e6);
    data->cursor.SetValue(nullptr, data->SharedCursor());
    EXPECT_TRUE(::GetUpdateRect(window, nullptr, FALSE));
    EXPECT_EQ(100, plot->GetTraceList().front()->GetValidPointCount());
    ::UpdateWindow(window);
    EXPECT_FALSE(::GetUpdateRect(window, nullptr, FALSE));
    EXPECT_EQ(99, plot->GetTraceList().front()->GetValidPointCount());
    // The cross (arms 6 pixels long, 3 wide, in the trace's colour) at X
    // sample 42 and Y sample 43, clear of every other point.
    const WindowPicture picture = WindowPicture::OfClient(window);
    ASSERT_FALSE(picture.pixels.empty());
    const POINT at = ExpectedPixel(plot->GetTileRect(0), 0, 100, 0, 10, 42, 3);
    const COLORREF color = plot->GetTraceColor(0, false);
    for (POINT arm : {POINT{at.x + 4, at.y}, POINT{at.x - 4, at.y}, POINT{at.x, at.y + 4}, POINT{at.x, at.y - 4}})
        EXPECT_EQ(color, picture.At(arm.x, arm.y)) << arm.x << "," << arm.y;
}

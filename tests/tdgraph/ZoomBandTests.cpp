// The time/distance graph's zoom band by real input: the zoom tool's drag
// zooms both axes and hands back to the cursor tool; the cursor tool's band,
// opened by a double click, zooms the time axis at the next click; Esc ends
// a band unzoomed; a band waits in no loop of its own.
#include <gtest/gtest.h>

#include <cmath>

#include "GraphFixture.h"
#include "RealInput.h"
#include "tdgraph/axes/VerticalAxis.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"

namespace {

constexpr double kLogEnd = 10e6;

// The value an axis shows at a pixel from its origin, worked out by hand.
double TimeAt(CXYRangeAxis* axis, int x)
{
    const RECT& r = axis->GetRect();
    return axis->GetViewMin() + (x - r.left) * axis->GetViewSpan() / PixelsOf(r);
}
double ValueAt(CXYVerticalAxis* axis, int y)
{
    const RECT& r = axis->GetRect();
    return axis->GetViewMin() + (r.bottom - y) * axis->GetViewSpan() / (r.bottom - r.top - 1);
}

void MoveMouseTo(HWND window, POINT client)
{
    ::ClientToScreen(window, &client);
    SendMouse(client);
}

class ZoomBand : public GraphSheet {
protected:
    CXYControl* ShowRamp()
    {
        std::vector<float> ramp(1000);
        for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i % 100);
        log.Add("Ramp", 100, ramp);
        CXYControl* graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
        if (!graph) return nullptr;
        graph->AddGraph()->AddChannel(CQualifiedName("Ramp"));
        graph->SetShowDataLegend(false);
        ShowMain(graph, {log.All()});
        graph->SetFocus();
        return graph;
    }
    CTestLog log{kLogEnd};
};

} // namespace

TEST_F(ZoomBand, TheZoomToolsDragZoomsBothAxesAndHandsBackToTheCursorTool)
{
    CXYControl* graph = ShowRamp();
    ASSERT_NE(nullptr, graph);
    CVxlAction* zoomWindow = graph->GetActions()->FindAction(tdgraph::kCmdZoomWindow);
    ASSERT_TRUE(zoomWindow->IsEnabled());
    ASSERT_TRUE(zoomWindow->Execute());
    EXPECT_EQ(graph->GetTool(tdgraph::kZoomTool), graph->GetCurrentTool());
    EXPECT_TRUE(zoomWindow->IsChecked());
    CXYGraph* pane = graph->GetActiveGraph();
    CXYRangeAxis* axis = graph->GetRangeAxis();
    CXYVerticalAxis* values = pane->GetVerticalAxis();
    const RECT plot = pane->GetPlotRect();
    const POINT from{plot.left + 100, plot.top + 30}, to{plot.left + 400, plot.bottom - 60};
    const double t0 = TimeAt(axis, from.x), t1 = TimeAt(axis, to.x);
    const double v0 = ValueAt(values, to.y), v1 = ValueAt(values, from.y);
    const double pixelTime = axis->GetViewSpan() / PixelsOf(axis->GetRect());
    const double pixelValue = values->GetViewSpan() / (values->GetRect().bottom - values->GetRect().top - 1);
    Drag(graph->GetWindow(), from, to).join();
    ASSERT_TRUE(PumpUntil([&] { return graph->GetCurrentTool() == graph->GetTool(tdgraph::kCursorTool); }));
    Pump();
    EXPECT_NEAR(t0, axis->GetViewMin(), pixelTime * 1.5);
    EXPECT_NEAR(t1, axis->GetViewMax(), pixelTime * 1.5);
    EXPECT_NEAR(v0, values->GetViewMin(), pixelValue * 1.5);
    EXPECT_NEAR(v1, values->GetViewMax(), pixelValue * 1.5);
    EXPECT_FALSE(zoomWindow->IsChecked());
    EXPECT_FALSE(graph->GetZoomBand().IsActive());
}

TEST_F(ZoomBand, ADoubleClickOpensABandThatTheNextClickZoomsToAndEscEnds)
{
    CXYControl* graph = ShowRamp();
    ASSERT_NE(nullptr, graph);
    HWND window = graph->GetWindow();
    CXYGraph* pane = graph->GetActiveGraph();
    CXYRangeAxis* axis = graph->GetRangeAxis();
    CXYVerticalAxis* values = pane->GetVerticalAxis();
    const RECT plot = pane->GetPlotRect();
    const double valueMin = values->GetViewMin(), valueMax = values->GetViewMax();
    const POINT from{plot.left + 200, (plot.top + plot.bottom) / 2}, to{plot.left + 500, plot.top + 10};
    const double pixelTime = axis->GetViewSpan() / PixelsOf(axis->GetRect());

    // Esc ends the band and leaves the view.
    DoubleClickAt(window, from);
    ASSERT_TRUE(PumpUntil([&] { return graph->GetZoomBand().IsActive(); }));
    MoveMouseTo(window, to);
    PressKeys({VK_ESCAPE});
    ASSERT_TRUE(PumpKeysUntil([&] { return !graph->GetZoomBand().IsActive(); }));
    EXPECT_DOUBLE_EQ(0, axis->GetViewMin());
    EXPECT_DOUBLE_EQ(kLogEnd, axis->GetViewMax());

    // Across the plot's height whatever the pointer's height; the next click
    // zooms the time axis only.
    const double t0 = TimeAt(axis, from.x), t1 = TimeAt(axis, to.x);
    DoubleClickAt(window, from);
    ASSERT_TRUE(PumpUntil([&] { return graph->GetZoomBand().IsActive(); }));
    MoveMouseTo(window, to);
    ASSERT_TRUE(PumpUntil([&] { return graph->GetZoomBand().GetRect().right > to.x - 2; }));
    EXPECT_EQ(plot.top, graph->GetZoomBand().GetRect().top);
    EXPECT_EQ(plot.bottom, graph->GetZoomBand().GetRect().bottom);
    ClickAt(window, to);
    ASSERT_TRUE(PumpUntil([&] { return !graph->GetZoomBand().IsActive(); }));
    Pump();
    EXPECT_NEAR(t0, axis->GetViewMin(), pixelTime * 1.5);
    EXPECT_NEAR(t1, axis->GetViewMax(), pixelTime * 1.5);
    EXPECT_DOUBLE_EQ(valueMin, values->GetViewMin());
    EXPECT_DOUBLE_EQ(valueMax, values->GetViewMax());
}

TEST_F(ZoomBand, ABandLeavesQuitRequestsAloneAndEndsWithTheGraph)
{
    CXYControl* graph = ShowRamp();
    ASSERT_NE(nullptr, graph);
    HWND window = graph->GetWindow();
    const RECT plot = graph->GetActiveGraph()->GetPlotRect();
    const LPARAM at = MAKELPARAM(plot.left + 100, (plot.top + plot.bottom) / 2);
    ::SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    ASSERT_TRUE(graph->GetZoomBand().IsActive());
    EXPECT_EQ(window, ::GetCapture());
    ::PostQuitMessage(9);
    ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(plot.left + 160, plot.top + 5));
    EXPECT_EQ(plot.left + 161, graph->GetZoomBand().GetRect().right);
    MSG quit{};
    ASSERT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(9, static_cast<int>(quit.wParam));
    ::PostMessageW(window, WM_MOUSEMOVE, 0, at);
    ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    EXPECT_TRUE(sheet->RemoveControl(graph));
    EXPECT_NE(window, ::GetCapture());
    Pump();
}

// Zooming the values in keeps the active trace's value at the cursor where
// it is; with no value there the view stays as it was.
TEST_F(ZoomBand, AVerticalZoomInWithoutAValueAtTheCursorLeavesTheView)
{
    std::vector<float> gaps(1000, 50.0f);
    for (int i = 0; i < 100; ++i) gaps[i] = NAN;   // nothing in the first second
    log.Add("Gaps", 100, gaps);
    CXYControl* graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
    ASSERT_NE(nullptr, graph);
    graph->AddGraph()->AddChannel(CQualifiedName("Gaps"));
    ShowMain(graph, {log.All()});
    CXYVerticalAxis* values = graph->GetActiveGraph()->GetVerticalAxis();
    const double min = values->GetViewMin(), max = values->GetViewMax();
    CVxlAction* zoomIn = graph->GetActions()->FindAction(tdgraph::kCmdVerticalZoomIn);
    ASSERT_TRUE(zoomIn->IsEnabled());
    ASSERT_TRUE(zoomIn->Execute());   // the cursor stands at 0 s
    EXPECT_DOUBLE_EQ(min, values->GetViewMin());
    EXPECT_DOUBLE_EQ(max, values->GetViewMax());
    // At 5 s there is a value: the span shrinks by the zoom step around it.
    graph->GetRangeAxis()->SetMarkerValue(5e6, graph->GetCursor()->GetMarker());
    graph->GetCursor()->MarkPixelStale();
    CGraphPicture picture(graph);
    ASSERT_TRUE(zoomIn->Execute());
    EXPECT_NEAR((max - min) * 0.75, values->GetViewSpan(), (max - min) * 1e-6);
}

// The data-axis strip in a real window, connected to a worksheet's data
// component: the laps of the Main range's group on one time line, the zoom
// box dragged by real mouse input, double clicks, and a clean disconnect.
#include <gtest/gtest.h>

#include "../tdgraph/GraphFixture.h"
#include "Installation.h"
#include "WindowPicture.h"
#include "histogram/axis/DataAxis.h"

namespace {

class Strip : public GraphSheet {
protected:
    void SetUp() override
    {
        GraphSheet::SetUp();
        laps = log.Group({{0, 10e6}, {10e6, 20e6}, {20e6, 30e6}});
        zoom = log.Lap(12e6, 15e6, L"Zoom");
        data->SetMain({laps->GetRanges()[1]});
        data->zoom.SetValue(nullptr, zoom);
        strip = std::make_unique<CDataAxis>(&tree.session);
        strip->SetParentHwnd(host);
        ASSERT_NE(nullptr, strip->Create());
        // 64 pixels of name, 600 of data, a pixel of frame each side.
        ::SetWindowPos(strip->GetHwnd(), HWND_TOP, 10, 10, 666, CDataAxis::kHeight, SWP_SHOWWINDOW);
        strip->Connect(data);
        Paint();
    }
    void TearDown() override
    {
        strip.reset();
        GraphSheet::TearDown();
    }
    void Paint()
    {
        ::InvalidateRect(strip->GetHwnd(), nullptr, FALSE);
        ::UpdateWindow(strip->GetHwnd());
    }
    double ZoomEnd()
    {
        return zoom->GetEndTime();
    }
    CTestLog log{30e6};
    CRangeGroup* laps = nullptr;
    CRange* zoom = nullptr;
    std::unique_ptr<CDataAxis> strip;
};

} // namespace

TEST_F(Strip, ConnectingTakesThePortsValues)
{
    EXPECT_EQ(L"Data", strip->GetLabel());
    EXPECT_EQ(laps->GetRanges()[1], strip->GetMainRange());
    EXPECT_EQ(zoom, strip->GetZoomRange());
    EXPECT_DOUBLE_EQ(30e6, strip->GetExtent());
    // The zoom box covers 12 .. 15 s of 30 s over 600 pixels.
    const RECT& box = strip->GetZoomBox();
    const RECT& area = strip->GetDataArea();
    EXPECT_EQ(area.left + 240, box.left);
    EXPECT_EQ(area.left + 300, box.right);
    EXPECT_EQ(3, strip->HitTestZoom(POINT{box.left + 30, 5}));
    EXPECT_EQ(1, strip->HitTestZoom(POINT{box.left, 5}));
    EXPECT_EQ(2, strip->HitTestZoom(POINT{box.right + 2, 5}));
    EXPECT_EQ(0, strip->HitTestZoom(POINT{box.right + 10, 5}));
}

TEST_F(Strip, DraggingTheRightEdgeMovesTheZoomEnd)
{
    const RECT box = strip->GetZoomBox();
    POINT screen{box.right, 5};
    ::ClientToScreen(strip->GetHwnd(), &screen);
    ASSERT_EQ(strip->GetHwnd(), ::WindowFromPoint(screen));
    const POINT from{box.right, 5}, to{box.right + 60, 5};
    std::thread user = Drag(strip->GetHwnd(), from, to);
    PumpUntil([&] { return ZoomEnd() > 15e6 + 2.9e6; });
    user.join();
    Pump();
    // 60 pixels of 600 over 30 s: 3 s further.
    EXPECT_NEAR(18e6, ZoomEnd(), 30e6 / 600);
    CRange* held = nullptr;
    ASSERT_TRUE(data->zoom.GetValue(&held));
    EXPECT_EQ(zoom, held);
}

TEST_F(Strip, DraggingTheBoxKeepsItsDurationAndStopsAtTheStart)
{
    const RECT box = strip->GetZoomBox();
    const POINT from{(box.left + box.right) / 2, 5}, to{strip->GetDataArea().left - 100, 5};
    std::thread user = Drag(strip->GetHwnd(), from, to);
    PumpUntil([&] { return zoom->GetStartTime() == 0; });
    user.join();
    Pump();
    EXPECT_DOUBLE_EQ(0.0, zoom->GetStartTime());
    EXPECT_NEAR(3e6, zoom->GetDuration(), 1);
}

TEST_F(Strip, ADoubleClickTheMainPortIgnoresLeavesTheZoom)
{
    const RECT& area = strip->GetDataArea();
    DoubleClickAt(strip->GetHwnd(), POINT{area.left + 500, 5}); // the third lap
    Pump();
    ::Sleep(100);
    Pump();
    EXPECT_DOUBLE_EQ(12e6, zoom->GetStartTime());
    EXPECT_DOUBLE_EQ(15e6, ZoomEnd());
}

TEST_F(Strip, DisconnectingForgetsTheValues)
{
    strip->Disconnect();
    EXPECT_EQ(nullptr, strip->GetMainRange());
    EXPECT_EQ(nullptr, strip->GetZoomRange());
    EXPECT_EQ(nullptr, strip->GetCursorMarker());
    EXPECT_TRUE(strip->GetLabel().empty());
    Paint();
    EXPECT_EQ(0, strip->HitTestZoom(POINT{300, 5}));
    // Values set on the ports later do not reach it any more.
    data->SetMain({laps->GetRanges()[0]});
    EXPECT_EQ(nullptr, strip->GetMainRange());
}

TEST_F(Strip, ADoubleClickOnALapTheMainPortTakesZoomsToAllOfIt)
{
    data->main.m_select = [this](int, void* range) { data->SetMain({static_cast<CRange*>(range)}); };
    const RECT& area = strip->GetDataArea();
    CRange* third = laps->GetRanges()[2];
    DoubleClickAt(strip->GetHwnd(), POINT{area.left + 500, 5});
    PumpUntil([&] { return strip->GetMainRange() == third; });
    EXPECT_EQ(third, strip->GetMainRange());
    // Relative to the zoom markers' parent: 0 to the lap's duration.
    EXPECT_NEAR(10e6, zoom->GetDuration(), 1);
    data->main.m_select = nullptr;
}

TEST_F(Strip, Capture)
{
    // The screen is read: nothing another test left may cover the strip.
    HWND top = ::GetAncestor(strip->GetHwnd(), GA_ROOT);
    ::SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Paint();
    const WindowPicture picture(strip->GetHwnd());
    ::SetWindowPos(top, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_FALSE(picture.pixels.empty());
    POINT origin{0, 0};
    ::ClientToScreen(strip->GetHwnd(), &origin);
    RECT window{};
    ::GetWindowRect(strip->GetHwnd(), &window);
    auto at = [&](int x, int y) {
        return picture.pixels[(y + origin.y - window.top) * picture.width + x + origin.x - window.left];
    };
    // The zoom box stands out from the laps beside it.
    const RECT& box = strip->GetZoomBox();
    const int y = (box.top + box.bottom) / 2;
    EXPECT_NE(at((box.left + box.right) / 2, y), at(strip->GetDataArea().left + 100, y));
    EXPECT_GT(picture.CountColours(), 3u);
    EXPECT_TRUE(picture.Save(TestProgramFolder() + L"\\data-axis-strip.bmp"));
}

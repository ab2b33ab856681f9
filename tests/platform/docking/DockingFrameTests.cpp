// The docking frame and its windows for real: windows docked on each edge,
// splitters dragged with the mouse, floating, hiding and closing.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "RealInput.h"
#include "TestHost.h"
#include "platform/docking/DockingFrame.h"
#include "platform/docking/DockingWindow.h"

using namespace platform::docking;

namespace {

class TestFrame : public DockingFrameImpl<TestFrame> {
public:
    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"PlatformTests.DockingFrame";
        return info;
    }
};

class TestPane : public DockingWindowImpl<TestPane> {
public:
    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"PlatformTests.DockingWindow";
        return info;
    }
    ~TestPane()
    {
        if (m_hWnd) ::DestroyWindow(m_hWnd);
    }

    int shown = 0, hidden = 0, dockChanges = 0, pins = 0, autoHideDocked = 0;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (message == kMsgAutoHideDocked) ++autoHideDocked;
        return DockingWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
    }

protected:
    void OnShown() override { ++shown; }
    void OnHidden() override { ++hidden; }
    void OnDockedStateChanged(bool) override { ++dockChanges; }
    void OnPinClicked() override
    {
        ++pins;
        DockingWindowCore::OnPinClicked();
    }
};

// Counts the paints a window receives.
LRESULT CALLBACK CountPaints(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR counter)
{
    if (message == WM_PAINT) ++*reinterpret_cast<int*>(counter);
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

// Real mouse input at screen points, delivered.
void MouseTo(POINT screen, DWORD flags = 0)
{
    SendMouse(screen, flags);
    PumpUntilQuiet();
}

// A left click at a screen point, the mouse moved there first.
void ClickAt(POINT screen)
{
    MouseTo(screen);
    MouseTo(screen, MOUSEEVENTF_LEFTDOWN);
    MouseTo(screen, MOUSEEVENTF_LEFTUP);
}

struct DockingFixture {
    TestFrame frame;
    HWND client = nullptr;
    TestPane panes[4];

    DockingFixture()
    {
        RECT place{40, 40, 40 + 700, 40 + 520};
        frame.Create(nullptr, &place, L"Docking", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE);
        client = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame.m_hWnd, nullptr,
                                   nullptr, nullptr);
        frame.SetClientWindow(client);
        for (TestPane& pane : panes) {
            RECT floating{100, 100, 320, 260};
            pane.Create(frame.m_hWnd, &floating, L"Pane");
            pane.SetFrame(&frame);
            pane.SetFloatingRect(floating);
        }
        ::SetForegroundWindow(frame.m_hWnd);
        PumpMessages();
    }
    ~DockingFixture()
    {
        for (TestPane& pane : panes)
            if (pane.m_hWnd) ::DestroyWindow(pane.m_hWnd);
        ::DestroyWindow(frame.m_hWnd);
    }

    // A window's rectangle in the frame's client coordinates.
    RECT InFrame(HWND hwnd)
    {
        RECT rect{};
        ::GetWindowRect(hwnd, &rect);
        ::MapWindowPoints(nullptr, frame.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    RECT FrameClient()
    {
        RECT rect{};
        ::GetClientRect(frame.m_hWnd, &rect);
        return rect;
    }
    POINT ToScreen(POINT point)
    {
        ::ClientToScreen(frame.m_hWnd, &point);
        return point;
    }
    void ResizeClient(int cx, int cy)
    {
        RECT rect{0, 0, cx, cy};
        ::AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
        ::SetWindowPos(frame.m_hWnd, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpMessages();
    }
};

void ExpectRect(const RECT& actual, const RECT& expected, const char* what)
{
    EXPECT_EQ(actual.left, expected.left) << what;
    EXPECT_EQ(actual.top, expected.top) << what;
    EXPECT_EQ(actual.right, expected.right) << what;
    EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

} // namespace

TEST(DockingFrame, WindowsOnEachEdgeKeepTheirSizesAsTheFrameResizes)
{
    DockingFixture f;
    ASSERT_TRUE(f.frame.m_hWnd);
    ASSERT_TRUE(f.panes[0].Dock(kEdgeLeft, 0, 0.5f, 180, 100));
    ASSERT_TRUE(f.panes[1].Dock(kEdgeTop, 0, 0.5f, 100, 60));
    ASSERT_TRUE(f.panes[2].Dock(kEdgeRight, 0, 0.5f, 150, 100));
    ASSERT_TRUE(f.panes[3].Dock(kEdgeBottom, 0, 0.5f, 100, 90));
    for (TestPane& pane : f.panes) {
        EXPECT_TRUE(pane.IsDocked());
        EXPECT_EQ(::GetParent(pane.m_hWnd), f.frame.m_hWnd);
        EXPECT_TRUE(::GetWindowLongW(pane.m_hWnd, GWL_STYLE) & WS_CHILD);
        pane.Show();
    }
    for (const SIZE size : {SIZE{640, 480}, SIZE{900, 700}, SIZE{500, 400}}) {
        f.ResizeClient(size.cx, size.cy);
        const RECT c = f.FrameClient();
        ASSERT_EQ(c.right, size.cx);
        ASSERT_EQ(c.bottom, size.cy);
        // Top and bottom span the width; left and right fill between their
        // splitters; the client view takes the rest.
        ExpectRect(f.InFrame(f.panes[1].m_hWnd), RECT{0, 0, c.right, 60}, "top");
        ExpectRect(f.InFrame(f.panes[3].m_hWnd), RECT{0, c.bottom - 90, c.right, c.bottom}, "bottom");
        ExpectRect(f.InFrame(f.panes[0].m_hWnd), RECT{0, 65, 180, c.bottom - 95}, "left");
        ExpectRect(f.InFrame(f.panes[2].m_hWnd), RECT{c.right - 150, 65, c.right, c.bottom - 95}, "right");
        ExpectRect(f.InFrame(f.client), RECT{185, 65, c.right - 155, c.bottom - 95}, "client view");
    }
    // The docked window's own caption sits above its client area.
    RECT window{}, client{};
    ::GetWindowRect(f.panes[0].m_hWnd, &window);
    ::GetClientRect(f.panes[0].m_hWnd, &client);
    EXPECT_EQ(client.bottom, window.bottom - window.top - DockingWindowCore::kCaptionHeight);

    DockPosition position;
    ASSERT_TRUE(f.panes[2].GetDockPosition(position));
    EXPECT_EQ(position.edge, kEdgeRight);
    EXPECT_EQ(position.row, 0);
    EXPECT_EQ(position.width, 150);
    EXPECT_FLOAT_EQ(position.fraction, 0.5f);
}

TEST(DockingFrame, DraggingASplitterWithTheMouseResizesTheRowPaintingOncePerMove)
{
    DockingFixture f;
    ASSERT_TRUE(f.panes[0].Dock(kEdgeLeft, 0, 0.25f, 180, 100));
    ASSERT_TRUE(f.panes[1].Dock(kEdgeLeft, 0, 0.75f, 180, 100));
    f.panes[0].Show();
    f.panes[1].Show();
    f.ResizeClient(640, 405);
    // Two windows share the left row: 405 - 5 = 400, 200 each.
    ExpectRect(f.InFrame(f.panes[0].m_hWnd), RECT{0, 0, 180, 200}, "upper");
    ExpectRect(f.InFrame(f.panes[1].m_hWnd), RECT{0, 205, 180, 405}, "lower");

    int framePaints = 0;
    ASSERT_TRUE(::SetWindowSubclass(f.frame.m_hWnd, CountPaints, 1, reinterpret_cast<DWORD_PTR>(&framePaints)));
    // The row splitter, from x = 182 to x = 222 in eight moves.
    const int moves = 8;
    MouseTo(f.ToScreen(POINT{182, 300}));
    MouseTo(f.ToScreen(POINT{182, 300}), MOUSEEVENTF_LEFTDOWN);
    framePaints = 0;
    for (int i = 1; i <= moves; ++i) MouseTo(f.ToScreen(POINT{182 + 5 * i, 300}));
    MouseTo(f.ToScreen(POINT{222, 300}), MOUSEEVENTF_LEFTUP);
    ExpectRect(f.InFrame(f.panes[0].m_hWnd), RECT{0, 0, 220, 200}, "upper after the row drag");
    ExpectRect(f.InFrame(f.client), RECT{225, 0, 640, 405}, "client after the row drag");
    EXPECT_GE(framePaints, 1);
    EXPECT_LE(framePaints, moves + 1) << "the frame paints at most once per mouse move";

    // The splitter between the two windows, 50 pixels down.
    MouseTo(f.ToScreen(POINT{100, 202}));
    MouseTo(f.ToScreen(POINT{100, 202}), MOUSEEVENTF_LEFTDOWN);
    MouseTo(f.ToScreen(POINT{100, 230}));
    MouseTo(f.ToScreen(POINT{100, 252}));
    MouseTo(f.ToScreen(POINT{100, 252}), MOUSEEVENTF_LEFTUP);
    ExpectRect(f.InFrame(f.panes[0].m_hWnd), RECT{0, 0, 220, 250}, "upper after the pane drag");
    ExpectRect(f.InFrame(f.panes[1].m_hWnd), RECT{0, 255, 220, 405}, "lower after the pane drag");
    ::RemoveWindowSubclass(f.frame.m_hWnd, CountPaints, 1);

    // The frame never erases: its background message leaves pixels alone.
    EXPECT_EQ(::SendMessageW(f.frame.m_hWnd, WM_ERASEBKGND, 0, 0), 1);
}

TEST(DockingFrame, FloatingHidingAndShowingAgain)
{
    DockingFixture f;
    TestPane& pane = f.panes[0];
    ASSERT_TRUE(pane.Dock(kEdgeBottom, 0, 0.5f, 100, 120));
    pane.Show();
    EXPECT_EQ(pane.dockChanges, 1);

    // Floating: a top-level tool window owned by the frame, at its floating
    // rectangle, with the system caption.
    ASSERT_TRUE(pane.Float());
    EXPECT_FALSE(pane.IsDocked());
    EXPECT_EQ(::GetParent(pane.m_hWnd), f.frame.m_hWnd) << "owner";
    EXPECT_EQ(::GetAncestor(pane.m_hWnd, GA_PARENT), ::GetDesktopWindow());
    const DWORD style = ::GetWindowLongW(pane.m_hWnd, GWL_STYLE);
    EXPECT_FALSE(style & WS_CHILD);
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    RECT rect{};
    ::GetWindowRect(pane.m_hWnd, &rect);
    ExpectRect(rect, RECT{100, 100, 320, 260}, "floating rectangle");
    EXPECT_EQ(pane.dockChanges, 2);
    ExpectRect(f.InFrame(f.client), f.FrameClient(), "the client view takes the whole frame again");

    // Hiding a floating window forgets nothing it did not have; docking
    // again and hiding remembers the place; showing docks it back.
    ASSERT_TRUE(pane.Dock(kEdgeTop, 0, 0.5f, 100, 70));
    ASSERT_TRUE(pane.Hide());
    EXPECT_FALSE(::IsWindowVisible(pane.m_hWnd));
    EXPECT_FALSE(pane.IsDocked());
    EXPECT_TRUE(pane.HasRememberedDock());
    ASSERT_TRUE(pane.Show());
    EXPECT_TRUE(pane.IsDocked());
    EXPECT_TRUE(::IsWindowVisible(pane.m_hWnd));
    DockPosition position;
    ASSERT_TRUE(pane.GetDockPosition(position));
    EXPECT_EQ(position.edge, kEdgeTop);
    EXPECT_EQ(position.height, 70);

    // The caption's close button, clicked with the mouse, hides the window.
    PumpMessages();
    RECT window{};
    ::GetWindowRect(pane.m_hWnd, &window);
    const RECT close = pane.GetCloseButtonRect();
    const POINT closeAt{window.left + (close.left + close.right) / 2, window.top + (close.top + close.bottom) / 2};
    ClickAt(closeAt);
    EXPECT_FALSE(::IsWindowVisible(pane.m_hWnd));
    EXPECT_TRUE(pane.HasRememberedDock());
    EXPECT_TRUE(::IsWindow(pane.m_hWnd)) << "closing hides, it does not destroy";
}

TEST(DockingFrame, PinnedWindowsSlideOutFromTheirTabs)
{
    DockingFixture f;
    TestPane& pane = f.panes[0];
    ::SetWindowTextW(pane.m_hWnd, L"Channels");
    ASSERT_TRUE(pane.Dock(kEdgeLeft, 0, 0.5f, 200, 100));
    pane.Show();
    f.ResizeClient(640, 400);
    PumpMessages();

    // The pin button, clicked with the mouse: the window leaves its row for
    // a tab on the left edge and the client view takes the room.
    RECT window{};
    ::GetWindowRect(pane.m_hWnd, &window);
    const RECT pin = pane.GetPinButtonRect();
    const POINT pinAt{window.left + (pin.left + pin.right) / 2, window.top + (pin.top + pin.bottom) / 2};
    ClickAt(pinAt);
    EXPECT_EQ(pane.pins, 1);
    ASSERT_TRUE(pane.IsPinned());
    EXPECT_FALSE(pane.IsDocked());
    EXPECT_FALSE(::IsWindowVisible(pane.m_hWnd)) << "not shown at once";
    const RECT tab = f.frame.GetTabRect(pane);
    EXPECT_EQ(tab.left, 0);
    EXPECT_EQ(tab.right, DockingFrameCore::kTabStripSize);
    ExpectRect(f.InFrame(f.client), RECT{DockingFrameCore::kTabStripSize, 0, 640, 400}, "client beside the tabs");

    // A click on the tab slides the window out over the client view, as
    // wide as it was; a second click slides it back.
    const POINT tabAt = f.ToScreen(POINT{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
    ClickAt(tabAt);
    EXPECT_TRUE(::IsWindowVisible(pane.m_hWnd));
    EXPECT_EQ(f.frame.GetSlidOut(), &pane);
    ExpectRect(f.InFrame(pane.m_hWnd), RECT{DockingFrameCore::kTabStripSize, 0, DockingFrameCore::kTabStripSize + 200, 400},
               "slid out");
    MouseTo(tabAt, MOUSEEVENTF_LEFTDOWN);
    MouseTo(tabAt, MOUSEEVENTF_LEFTUP);
    EXPECT_FALSE(::IsWindowVisible(pane.m_hWnd));

    // Showing slides it out; the pin button of the slid-out window puts it
    // back into its row.
    pane.Show();
    EXPECT_TRUE(::IsWindowVisible(pane.m_hWnd));
    PumpMessages();
    ::GetWindowRect(pane.m_hWnd, &window);
    const POINT unpinAt{window.left + (pin.left + pin.right) / 2, window.top + (pin.top + pin.bottom) / 2};
    ClickAt(unpinAt);
    EXPECT_FALSE(pane.IsPinned());
    EXPECT_TRUE(pane.IsDocked());
    ExpectRect(f.InFrame(pane.m_hWnd), RECT{0, 0, 200, 400}, "back in its row");
    ExpectRect(f.InFrame(f.client), RECT{205, 0, 640, 400}, "client beside the row");
}

TEST(DockingFrame, DraggingACaptionMovesTheWindowToAnotherEdgeOrOutToFloat)
{
    DockingFixture f;
    TestPane& pane = f.panes[0];
    ASSERT_TRUE(pane.Dock(kEdgeLeft, 0, 0.5f, 160, 100));
    pane.Show();
    f.ResizeClient(640, 400);
    PumpMessages();

    // Grab the caption and drag it to the right edge: a preview of the
    // docked place shows on the way, and the window docks there on release.
    RECT window{};
    ::GetWindowRect(pane.m_hWnd, &window);
    const POINT grab{window.left + 30, window.top + DockingWindowCore::kCaptionHeight / 2};
    MouseTo(grab);
    MouseTo(grab, MOUSEEVENTF_LEFTDOWN);
    MouseTo(f.ToScreen(POINT{400, 200}));
    MouseTo(f.ToScreen(POINT{630, 200}));
    ASSERT_TRUE(pane.GetDragPreview());
    RECT preview{};
    ::GetWindowRect(pane.GetDragPreview(), &preview);
    ::MapWindowPoints(nullptr, f.frame.m_hWnd, reinterpret_cast<POINT*>(&preview), 2);
    ExpectRect(preview, RECT{480, 0, 640, 400}, "preview at the right edge");
    MouseTo(f.ToScreen(POINT{630, 200}), MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(pane.GetDragPreview(), nullptr);
    DockPosition position;
    ASSERT_TRUE(pane.GetDockPosition(position));
    EXPECT_EQ(position.edge, kEdgeRight);
    ExpectRect(f.InFrame(pane.m_hWnd), RECT{480, 0, 640, 400}, "docked at the right");

    // Dragged to the middle, it floats where it was dropped.
    ::GetWindowRect(pane.m_hWnd, &window);
    const POINT again{window.left + 30, window.top + DockingWindowCore::kCaptionHeight / 2};
    MouseTo(again);
    MouseTo(again, MOUSEEVENTF_LEFTDOWN);
    const POINT drop = f.ToScreen(POINT{300, 150});
    MouseTo(POINT{drop.x - 20, drop.y});
    MouseTo(drop);
    MouseTo(drop, MOUSEEVENTF_LEFTUP);
    EXPECT_FALSE(pane.IsDocked());
    EXPECT_TRUE(::IsWindowVisible(pane.m_hWnd));
    ::GetWindowRect(pane.m_hWnd, &window);
    EXPECT_EQ(window.left, drop.x - 30);
    EXPECT_EQ(window.top, drop.y - DockingWindowCore::kCaptionHeight / 2);
    ExpectRect(f.InFrame(f.client), f.FrameClient(), "the client view has the frame again");
}

namespace {

constexpr UINT kProbe = WM_APP + 0x3D;

struct SlideProbe {
    HWND pane = nullptr;
    int answered = 0;
    int widthSeen = -1;
};

// Answers the probe with the sliding pane's width at that moment.
LRESULT CALLBACK AnswerProbe(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    if (message == kProbe) {
        auto* probe = reinterpret_cast<SlideProbe*>(data);
        RECT rect{};
        ::GetWindowRect(probe->pane, &rect);
        probe->widthSeen = ::IsWindowVisible(probe->pane) ? rect.right - rect.left : 0;
        ++probe->answered;
        return 0;
    }
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

// The widths a window takes, one per change of size.
LRESULT CALLBACK RecordWidths(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    if (message == WM_WINDOWPOSCHANGED) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        auto* widths = reinterpret_cast<std::vector<int>*>(data);
        if (!(pos->flags & SWP_NOSIZE) && (widths->empty() || widths->back() != pos->cx)) widths->push_back(pos->cx);
    }
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

} // namespace

TEST(DockingFrame, AnimatedPanesSlideOnTheFramesTimerWhileOtherMessagesFlow)
{
    DockingFixture f;
    f.frame.InitDockingSupport(7);
    TestPane& pane = f.panes[0];
    ::SetWindowTextW(pane.m_hWnd, L"Tracks");
    ASSERT_TRUE(pane.Dock(kEdgeLeft, 0, 0.5f, 200, 100));
    pane.Show();
    f.ResizeClient(640, 400);
    ASSERT_TRUE(pane.Pin(kEdgeLeft, 200));
    PumpMessages();
    const RECT tab = f.frame.GetTabRect(pane);
    const POINT tabAt = f.ToScreen(POINT{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
    MouseTo(tabAt);

    std::vector<int> widths;
    SlideProbe probe{pane.m_hWnd};
    ASSERT_TRUE(::SetWindowSubclass(pane.m_hWnd, RecordWidths, 1, reinterpret_cast<DWORD_PTR>(&widths)));
    ASSERT_TRUE(::SetWindowSubclass(f.client, AnswerProbe, 1, reinterpret_cast<DWORD_PTR>(&probe)));

    // The frame's timer ticks held back while a step is looked at: on a
    // loaded machine every tick may otherwise be due before the look.
    const auto isTick = [&](const MSG& message) { return message.message == WM_TIMER && message.hwnd == f.frame.m_hWnd; };
    bool holding = true;
    const MessageFilter holdTicks = [&](MSG& message) { return holding && isTick(message); };

    // The press on the tab starts the slide and returns: the pane is out
    // one step (200 / 8 = 25 pixels), and a message posted now is answered
    // before it is out all the way.
    SendMouse(tabAt, MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([&] { return f.frame.GetSlidOut() == &pane; }, 10000, holdTicks));
    EXPECT_TRUE(f.frame.IsSliding());
    EXPECT_TRUE(::IsWindowVisible(pane.m_hWnd));
    EXPECT_EQ(f.InFrame(pane.m_hWnd).right - f.InFrame(pane.m_hWnd).left, 25);
    ::PostMessageW(f.client, kProbe, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return probe.answered == 1; }, 10000, holdTicks));
    holding = false;
    EXPECT_GT(probe.widthSeen, 0);
    EXPECT_LT(probe.widthSeen, 200) << "the slide must not hold up the message loop";
    ASSERT_TRUE(PumpUntil([&] { return !f.frame.IsSliding(); }));
    SendMouse(tabAt, MOUSEEVENTF_LEFTUP);
    PumpMessages();
    EXPECT_EQ(widths, (std::vector<int>{25, 50, 75, 100, 125, 150, 175, 200}));
    ExpectRect(f.InFrame(pane.m_hWnd), RECT{DockingFrameCore::kTabStripSize, 0, DockingFrameCore::kTabStripSize + 200, 400},
               "out all the way");

    // A second press slides it back in step by step, and it ends hidden.
    widths.clear();
    SendMouse(tabAt, MOUSEEVENTF_LEFTDOWN);
    holding = true;
    ASSERT_TRUE(PumpUntil([&] { return f.frame.GetSlidOut() == nullptr; }, 10000, holdTicks));
    EXPECT_TRUE(f.frame.IsSliding());
    holding = false;
    ASSERT_TRUE(PumpUntil([&] { return !f.frame.IsSliding(); }));
    SendMouse(tabAt, MOUSEEVENTF_LEFTUP);
    PumpMessages();
    EXPECT_FALSE(::IsWindowVisible(pane.m_hWnd));
    EXPECT_EQ(widths, (std::vector<int>{175, 150, 125, 100, 75, 50, 25}));

    // Caught on its way in, it turns round where it is and goes out again.
    ASSERT_TRUE(f.frame.SlideOut(pane));
    ASSERT_TRUE(PumpUntil([&] { return !f.frame.IsSliding(); }));
    ASSERT_TRUE(f.frame.SlideIn());
    const auto partlyIn = [&] { return f.InFrame(pane.m_hWnd).right - f.InFrame(pane.m_hWnd).left <= 150; };
    ASSERT_TRUE(PumpUntil(partlyIn, 10000, [&](MSG& message) { return partlyIn() && isTick(message); }));
    widths.clear();
    ASSERT_TRUE(f.frame.SlideOut(pane));
    ASSERT_TRUE(PumpUntil([&] { return !f.frame.IsSliding(); }));
    ASSERT_FALSE(widths.empty());
    EXPECT_GT(widths.front(), 25) << "it does not start again from the edge";
    EXPECT_EQ(widths.back(), 200);
    EXPECT_TRUE(::IsWindowVisible(pane.m_hWnd));

    // Unpinned mid-slide, it goes straight back into its row and is told so.
    ASSERT_TRUE(f.frame.SlideIn());
    EXPECT_TRUE(f.frame.IsSliding());
    ASSERT_TRUE(pane.Unpin());
    EXPECT_FALSE(f.frame.IsSliding());
    PumpMessages();
    ExpectRect(f.InFrame(pane.m_hWnd), RECT{0, 0, 200, 400}, "back in its row");
    EXPECT_EQ(pane.autoHideDocked, 1);
    ::RemoveWindowSubclass(pane.m_hWnd, RecordWidths, 1);
    ::RemoveWindowSubclass(f.client, AnswerProbe, 1);
}

namespace {

// The rows of a rectangle of the window that hold a pixel of the given
// colour, counted from the first such row to the last.
int InkedSpan(HWND window, const RECT& rect, COLORREF ink)
{
    HDC dc = ::GetDC(window);
    int first = -1, last = -1;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (::GetPixel(dc, x, y) == ink) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    ::ReleaseDC(window, dc);
    return first < 0 ? 0 : last - first + 1;
}

} // namespace

TEST(DockingFrame, TabsKeepTheirFractionsOrderAndAPaneGoesBackWhenTheFocusLeavesIt)
{
    DockingFixture f;
    f.ResizeClient(640, 400);
    TestPane& channels = f.panes[0];
    TestPane& data = f.panes[1];
    ::SetWindowTextW(channels.m_hWnd, L"Channels");
    ::SetWindowTextW(data.m_hWnd, L"Data");
    // Pinned in the other order than their fractions along the edge.
    ASSERT_TRUE(channels.Dock(kEdgeLeft, 0, 0.69f, 200, 100));
    ASSERT_TRUE(channels.Pin(kEdgeLeft, 200));
    ASSERT_TRUE(data.Dock(kEdgeLeft, 0, 0.25f, 200, 100));
    ASSERT_TRUE(data.Pin(kEdgeLeft, 200));
    PumpMessages();
    const RECT dataTab = f.frame.GetTabRect(data);
    const RECT channelsTab = f.frame.GetTabRect(channels);
    EXPECT_LT(dataTab.top, channelsTab.top) << "tabs follow the fractions";
    EXPECT_EQ(dataTab.right, DockingFrameCore::kTabStripSize);
    ExpectRect(f.InFrame(f.client), RECT{DockingFrameCore::kTabStripSize, 0, 640, 400}, "client beside the tabs");
    for (const auto& [pane, fraction] : {std::pair{&data, 0.25f}, std::pair{&channels, 0.69f}}) {
        DockPosition position;
        ASSERT_TRUE(pane->GetDockPosition(position));
        EXPECT_EQ(position.edge, kEdgeLeft);
        EXPECT_FLOAT_EQ(position.fraction, fraction);
        EXPECT_EQ(position.width, 200);
    }
    // A title on the left edge runs down its tab, longer than the strip
    // is wide.
    ::RedrawWindow(f.frame.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_GT(InkedSpan(f.frame.m_hWnd, channelsTab, ::GetSysColor(COLOR_BTNTEXT)), DockingFrameCore::kTabStripSize);

    // Slid out by its tab, the pane has the focus; the focus moving on to
    // the client view slides it back.
    ClickAt(f.ToScreen(POINT{(dataTab.left + dataTab.right) / 2, (dataTab.top + dataTab.bottom) / 2}));
    ASSERT_EQ(f.frame.GetSlidOut(), &data);
    EXPECT_EQ(::GetFocus(), data.m_hWnd);
    ::SetFocus(f.client);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(data.m_hWnd); }));
    EXPECT_EQ(f.frame.GetSlidOut(), nullptr);
    ExpectRect(f.InFrame(f.client), RECT{DockingFrameCore::kTabStripSize, 0, 640, 400}, "client uncovered");

    // Shown while the focus is elsewhere, it stays out until the focus has
    // been in it; a window that is not the frame's child (a dialog opened
    // from the pane) taking the focus leaves it out.
    HWND dialog = ::CreateWindowExW(0, L"EDIT", L"", WS_POPUP | WS_VISIBLE, 300, 300, 80, 20, f.frame.m_hWnd,
                                    nullptr, nullptr, nullptr);
    data.Show();
    const DWORD start = ::GetTickCount();
    PumpUntil([&] { return ::GetTickCount() - start > 3 * DockingFrameCore::kFocusWatchInterval; });
    EXPECT_EQ(f.frame.GetSlidOut(), &data);
    ::SetFocus(data.m_hWnd);
    PumpUntil([&] { return ::GetTickCount() - start > 5 * DockingFrameCore::kFocusWatchInterval; });
    ::SetFocus(dialog);
    PumpUntil([&] { return ::GetTickCount() - start > 8 * DockingFrameCore::kFocusWatchInterval; });
    EXPECT_EQ(f.frame.GetSlidOut(), &data);
    ::SetFocus(f.client);
    EXPECT_TRUE(PumpUntil([&] { return f.frame.GetSlidOut() == nullptr; }));
    ::DestroyWindow(dialog);
}

namespace {

// Presses at from, moves to to in two steps and leaves the button down.
void DragTo(POINT from, POINT to)
{
    MouseTo(from);
    MouseTo(from, MOUSEEVENTF_LEFTDOWN);
    MouseTo(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
    MouseTo(to);
}

RECT PreviewInFrame(DockingFixture& f, const TestPane& pane)
{
    return pane.GetDragPreview() ? f.InFrame(pane.GetDragPreview()) : RECT{};
}

// A point on a floating window's system caption.
POINT FloatingCaption(const TestPane& pane)
{
    POINT origin{0, 0};
    ::ClientToScreen(pane.m_hWnd, &origin);
    return POINT{origin.x + 30, origin.y - 5};
}

POINT DockedCaption(const TestPane& pane)
{
    RECT window{};
    ::GetWindowRect(pane.m_hWnd, &window);
    return POINT{window.left + 20, window.top + DockingWindowCore::kCaptionHeight / 2};
}

} // namespace

TEST(DockingFrame, DroppingAWindowChoosesTheRowAndThePlaceInTheRowThePreviewShowed)
{
    DockingFixture f;
    TestPane& left = f.panes[0];
    TestPane& second = f.panes[1];
    TestPane& third = f.panes[2];
    ASSERT_TRUE(left.Dock(kEdgeLeft, 0, 0.5f, 160, 100));
    left.Show();
    third.SetFloatingRect(RECT{450, 300, 670, 460});
    for (TestPane* pane : {&second, &third}) {
        ASSERT_TRUE(pane->Float());
        pane->Show();
    }
    f.ResizeClient(640, 400);
    PumpMessages();
    const POINT grab = FloatingCaption(second);
    ASSERT_EQ(::SendMessageW(second.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(grab.x, grab.y)), HTCAPTION);

    // A floating window dragged by its system caption over the lower half
    // of the docked window: the preview is that half, and on release it
    // shares the row below it, as thick as the row.
    DragTo(grab, f.ToScreen(POINT{80, 300}));
    EXPECT_EQ(second.GetDragTarget().kind, DockTarget::Kind::InRow);
    ExpectRect(PreviewInFrame(f, second), RECT{0, 200, 160, 400}, "preview: the lower half");
    MouseTo(f.ToScreen(POINT{80, 300}), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(second.IsDocked());
    EXPECT_EQ(::GetParent(second.m_hWnd), f.frame.m_hWnd);
    // 400 - 5 for the splitter, halved and rounded: 198.
    ExpectRect(f.InFrame(left.m_hWnd), RECT{0, 0, 160, 198}, "upper");
    ExpectRect(f.InFrame(second.m_hWnd), RECT{0, 203, 160, 400}, "lower");
    DockPosition upper, lower;
    ASSERT_TRUE(left.GetDockPosition(upper));
    ASSERT_TRUE(second.GetDockPosition(lower));
    EXPECT_EQ(lower.row, 0);
    EXPECT_LT(upper.fraction, 0.5f);
    EXPECT_GT(lower.fraction, 0.5f);

    // Near the client area's side of the left rows: a new row inside them,
    // as wide as the floating window.
    // Only the preview moves while the mouse does: the frame is not
    // repainted once per move.
    const POINT inside = f.ToScreen(POINT{175, 200});
    int framePaints = 0;
    ASSERT_TRUE(::SetWindowSubclass(f.frame.m_hWnd, CountPaints, 1, reinterpret_cast<DWORD_PTR>(&framePaints)));
    DragTo(FloatingCaption(third), inside);
    ::RemoveWindowSubclass(f.frame.m_hWnd, CountPaints, 1);
    EXPECT_LE(framePaints, 1) << "two moves of a dragged window";
    EXPECT_EQ(third.GetDragTarget().kind, DockTarget::Kind::NewRow);
    EXPECT_FALSE(third.GetDragTarget().outermost);
    ExpectRect(PreviewInFrame(f, third), RECT{165, 0, 385, 400}, "preview: a row inside");
    MouseTo(inside, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(third.GetDockPosition(lower));
    EXPECT_EQ(lower.edge, kEdgeLeft);
    EXPECT_EQ(lower.row, 1);
    ExpectRect(f.InFrame(third.m_hWnd), RECT{165, 0, 385, 400}, "the inner row");
    ExpectRect(f.InFrame(f.client), RECT{390, 0, 640, 400}, "client beside two rows");

    // Its docked caption dragged to the top edge: a new outermost row there,
    // as high as the window was floating; the left rows close up below.
    const POINT top = f.ToScreen(POINT{320, 10});
    DragTo(DockedCaption(third), top);
    EXPECT_TRUE(third.GetDragTarget().outermost);
    ExpectRect(PreviewInFrame(f, third), RECT{0, 0, 640, 160}, "preview: the top edge");
    MouseTo(top, MOUSEEVENTF_LEFTUP);
    ExpectRect(f.InFrame(third.m_hWnd), RECT{0, 0, 640, 160}, "the top row");
    EXPECT_EQ(f.InFrame(left.m_hWnd).top, 165) << "the left row starts below the top row";
    EXPECT_EQ(f.InFrame(second.m_hWnd).bottom, 400);
    ExpectRect(f.InFrame(f.client), RECT{165, 165, 640, 400}, "client after the rows moved");

    // Dropped on its own place, nothing moves.
    const RECT before = f.InFrame(left.m_hWnd);
    const POINT own = f.ToScreen(POINT{(before.left + before.right) / 2, (before.top + before.bottom) / 2});
    DragTo(DockedCaption(left), own);
    EXPECT_EQ(left.GetDragTarget().kind, DockTarget::Kind::Stay);
    MouseTo(own, MOUSEEVENTF_LEFTUP);
    ExpectRect(f.InFrame(left.m_hWnd), before, "stayed");
}

// The tip that shows a cut-off cell text whole: when it appears, where and in
// which colours, what hides it, and that clicks on it reach the grid below.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MemorySurface.h"
#include "TestHost.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "platform/grid/GridTitleTip.h"

namespace {

using platform::GridTitleTip;

constexpr UINT kFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr COLORREF kBack = RGB(255, 255, 180);
constexpr COLORREF kText = RGB(200, 0, 0);
constexpr wchar_t kLongText[] = L"Longitudinal acceleration, filtered";

// A stock font is owned by the system, so nobody here has to delete it.
HFONT GuiFont() { return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)); }

// Measures with the same font that Show passes to the tip, which makes the result comparable with
// the tip's width.
SIZE TextExtent(const wchar_t* text)
{
    platform::ClientDC screen(nullptr);
    platform::ScopedSelectObject font(screen, GuiFont());
    SIZE size{};
    screen.GetTextExtent(text, static_cast<int>(wcslen(text)), &size);
    return size;
}

// Stands in for the grid: records the mouse and key messages it gets.
class FakeGrid : public platform::WindowImpl<FakeGrid> {
public:
    static platform::WindowClassInfo GetWndClassInfo() { return {L"PlatformTests.FakeGrid"}; }

    bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&, DWORD mapId) override
    {
        // Only records the click and still answers false below, so the message is not claimed as
        // handled. The point is in the grid's client coordinates.
        if (mapId == 0 && (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN))
            clicks.push_back({message, platform::PointFromLParam(lParam)});
        return false;
    }

    struct Click {
        UINT message;
        POINT at;
    };
    std::vector<Click> clicks;
};

// The members are destroyed in reverse order: the tip goes first, then the grid it is shown for,
// then the host that owns both windows.
class TitleTipTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Shown without activation, so that the test does not pull the focus to itself.
        host.ShowWindow(SW_SHOWNOACTIVATE);
        RECT place{0, 0, 300, 200};
        ASSERT_NE(grid.Create(host, &place), nullptr);
        // A cell 60 pixels wide and 20 high at (10, 10) in the grid's client area. It is then
        // mapped to screen coordinates as two points, which is the form Show is given and TipRect
        // is compared with.
        cell = RECT{10, 10, 70, 30};
        ::MapWindowPoints(grid, HWND_DESKTOP, reinterpret_cast<POINT*>(&cell), 2);
    }
    bool Show(const wchar_t* text) { return tip.Show(grid, cell, text, GuiFont(), kFormat, kBack, kText); }
    RECT TipRect() const
    {
        RECT rect{};
        ::GetWindowRect(tip.GetHwnd(), &rect);
        return rect;
    }

    TestHost host;
    FakeGrid grid;
    RECT cell{};
    GridTitleTip tip;
};

TEST_F(TitleTipTest, ShowsOnlyATextThatIsCutOff)
{
    // Two letters fit into 60 pixels and an empty text has nothing to reveal, so in both cases
    // Show answers false.
    EXPECT_FALSE(Show(L"Hi"));
    EXPECT_FALSE(tip.IsVisible());
    EXPECT_FALSE(Show(L""));
    EXPECT_FALSE(tip.IsVisible());

    // Remembered before the tip appears, because showing it must not take the focus or the
    // activation away from where the user is typing.
    HWND focus = ::GetFocus();
    HWND active = ::GetActiveWindow();
    ASSERT_TRUE(Show(kLongText));
    ASSERT_TRUE(tip.IsVisible());
    HWND window = tip.GetHwnd();
    EXPECT_EQ(::GetFocus(), focus);
    EXPECT_EQ(::GetActiveWindow(), active);
    // The owner is the top-level host and not the grid, since Windows does not let a child window
    // own a popup.
    EXPECT_EQ(::GetWindow(window, GW_OWNER), static_cast<HWND>(host));
    EXPECT_EQ(::GetParent(window), static_cast<HWND>(host));   // the owner, for a popup
    const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR exStyle = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
    EXPECT_NE(style & WS_POPUP, 0);
    EXPECT_EQ(style & WS_CHILD, 0);
    EXPECT_EQ(exStyle & (WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW),
              WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);

    // Over the cell, as wide as the text needs, as high as the cell.
    const RECT placed = TipRect();
    EXPECT_EQ(placed.left, cell.left);
    EXPECT_EQ(placed.top, cell.top);
    EXPECT_EQ(placed.bottom, cell.bottom);
    const int textWidth = TextExtent(kLongText).cx;
    // The width is the text plus a small margin on both sides: a text of 180 pixels allows a tip
    // of 184 to 200.
    EXPECT_GE(placed.right - placed.left, textWidth + 4);
    EXPECT_LE(placed.right - placed.left, textWidth + 20);

    // A text that fits takes the tip away.
    EXPECT_FALSE(Show(L"Hi"));
    EXPECT_FALSE(tip.IsVisible());
}

TEST_F(TitleTipTest, TallFontGetsATallerTip)
{
    LOGFONTW big{};
    // A negative height asks for a character height of 40 pixels, twice the cell's 20. The text
    // therefore counts as cut off although a single digit needs little width, and the tip grows
    // downwards while staying 60 wide.
    big.lfHeight = -40;
    wcscpy_s(big.lfFaceName, L"Tahoma");
    HFONT font = ::CreateFontIndirectW(&big);
    ASSERT_NE(font, nullptr);
    // Short enough for the cell's width, too high for its height.
    EXPECT_TRUE(tip.Show(grid, cell, L"1", font, kFormat, kBack, kText));
    const RECT placed = TipRect();
    EXPECT_GE(placed.bottom - placed.top, 40);
    EXPECT_EQ(placed.right - placed.left, cell.right - cell.left);
    // The tip is hidden before its font is deleted, so it has no reason to paint with a dead
    // handle.
    tip.Hide();
    ::DeleteObject(font);
}

TEST_F(TitleTipTest, PaintsTheTextInTheGivenColours)
{
    ASSERT_TRUE(Show(kLongText));
    const RECT placed = TipRect();
    const int width = placed.right - placed.left;
    const int height = placed.bottom - placed.top;
    // The starting colour is neither kBack nor kText, so pixels that were not copied count as
    // neither background nor ink.
    MemorySurface surface(width, height, RGB(1, 2, 3));
    ::UpdateWindow(tip.GetHwnd());
    {
        // A window DC covers the border as well as the client area, so (0, 0) on the surface is
        // the tip's outer corner.
        platform::WindowDC screen(tip.GetHwnd());
        ASSERT_TRUE(surface.Dc().BitBlt(0, 0, width, height, screen, 0, 0));
    }

    EXPECT_EQ(surface.Pixel(0, 0), ::GetSysColor(COLOR_WINDOWFRAME));   // the thin border
    EXPECT_EQ(surface.Pixel(width - 1, height - 1), ::GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(surface.Pixel(2, height / 2), kBack);
    // The starting values lie outside the tip on opposite sides, so the first inked pixel replaces
    // both.
    int inked = 0, background = 0, firstInk = width, lastInk = -1;
    // Skips the outermost pixel on each side, which belongs to the border.
    for (int x = 1; x < width - 1; ++x) {
        for (int y = 1; y < height - 1; ++y) {
            const COLORREF pixel = surface.Pixel(x, y);
            if (pixel == kBack) ++background;
            // Only exact matches count as ink; smoothed edge pixels blended from both colours are
            // left out, which is why the limits below are loose.
            if (pixel != kText) continue;
            ++inked;
            firstInk = std::min(firstInk, x);
            lastInk = std::max(lastInk, x);
        }
    }
    EXPECT_GT(inked, 50);
    // More than half of the inside must be background. For a tip of 200 x 20 that is over 1782 of
    // 198 x 18 = 3564 pixels.
    EXPECT_GT(background, (width - 2) * (height - 2) / 2);
    // The whole text, starting where the cell starts its own.
    EXPECT_LE(firstInk, 8);
    // The ink must span nearly the whole measured text, which an ellipsis or a clipped end would
    // not do. Six pixels are allowed for the blank edges of the first and last letters.
    EXPECT_GE(lastInk - firstInk, TextExtent(kLongText).cx - 6);
}

TEST_F(TitleTipTest, WhatHidesIt)
{
    struct Case {
        const char* name;
        // Gets the fixture as an argument, because a lambda with captures would not convert to
        // this pointer.
        void (*act)(TitleTipTest&);
        bool hides;
    } cases[] = {
        {"Hide", [](TitleTipTest& t) { t.tip.Hide(); }, true},
        {"key on the grid", [](TitleTipTest& t) { ::SendMessageW(t.grid, WM_KEYDOWN, VK_DOWN, 1); }, true},
        {"grid scrolled", [](TitleTipTest& t) { ::SendMessageW(t.grid, WM_VSCROLL, SB_LINEDOWN, 0); }, true},
        {"mouse past the cell's end",
         [](TitleTipTest& t) {
             // The cell is 60 wide, so x is 65. The long text makes the tip wider than that, and
             // the point is still on the tip.
             const LONG x = t.cell.right - t.cell.left + 5;   // on the tip, beyond the cell
             ::SendMessageW(t.tip.GetHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(x, 5));
         },
         true},
        {"mouse within the cell",
         [](TitleTipTest& t) { ::SendMessageW(t.tip.GetHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)); }, false},
        {"mouse left the tip", [](TitleTipTest& t) { ::SendMessageW(t.tip.GetHwnd(), WM_MOUSELEAVE, 0, 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Show has to succeed from either state, as the case with the mouse within the cell leaves
        // the tip up for the next round.
        ASSERT_TRUE(Show(kLongText));
        c.act(*this);
        EXPECT_EQ(tip.IsVisible(), !c.hides);
    }
    // Once hidden, the grid is watched no more.
    ASSERT_TRUE(Show(kLongText));
    tip.Hide();
    // Showing again after Hide must leave the tip reacting to the grid's keys just as it did the
    // first time.
    ASSERT_TRUE(Show(kLongText));
    ::SendMessageW(grid, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_FALSE(tip.IsVisible());
}

TEST_F(TitleTipTest, ClickGoesThroughToTheGrid)
{
    struct Case {
        UINT message;
        WPARAM keys;
    } cases[] = {{WM_LBUTTONDOWN, MK_LBUTTON}, {WM_RBUTTONDOWN, MK_RBUTTON}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Drops the click of the previous round, so that a size of 1 below means exactly one click
        // for this message.
        grid.clicks.clear();
        ASSERT_TRUE(Show(kLongText));
        // Checks that the tip really lies on top at the point clicked and does not let the mouse
        // fall through by itself.
        EXPECT_EQ(::WindowFromPoint(POINT{cell.left + 3, cell.top + 4}), tip.GetHwnd());
        ::SendMessageW(tip.GetHwnd(), c.message, c.keys, MAKELPARAM(3, 4));
        EXPECT_FALSE(tip.IsVisible());
        // The queue is emptied before looking, so a click that was posted to the grid is found as
        // well as one that was sent.
        PumpMessages();
        ASSERT_EQ(grid.clicks.size(), 1u);
        EXPECT_EQ(grid.clicks[0].message, c.message);
        // The tip's corner is the cell's, grid client (10,10); its client
        // area starts inside the border.
        EXPECT_EQ(grid.clicks[0].at.x, 10 + ::GetSystemMetrics(SM_CXBORDER) + 3);
        EXPECT_EQ(grid.clicks[0].at.y, 10 + ::GetSystemMetrics(SM_CYBORDER) + 4);
    }
}

// The system tracks the mouse leaving on a timer.
bool TipBecomes(const GridTitleTip& tip, bool visible)
{
    return PumpUntil([&] { return tip.IsVisible() == visible; });
}

// Moves the actual pointer, so it needs a desktop whose cursor can be moved and is disturbed by
// anyone using the mouse meanwhile.
TEST_F(TitleTipTest, FollowsTheRealMouse)
{
    ::SetCursorPos(cell.left + 5, cell.top + 5);
    ASSERT_TRUE(Show(kLongText));
    // With the pointer resting on the cell the tip must stay; this wait gives a wrong hide time to
    // happen.
    PumpFor(200);
    EXPECT_TRUE(tip.IsVisible());
    ::SetCursorPos(cell.left + 5, cell.bottom + 40);
    // The pointer is now 40 pixels below the cell. The tip is only as high as the cell, so the
    // pointer has left both.
    EXPECT_TRUE(TipBecomes(tip, false));
}

} // namespace

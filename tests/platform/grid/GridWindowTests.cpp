// The grid window: its class, re-creation with the contents kept, the font,
// and what it paints (captured through WM_PRINTCLIENT).

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "platform/gdi/Font.h"
#include "platform/window/Reflection.h"

#include <utility>

using platform::GridCtrl;

namespace {

// The contents belong to the GridCtrl object and not to its window, so text and widths set before
// DestroyWindow must still be there in the next window.
TEST(GridWindow, IsItsOwnClassAndKeepsItsContentsAcrossWindows)
{
    GridFixture f;
    ASSERT_NE(f.hwnd, nullptr);
    wchar_t name[64] = {};
    ::GetClassNameW(f.hwnd, name, 64);
    EXPECT_STREQ(name, GridCtrl::kWindowClassName);
    EXPECT_EQ(::GetDlgCtrlID(f.hwnd), int(kGridId));

    RECT rect{0, 0, 100, 100};
    // The refused call must leave the existing window in use, which the edits and the successful
    // DestroyWindow after it depend on.
    EXPECT_FALSE(f.grid.Create(f.parent, kGridId, WS_CHILD, rect));   // one window at a time
    f.grid.GetCell(3, 2)->SetText(L"stays");
    f.grid.SetColumnWidth(2, 33);
    EXPECT_TRUE(f.grid.DestroyWindow());
    EXPECT_EQ(f.grid.GetHwnd(), nullptr);
    // The fixture still holds the old handle value, which lets the test ask Windows whether that
    // window is really gone. A second DestroyWindow then has nothing to destroy and answers false.
    EXPECT_FALSE(::IsWindow(f.hwnd));
    EXPECT_FALSE(f.grid.DestroyWindow());

    ASSERT_TRUE(f.grid.Create(f.parent, kGridId, WS_CHILD | WS_VISIBLE, rect));
    EXPECT_EQ(f.grid.GetCell(3, 2)->GetText(), L"stays");
    EXPECT_EQ(f.grid.GetColumnWidth(2), 33);
}

TEST(GridWindow, TakesAFontAndAnswersIt)
{
    GridFixture f;
    LOGFONTW logFont{};
    logFont.lfHeight = -30;
    wcscpy_s(logFont.lfFaceName, L"Tahoma");
    platform::Font font;
    font.CreateFontIndirect(logFont);
    // Measured before the font changes, as the reference for both height checks below.
    const int height = f.grid.GetRowHeight(1);
    ::SendMessageW(f.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font.Handle()), FALSE);
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(f.hwnd, WM_GETFONT, 0, 0)), font.Handle());
    // The message must reach the default cells, here the one for fixed rows, as cells created
    // later start from them.
    EXPECT_EQ(f.grid.GetDefaultCell(true, false)->GetFont(), font.Handle());
    EXPECT_EQ(f.grid.GetRowHeight(1), height);   // rows keep their size
    EXPECT_GT(f.grid.GetDefaultCell(false, false)->GetHeight(), height);   // new ones are taller
    // The font is declared after the fixture and so is destroyed before it. Closing the window
    // here keeps the grid from outliving, on screen, the font it paints with.
    f.grid.DestroyWindow();
}

TEST(GridWindow, PaintsFixedCellsSelectionFocusAndLines)
{
    GridFixture f(4, 3, 1, 1);
    const COLORREF background = RGB(0, 128, 0);
    f.grid.SetGridBkColour(background);
    // The focus cell lies inside the selection on purpose: its inside is expected in the window
    // colour, while (2, 2), selected without the focus, is expected highlighted.
    f.grid.SetSelectedRange(1, 1, 2, 2);
    f.grid.SetFocusCell(1, 1);
    f.grid.GetCell(3, 2)->SetBackColour(RGB(255, 255, 0));

    RECT focus{}, selected{}, heading{}, plain{}, coloured{};
    ASSERT_TRUE(f.grid.GetCellRect(1, 1, focus));
    ASSERT_TRUE(f.grid.GetCellRect(2, 2, selected));
    ASSERT_TRUE(f.grid.GetCellRect(0, 2, heading));
    ASSERT_TRUE(f.grid.GetCellRect(3, 1, plain));
    ASSERT_TRUE(f.grid.GetCellRect(3, 2, coloured));
    const int midY = (plain.top + plain.bottom) / 2;
    // Taken once after the whole setup, so the probes below read one and the same painting.
    GridCapture capture(f.hwnd);

    const COLORREF windowColour = ::GetSysColor(COLOR_WINDOW);
    const COLORREF focusColour = ::GetSysColor(COLOR_WINDOWTEXT);
    struct Probe {
        const char* what;
        int x, y;
        COLORREF expected;
    };
    // The points are chosen to hit one feature each. The focus border is two pixels thick, so left
    // and left + 1 are border and left + 3 is already inside. A cell's lines are drawn on its own
    // last column and row, hence right - 1 and bottom - 1, in the default grey as no line colour
    // is set here. Five pixels beyond the last cell only the grid's background is left.
    const Probe probes[] = {
        {"heading face", (heading.left + heading.right) / 2, (heading.top + heading.bottom) / 2,
         ::GetSysColor(COLOR_BTNFACE)},
        {"corner face", 5, (heading.top + heading.bottom) / 2, ::GetSysColor(COLOR_BTNFACE)},
        {"focus border outer", focus.left, focus.top + 5, focusColour},
        {"focus border inner", focus.left + 1, focus.top + 5, focusColour},
        {"focus inside", focus.left + 3, focus.top + 5, windowColour},
        {"selected cell", (selected.left + selected.right) / 2, (selected.top + selected.bottom) / 2,
         ::GetSysColor(COLOR_HIGHLIGHT)},
        {"plain cell", (plain.left + plain.right) / 2, midY, windowColour},
        {"vertical grid line", plain.right - 1, midY, RGB(192, 192, 192)},
        {"horizontal grid line", plain.left + 5, plain.bottom - 1, RGB(192, 192, 192)},
        {"own back colour", (coloured.left + coloured.right) / 2, midY, RGB(255, 255, 0)},
        {"beyond the columns", coloured.right + 5, midY, background},
        {"beyond the rows", plain.left + 5, plain.bottom + 5, background},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.what);
        EXPECT_EQ(capture.At(probe.x, probe.y), probe.expected);
    }
}

TEST(GridWindow, GridLinesFollowTheSetting)
{
    GridFixture f(4, 3, 1, 1);
    RECT plain{};
    ASSERT_TRUE(f.grid.GetCellRect(2, 1, plain));
    const int midX = (plain.left + plain.right) / 2;
    const int midY = (plain.top + plain.bottom) / 2;
    const COLORREF line = RGB(255, 0, 0);
    f.grid.SetGridLineColour(line);
    EXPECT_EQ(f.grid.GetGridLineColour(), line);
    // Where a line is switched off, the cell's own background must show through on that same edge
    // pixel.
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    struct Case {
        int lines;
        COLORREF vertical, horizontal;
    };
    for (const Case& c : {Case{platform::GridLinesBoth, line, line}, Case{platform::GridLinesNone, window, window},
                          Case{platform::GridLinesHorizontal, window, line},
                          Case{platform::GridLinesVertical, line, window}}) {
        SCOPED_TRACE(c.lines);
        f.grid.SetGridLines(c.lines);
        EXPECT_EQ(f.grid.GetGridLines(), c.lines);
        // A new capture for each setting, because the picture is painted when the object is made
        // and does not follow later changes.
        GridCapture capture(f.hwnd);
        EXPECT_EQ(capture.At(plain.right - 1, midY), c.vertical);
        EXPECT_EQ(capture.At(midX, plain.bottom - 1), c.horizontal);
    }
}

// The focus is at (2, 2), so the heading above it, (0, 2), is the one that changes. Its left edge
// tells the states apart: dark when pushed, light when raised.
TEST(GridWindow, TrackedFocusPushesItsHeadings)
{
    GridFixture f(4, 3, 1, 1);
    f.grid.SetFocusCell(2, 2);
    RECT heading{};
    ASSERT_TRUE(f.grid.GetCellRect(0, 2, heading));
    const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    // In a colour scheme where both colours are equal the checks below could not tell pushed from
    // raised, so the test stops here.
    ASSERT_NE(highlight, shadow);
    EXPECT_TRUE(f.grid.GetTrackFocusCell());
    {
        GridCapture capture(f.hwnd);
        EXPECT_EQ(capture.At(heading.left, heading.top + 5), shadow);   // pushed: dark top-left
    }
    f.grid.SetTrackFocusCell(false);
    GridCapture capture(f.hwnd);
    EXPECT_EQ(capture.At(heading.left, heading.top + 5), highlight);   // raised
}

// What a framework wrapper does to the grid: it hooks the window, keeps
// WM_SETFOCUS to itself and sends the notifications back reflected.
class FocusKeepingHook : public platform::WindowImplBase<platform::Window> {
public:
    bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result, DWORD mapId) override
    {
        // Answering true ends the message at the hook, so the grid underneath does not learn that
        // it has the focus.
        if (mapId != 0 || message != WM_SETFOCUS) return false;
        ++focusMessages;
        result = 0;
        return true;
    }
    int focusMessages = 0;
};

TEST(GridWindow, WorksUnderAHookThatKeepsTheFocusMessage)
{
    GridFixture f(6, 4, 1, 1);
    FocusKeepingHook hook;
    // Hooked only now, as there has to be a grid window to subclass; from here on the hook sees
    // its messages first.
    ASSERT_TRUE(hook.SubclassWindow(f.hwnd));
    ::SetFocus(f.parent);
    // The focus was just moved to the parent, so the click itself has to bring it back to the
    // grid.
    f.Click(f.CellCentre(2, 2));
    EXPECT_EQ(::GetFocus(), f.hwnd);
    EXPECT_GE(hook.focusMessages, 1);
    EXPECT_EQ(f.Focus(), std::make_pair(2, 2));
    // Keys must work although the focus message was held back: one step right from (2, 2) gives
    // (2, 3).
    f.Key(VK_RIGHT);
    EXPECT_EQ(f.Focus(), std::make_pair(2, 3));
    EXPECT_EQ(f.parent.Codes(NM_CLICK).size(), 1u);

    // Built like the grid's own click notification: window, id and code in the header, then row 2
    // and column 2.
    platform::GridNotify reflected{{f.hwnd, kGridId, static_cast<UINT>(NM_CLICK)}, 2, 2};
    // Reflection hands the parent's WM_NOTIFY back to the grid under a shifted message number. The
    // grid must answer 0 and not send a new notification, or the two would pass it back and forth.
    EXPECT_EQ(::SendMessageW(f.hwnd, platform::kReflectedBase + WM_NOTIFY, kGridId,
                             reinterpret_cast<LPARAM>(&reflected)),
              0);
    EXPECT_EQ(f.parent.Codes(NM_CLICK).size(), 1u);   // not sent round again
    // The hook is declared after the fixture and destroyed before it, so it lets go of the window
    // while that still exists.
    hook.UnsubclassWindow();
}

TEST(GridWindow, RedrawOffHoldsBackPainting)
{
    GridFixture f(6, 4, 1, 1);
    // Handles the pending messages and then validates the window, so that the update region starts
    // empty and whatever appears later comes from the calls below.
    PumpMessages();
    ::ValidateRect(f.hwnd, nullptr);
    ASSERT_FALSE(::GetUpdateRect(f.hwnd, nullptr, FALSE));
    f.grid.SetRedraw(false);
    EXPECT_FALSE(f.grid.GetRedraw());
    // Three ways to cause painting are tried while redraw is off: a changed cell, a full refresh
    // and a moved focus. None may leave an update region.
    f.grid.GetCell(1, 1)->SetText(L"later");
    f.grid.Refresh();
    f.grid.SetFocusCell(2, 2);
    EXPECT_FALSE(::GetUpdateRect(f.hwnd, nullptr, FALSE));
    // Turning redraw on with the second argument set must mark the window for painting at once. No
    // messages are pumped before the check, since a paint would empty the region again.
    f.grid.SetRedraw(true, true);
    EXPECT_TRUE(::GetUpdateRect(f.hwnd, nullptr, FALSE));
}

} // namespace

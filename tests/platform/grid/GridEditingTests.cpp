// Editing cells in place through the grid: the parent's say before and after,
// the keys and clicks that start an edit, numeric cells, and where the focus
// cell goes afterwards. Also the title tip over cut-off texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "GridTestSupport.h"

using Cell = std::pair<int, int>;

namespace {

// Hidden children are passed over, so a grid with no visible child has no open editor and the
// result is null.
HWND Editor(HWND grid)
{
    for (HWND child = ::GetWindow(grid, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::IsWindowVisible(child)) return child;
    }
    return nullptr;
}

// Texts longer than 255 characters come back cut to the buffer.
std::wstring TextOf(HWND hwnd)
{
    wchar_t text[256] = {};
    ::GetWindowTextW(hwnd, text, 256);
    return text;
}

// Replaces the editor's text as typing or pasting does.
void Type(HWND editor, const wchar_t* text)
{
    ::SetWindowTextW(editor, text);
    ::SendMessageW(editor, EM_SETMODIFY, TRUE, 0);
}

// Each test starts with the focus and the selection on (2, 2), which holds "old", and with the
// keyboard focus in the grid.
struct EditFixture : GridFixture {
    EditFixture() : GridFixture(6, 4, 1, 1)
    {
        grid.GetCell(2, 2)->SetText(L"old");
        grid.SetFocusCell(2, 2);
        grid.SetSelectedRange(2, 2, 2, 2);
        ::SetFocus(hwnd);
    }
    // Types the text into the open editor and ends it with the key.
    void Finish(const wchar_t* text, UINT key)
    {
        // The key goes straight to the editor window, since that is where it would arrive while an
        // edit is open. A failed assertion leaves only Finish, so the checks in the calling test
        // still run.
        HWND editor = Editor(hwnd);
        ASSERT_NE(editor, nullptr);
        Type(editor, text);
        ::SendMessageW(editor, WM_KEYDOWN, key, 0);
    }
};

TEST(GridEditing, AcceptedEditBecomesTheCellsTextAndMovesDown)
{
    EditFixture f;
    f.Key(VK_F2);
    ASSERT_TRUE(f.grid.IsEditing());
    EXPECT_EQ(TextOf(Editor(f.hwnd)), L"old");
    // In a dialog, Return, Tab and Escape would otherwise be used for the default button and for
    // navigation. Asking for all keys lets them reach the grid during an edit.
    EXPECT_EQ(::SendMessageW(f.hwnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
    f.Finish(L"new text", VK_RETURN);
    EXPECT_FALSE(f.grid.IsEditing());
    EXPECT_EQ(f.grid.GetCell(2, 2)->GetText(), L"new text");
    EXPECT_TRUE(f.grid.GetCell(2, 2)->GetState() & platform::GridCellModified);
    // Return ends the edit and moves the focus cell one row down, from (2, 2) to (3, 2).
    EXPECT_EQ(f.Focus(), Cell(3, 2));
    EXPECT_EQ(::GetFocus(), f.hwnd);

    const auto begins = f.parent.Codes(LVN_BEGINLABELEDITW);
    const auto ends = f.parent.Codes(LVN_ENDLABELEDITW);
    // One edit gives exactly one begin and one end notification, both naming the edited cell and
    // not the one the focus moved to.
    ASSERT_EQ(begins.size(), 1u);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(Cell(begins[0].row, begins[0].column), Cell(2, 2));
    EXPECT_EQ(Cell(ends[0].row, ends[0].column), Cell(2, 2));
    EXPECT_EQ(ends[0].id, kGridId);
}

TEST(GridEditing, TheParentMayRefuseOrReject)
{
    EditFixture f;
    // The parent is asked on every attempt: once by EditCell and once by the Return key, which
    // makes two begin records although no editor opens.
    f.parent.refuseBegin = 1;
    EXPECT_FALSE(f.grid.EditCell(2, 2));
    f.Key(VK_RETURN);
    EXPECT_FALSE(f.grid.IsEditing());
    EXPECT_EQ(f.parent.Codes(LVN_BEGINLABELEDITW).size(), 2u);

    f.parent.refuseBegin = 0;
    // Now the edit may begin, but its result is turned down at the end, so the text and the
    // modified state stay as they were. The single end record belongs to this edit; the two
    // refused attempts produced none.
    f.parent.rejectEnd = 1;
    ASSERT_TRUE(f.grid.EditCell(2, 2));
    f.Finish(L"rejected", VK_RETURN);
    EXPECT_EQ(f.grid.GetCell(2, 2)->GetText(), L"old");
    EXPECT_FALSE(f.grid.GetCell(2, 2)->GetState() & platform::GridCellModified);
    EXPECT_EQ(f.parent.Codes(LVN_ENDLABELEDITW).size(), 1u);
}

TEST(GridEditing, NumericCellsKeepOnlyNumbers)
{
    EditFixture f;
    ASSERT_TRUE(f.grid.SetCellType(2, 2, true));
    f.grid.GetCell(2, 2)->SetText(L"5");
    struct Case {
        const wchar_t* typed;
        const wchar_t* kept;
    };
    // The cases build on each other. "abc" and "12x" are dropped whole and leave "5"; "12x" isn't
    // shortened to 12. Only "42" replaces the text.
    for (const Case& c : {Case{L"abc", L"5"}, Case{L"12x", L"5"}, Case{L"42", L"42"}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        ASSERT_TRUE(f.grid.EditCell(2, 2));
        Type(Editor(f.hwnd), c.typed);
        f.grid.EndEditing(true);
        EXPECT_FALSE(f.grid.IsEditing());
        EXPECT_EQ(f.grid.GetCell(2, 2)->GetText(), c.kept);
    }
    EXPECT_EQ(f.parent.Codes(LVN_ENDLABELEDITW).size(), 3u);   // every edit that began has its end

    // A letter typed on the cell opens no (empty) editor; a digit does.
    ::SendMessageW(f.hwnd, WM_CHAR, L'x', 0);
    EXPECT_FALSE(f.grid.IsEditing());
    ::SendMessageW(f.hwnd, WM_CHAR, L'7', 0);
    ASSERT_TRUE(f.grid.IsEditing());
    EXPECT_EQ(TextOf(Editor(f.hwnd)), L"7");
}

TEST(GridEditing, WhatStartsAnEditAndWhatCannotBeEdited)
{
    EditFixture f;
    ::SendMessageW(f.hwnd, WM_CHAR, L'x', 0);
    ASSERT_TRUE(f.grid.IsEditing());
    // The typed character replaces the old text in the editor instead of being added to it.
    EXPECT_EQ(TextOf(Editor(f.hwnd)), L"x");
    ::SendMessageW(Editor(f.hwnd), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(f.grid.IsEditing());
    EXPECT_EQ(f.grid.GetCell(2, 2)->GetText(), L"old");
    // Escape drops the typed text and leaves the focus cell where it was, unlike Return and Tab.
    EXPECT_EQ(f.Focus(), Cell(2, 2));
    const auto ends = f.parent.Codes(LVN_ENDLABELEDITW);
    ASSERT_EQ(ends.size(), 1u) << "a dropped edit ends too";
    EXPECT_EQ(Cell(ends[0].row, ends[0].column), Cell(2, 2));

    const POINT centre = f.CellCentre(2, 2);
    ::SendMessageW(f.hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, f.At(centre));
    EXPECT_TRUE(f.grid.IsEditing());
    f.Finish(L"tabbed", VK_TAB);
    EXPECT_EQ(f.grid.GetCell(2, 2)->GetText(), L"tabbed");
    // Tab keeps the text as Return does, but moves one column to the right.
    EXPECT_EQ(f.Focus(), Cell(2, 3));

    // Clearing the records lets the last check cover just the refusals below.
    f.parent.records.clear();
    f.grid.GetCell(3, 1)->SetState(platform::GridCellReadOnly);
    EXPECT_FALSE(f.grid.IsCellEditable(3, 1));
    EXPECT_FALSE(f.grid.EditCell(3, 1));
    EXPECT_FALSE(f.grid.IsCellEditable(0, 2));
    EXPECT_FALSE(f.grid.EditCell(0, 2));
    // This cell lies outside the 6 by 4 grid; the attempt has to fail without a cell to look at.
    EXPECT_FALSE(f.grid.EditCell(9, 9));
    f.grid.SetEditable(false);
    // (2, 2) could be edited a moment ago, so only the switch for the whole grid can be the reason
    // for this refusal.
    EXPECT_FALSE(f.grid.EditCell(2, 2));
    EXPECT_TRUE(f.parent.Codes(LVN_BEGINLABELEDITW).empty());   // nothing was asked
}

TEST(GridEditing, ClickingElsewhereKeepsTheText)
{
    EditFixture f;
    ASSERT_TRUE(f.grid.EditCell(2, 2));
    Type(Editor(f.hwnd), L"kept");
    // The click does two things in order: it ends the open edit with its text kept, then moves the
    // focus cell to (4, 1).
    f.Click(f.CellCentre(4, 1));
    EXPECT_FALSE(f.grid.IsEditing());
    EXPECT_EQ(f.grid.GetCell(2, 2)->GetText(), L"kept");
    EXPECT_EQ(f.Focus(), Cell(4, 1));
}

TEST(GridEditing, FocusGoesBackToTheGridUnlessAnotherWindowTookIt)
{
    struct Case {
        const char* name;
        // Each case supplies its own way to end the edit as a plain function pointer, which works
        // because the lambdas capture nothing.
        void (*end)(EditFixture&);
        bool toGrid;
    } cases[] = {
        {"ended and kept", [](EditFixture& f) { f.grid.EndEditing(true); }, true},
        {"ended and dropped", [](EditFixture& f) { f.grid.EndEditing(false); }, true},
        {"scrolled", [](EditFixture& f) { ::SendMessageW(f.hwnd, WM_VSCROLL, SB_LINEDOWN, 0); }, true},
        {"another window took the focus", [](EditFixture& f) { ::SetFocus(f.parent); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps the focus and scroll position of one from reaching the
        // next.
        EditFixture f;
        ASSERT_TRUE(f.grid.SetRowCount(40));   // room to scroll
        ASSERT_TRUE(f.grid.EditCell(2, 2));
        ASSERT_EQ(::GetFocus(), Editor(f.hwnd));
        c.end(f);
        EXPECT_FALSE(f.grid.IsEditing());
        // When the parent window has taken the focus, ending the edit must not pull it back to the
        // grid.
        EXPECT_EQ(::GetFocus(), c.toGrid ? f.hwnd : static_cast<HWND>(f.parent));
    }
}

// The bounds of what differs from the background inside the area, relative
// to the area's top left corner.
RECT InkBounds(const GridCapture& capture, const RECT& area, COLORREF background)
{
    // The rectangle starts inside out, so the first differing pixel sets all four sides: one at
    // offset (3, 5) gives {3, 5, 3, 5}. Right and bottom name the last differing pixel, not the
    // one after it. With no such pixel the rectangle stays inside out, which callers catch by
    // asserting top < bottom.
    RECT ink{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (capture.At(x, y) == background) continue;
            ink = RECT{std::min<LONG>(ink.left, x - area.left), std::min<LONG>(ink.top, y - area.top),
                       std::max<LONG>(ink.right, x - area.left), std::max<LONG>(ink.bottom, y - area.top)};
        }
    }
    return ink;
}

TEST(GridEditing, EditorShowsTheTextWhereTheGridDrewIt)
{
    EditFixture f;
    for (int column = 1; column < 4; ++column) ASSERT_TRUE(f.grid.SetColumnWidth(column, 60));   // all in view
    // The second height leaves spare room above or below the text, so that a wrong vertical
    // alignment in the editor would show.
    const int heights[] = {f.grid.GetRowHeight(2), 44};
    const UINT formats[] = {f.grid.GetCell(2, 2)->GetFormat(), DT_LEFT | DT_TOP | DT_SINGLELINE,
                            DT_LEFT | DT_BOTTOM | DT_SINGLELINE};
    for (int height : heights) {
        for (UINT format : formats) {
            SCOPED_TRACE(testing::Message() << "height " << height << ", format " << format);
            ASSERT_TRUE(f.grid.SetRowHeight(2, height));
            // The same text in a plain cell of the same row shows where the grid draws it.
            for (int column : {2, 3}) {
                // The capital reaches up and the j and g reach below the baseline, so the bounds
                // cover the height of the text both ways.
                f.grid.GetCell(2, column)->SetText(L"Hjg");
                f.grid.GetCell(2, column)->SetFormat(format);
            }
            RECT plain{};
            ASSERT_TRUE(f.grid.GetCellRect(2, 3, plain));
            // The grid is captured before the editor opens. Column 3 is the one measured because
            // the focus and the selection are on column 2 and could change how that cell is drawn.
            const GridCapture grid(f.hwnd);
            // Inside the grid lines on the right and bottom.
            const RECT inside{plain.left, plain.top, plain.right - 1, plain.bottom - 1};
            // The background is sampled one pixel in from the cell's corner, so this pixel must
            // not belong to the text.
            const RECT drawn = InkBounds(grid, inside, grid.At(plain.left + 1, plain.top + 1));
            ASSERT_LT(drawn.top, drawn.bottom);

            ASSERT_TRUE(f.grid.EditCell(2, 2));
            HWND editor = Editor(f.hwnd);
            ::SendMessageW(editor, EM_SETSEL, 0, 0);   // no selection highlight
            // The editor's rectangle comes in screen coordinates and is mapped to the grid's
            // client area, where the cell's rectangle already is.
            RECT cell{}, box{};
            f.grid.GetCellRect(2, 2, cell);
            ::GetWindowRect(editor, &box);
            ::MapWindowPoints(HWND_DESKTOP, f.hwnd, reinterpret_cast<POINT*>(&box), 2);
            EXPECT_GE(box.top, cell.top);
            EXPECT_LE(box.bottom, cell.bottom);
            const GridCapture edited(editor);
            const RECT client{0, 0, box.right - box.left, box.bottom - box.top};
            // The bounds are first relative to the editor and are then shifted to be relative to
            // the cell, like those in drawn. With the editor 3 pixels right of and 2 below the
            // cell's corner, ink at (1, 4) becomes (4, 6).
            RECT shown = InkBounds(edited, client, ::GetSysColor(COLOR_WINDOW));
            ASSERT_LT(shown.top, shown.bottom);
            ::OffsetRect(&shown, box.left - cell.left, box.top - cell.top);
            // A difference of one pixel is allowed on each side compared.
            EXPECT_NEAR(shown.top, drawn.top, 1);
            EXPECT_NEAR(shown.bottom, drawn.bottom, 1);
            EXPECT_NEAR(shown.left, drawn.left, 1);
            // The edit is dropped so that the next round can change the text, format and height
            // with no editor open.
            f.grid.EndEditing(false);
        }
    }
}

TEST(GridTips, ShowOverACutOffTextAndHideOnAKey)
{
    GridFixture f(4, 3, 1, 1);
    f.grid.GetCell(1, 1)->SetText(L"short");
    f.grid.GetCell(2, 1)->SetText(L"a text far too long to be shown whole in this cell");
    const COLORREF tipBack = RGB(250, 240, 200);
    f.grid.SetTitleTipBackColour(tipBack);
    EXPECT_EQ(f.grid.GetTitleTipBackColour(), tipBack);
    // Only the background was set, so the text colour is still the system's colour for tips.
    EXPECT_EQ(f.grid.GetTitleTipTextColour(), ::GetSysColor(COLOR_INFOTEXT));

    // The tip is looked up among top-level windows by its class name. A hidden tip counts as none,
    // so the checks don't depend on whether the window is destroyed or only hidden.
    auto tipWindow = []() -> HWND {
        HWND tip = ::FindWindowW(L"GridTitleTip", nullptr);
        return tip && ::IsWindowVisible(tip) ? tip : nullptr;
    };
    ::SendMessageW(f.hwnd, WM_MOUSEMOVE, 0, f.At(f.CellCentre(1, 1)));
    // A text that fits its cell gets no tip.
    EXPECT_EQ(tipWindow(), nullptr);
    ::SendMessageW(f.hwnd, WM_MOUSEMOVE, 0, f.At(f.CellCentre(2, 1)));
    HWND tip = tipWindow();
    ASSERT_NE(tip, nullptr);
    RECT cell{}, shown{};
    // The cell is mapped to screen coordinates to match GetWindowRect. The tip starts at the
    // cell's top left corner and runs past its right edge, where the text was cut off.
    f.grid.GetCellRect(2, 1, cell);
    ::MapWindowPoints(f.hwnd, nullptr, reinterpret_cast<POINT*>(&cell), 2);
    ::GetWindowRect(tip, &shown);
    EXPECT_EQ(shown.left, cell.left);
    EXPECT_EQ(shown.top, cell.top);
    EXPECT_GT(shown.right, cell.right);

    f.Key(VK_DOWN);
    EXPECT_EQ(tipWindow(), nullptr);
}

// Presses on the tip over a cut-off cell, as the mouse does: the tip passes
// the press on to the grid.
void PressOnTip(GridFixture& f, POINT at)
{
    ::SendMessageW(f.hwnd, WM_MOUSEMOVE, 0, f.At(at));
    // The mouse move sent just before is what brings up the tip, so it has to come first.
    HWND tip = ::FindWindowW(L"GridTitleTip", nullptr);
    ASSERT_TRUE(tip && ::IsWindowVisible(tip));
    // A mouse message carries coordinates relative to the window it is sent to, so the point is
    // converted from the grid's client area to the tip's.
    POINT onTip = at;
    ::MapWindowPoints(f.hwnd, tip, &onTip, 1);
    ::SendMessageW(tip, WM_LBUTTONDOWN, MK_LBUTTON, f.At(onTip));
    PumpMessages();
}

TEST(GridTips, DoubleClickOnACutOffCellGoesThroughTheTip)
{
    // The test sends only single button presses, never WM_LBUTTONDBLCLK, so two presses have to be
    // recognised as a double click from the presses themselves, whichever window each one lands
    // on.
    struct Case {
        const char* name;
        bool secondOnTip;   // else straight on the grid, the tip being gone
        int secondRow;
        bool doubleClick;
    } cases[] = {
        {"both presses on the tip", true, 2, true},
        {"second press on the grid", false, 2, true},
        {"second press on another cell", false, 3, false},
    };
    ::SetCursorPos(0, 0);   // away from the windows: only the messages sent here move the mouse
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new grid for each case starts with no records and no earlier press that could pair
        // with the first one.
        GridFixture f(5, 3, 1, 1);
        f.grid.GetCell(2, 1)->SetText(L"a text far too long to be shown whole in this cell");
        f.grid.GetCell(3, 1)->SetText(L"another text far too long to be shown whole in this cell");
        const POINT first = f.CellCentre(2, 1);
        PressOnTip(f, first);
        ::SendMessageW(f.hwnd, WM_LBUTTONUP, 0, f.At(first));
        // The press on the tip reached the grid, which moved the focus cell there.
        EXPECT_EQ(f.Focus(), Cell(2, 1));

        // In the last case this point is in row 3, so the two presses are in different cells and
        // count as two single clicks.
        const POINT second = f.CellCentre(c.secondRow, 1);
        if (c.secondOnTip) {
            PressOnTip(f, second);
        } else {
            ::SendMessageW(f.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, f.At(second));
        }
        ::SendMessageW(f.hwnd, WM_LBUTTONUP, 0, f.At(second));

        const auto doubles = f.parent.Codes(NM_DBLCLK);
        // A double click also opens the editor, while two single clicks leave it closed.
        EXPECT_EQ(f.grid.IsEditing(), c.doubleClick);
        ASSERT_EQ(doubles.size(), c.doubleClick ? 1u : 0u);
        if (c.doubleClick) {
            EXPECT_EQ(Cell(doubles[0].row, doubles[0].column), Cell(2, 1));
        }
        // Both presses report a click in every case, so a double click comes in addition to the
        // two clicks, not in place of one.
        EXPECT_EQ(f.parent.Codes(NM_CLICK).size(), 2u);
    }
}

} // namespace

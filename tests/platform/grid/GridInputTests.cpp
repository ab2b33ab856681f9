// Keyboard and mouse on a real grid window: moving the focus cell, selecting,
// the click notifications to the parent, sizing rows and columns by their
// heading borders, automatic sizing and scrolling.

#include <gtest/gtest.h>

#include <utility>

#include "GridTestSupport.h"

using platform::GridCtrl;
using Cell = std::pair<int, int>;

namespace {

TEST(GridKeyboard, MovesTheFocusCellAmongOrdinaryCells)
{
    GridFixture f(30, 6, 1, 1);   // ordinary cells: rows 1-29, columns 1-5
    RECT client{};
    ::GetClientRect(f.hwnd, &client);
    const int rowsPerPage = (client.bottom - f.grid.GetRowHeight(0)) / f.grid.GetRowHeight(1);
    // These bounds keep the page cases meaningful: from row 3 a page up must reach row 1, and a
    // page down from row 1 must land at 1 + rowsPerPage without hitting row 29. With 9 rows a
    // page, starts at 25 and 1 end at 29 and 10.
    ASSERT_GT(rowsPerPage, 1);
    ASSERT_LT(rowsPerPage, 25);

    struct Case {
        const char* name;
        Cell start;
        UINT key;
        std::initializer_list<int> held;
        Cell expected;
    };
    const Case cases[] = {
        {"right", {1, 1}, VK_RIGHT, {}, {1, 2}},
        {"down", {1, 1}, VK_DOWN, {}, {2, 1}},
        {"left stops before the headings", {3, 1}, VK_LEFT, {}, {3, 1}},
        {"up stops before the headings", {1, 3}, VK_UP, {}, {1, 3}},
        {"down stops at the last row", {29, 3}, VK_DOWN, {}, {29, 3}},
        {"right stops at the last column", {4, 5}, VK_RIGHT, {}, {4, 5}},
        {"home", {4, 4}, VK_HOME, {}, {4, 1}},
        {"end", {4, 2}, VK_END, {}, {4, 5}},
        {"ctrl+home", {6, 4}, VK_HOME, {VK_CONTROL}, {1, 1}},
        {"ctrl+end", {2, 2}, VK_END, {VK_CONTROL}, {29, 5}},
        {"page down near the end stops at the last row", {29 - rowsPerPage / 2, 2}, VK_NEXT, {}, {29, 2}},
        {"tab", {2, 3}, VK_TAB, {}, {2, 4}},
        {"tab wraps to the next row", {2, 5}, VK_TAB, {}, {3, 1}},
        {"shift+tab wraps to the row before", {3, 1}, VK_TAB, {VK_SHIFT}, {2, 5}},
        {"page down", {1, 2}, VK_NEXT, {}, {1 + rowsPerPage, 2}},
        {"page up stops at the first row", {3, 2}, VK_PRIOR, {}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.grid.SetFocusCell(c.start.first, c.start.second);
        HeldKeys held(c.held);
        f.Key(c.key);
        EXPECT_EQ(f.Focus(), c.expected);
        EXPECT_EQ(f.grid.GetSelectedCount(), 1);
        EXPECT_TRUE(f.grid.IsCellSelected(c.expected.first, c.expected.second));
        EXPECT_TRUE(f.grid.IsCellVisible(c.expected.first, c.expected.second));
    }
}

TEST(GridKeyboard, StartsAtTheFirstCellAndShiftExtendsFromTheAnchor)
{
    GridFixture f(10, 6, 1, 1);
    // (-1, -1) means that no cell has the focus, and Down then lands on the first ordinary cell,
    // (1, 1), not in the heading row.
    f.grid.SetFocusCell(-1, -1);
    EXPECT_EQ(f.Focus(), Cell(-1, -1));
    f.Key(VK_DOWN);
    EXPECT_EQ(f.Focus(), Cell(1, 1));

    // This plain move puts the anchor at (2, 1). The shifted keys then move the focus through (3,
    // 1) and (3, 2) to (3, 3), and the selection is the rectangle between anchor and focus.
    f.Key(VK_DOWN);
    {
        HeldKeys shift({VK_SHIFT});
        f.Key(VK_DOWN);
        f.Key(VK_RIGHT);
        f.Key(VK_RIGHT);
    }
    EXPECT_EQ(f.Focus(), Cell(3, 3));
    EXPECT_EQ(f.grid.GetSelectedCount(), 6);   // rows 2-3, columns 1-3
    EXPECT_TRUE(f.grid.IsCellSelected(2, 1));
    EXPECT_FALSE(f.grid.IsCellSelected(1, 1));
    f.Key(VK_LEFT);
    EXPECT_EQ(f.grid.GetSelectedCount(), 1);
    EXPECT_EQ(::SendMessageW(f.hwnd, WM_GETDLGCODE, 0, 0) & (DLGC_WANTARROWS | DLGC_WANTCHARS),
              DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST(GridMouse, ClicksSelectAndNotifyTheParent)
{
    GridFixture f(10, 6, 1, 1);
    for (int column = 0; column < 6; ++column) f.grid.SetColumnWidth(column, 45);   // all in view
    struct Case {
        const char* name;
        Cell at;
        WPARAM keys;
        int selected;
        Cell focus;
    };
    // The cases build on each other and must keep their order. Shift spans (3, 2) to (5, 4), 3 by
    // 3 cells; Ctrl adds one to make 10. A column heading takes the 9 ordinary rows and keeps
    // focus row 8; a row heading takes 5 columns and keeps focus column 3; the corner takes 9
    // times 5, 45, and leaves the focus alone.
    const Case cases[] = {
        {"a cell", {3, 2}, 0, 1, {3, 2}},
        {"shift extends from the last click", {5, 4}, MK_SHIFT, 9, {5, 4}},
        {"ctrl adds a cell", {8, 1}, MK_CONTROL, 10, {8, 1}},
        {"a column heading selects the column", {0, 3}, 0, 9, {8, 3}},
        {"a row heading selects the row", {4, 0}, 0, 5, {4, 3}},
        {"the corner selects all", {0, 0}, 0, 45, {4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.parent.records.clear();
        f.Click(f.CellCentre(c.at.first, c.at.second), c.keys);
        EXPECT_EQ(f.grid.GetSelectedCount(), c.selected);
        EXPECT_EQ(f.Focus(), c.focus);
        const auto clicks = f.parent.Codes(NM_CLICK);
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(Cell(clicks[0].row, clicks[0].column), c.at);
        EXPECT_EQ(clicks[0].id, kGridId);
    }

    // In list mode a click on one cell selects the ordinary cells of its whole row, columns 1 to
    // 5.
    f.grid.SetListMode(true);
    f.Click(f.CellCentre(6, 2));
    EXPECT_EQ(f.grid.GetSelectedCount(), 5);
    EXPECT_TRUE(f.grid.IsCellSelected(6, 5));
}

TEST(GridMouse, DraggingSelectsARange)
{
    GridFixture f(10, 6, 1, 1);
    ::SendMessageW(f.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, f.At(f.CellCentre(2, 1)));
    ::SendMessageW(f.hwnd, WM_MOUSEMOVE, MK_LBUTTON, f.At(f.CellCentre(3, 2)));
    ::SendMessageW(f.hwnd, WM_MOUSEMOVE, MK_LBUTTON, f.At(f.CellCentre(4, 3)));
    ::SendMessageW(f.hwnd, WM_LBUTTONUP, 0, f.At(f.CellCentre(4, 3)));
    // The range runs from the press at (2, 1) to the last move at (4, 3), so 3 by 3 cells; the
    // stop at (3, 2) leaves nothing extra.
    EXPECT_EQ(f.grid.GetSelectedCount(), 9);
    EXPECT_TRUE(f.grid.IsCellSelected(2, 1));
    EXPECT_TRUE(f.grid.IsCellSelected(4, 3));
    EXPECT_EQ(f.Focus(), Cell(4, 3));
    ::SendMessageW(f.hwnd, WM_MOUSEMOVE, 0, f.At(f.CellCentre(6, 5)));   // button up: nothing more
    EXPECT_EQ(f.grid.GetSelectedCount(), 9);
}

TEST(GridMouse, DoubleAndRightClicksAndPlacesOutsideTheCells)
{
    GridFixture f(3, 2, 1, 1);   // leaves room beyond the cells
    struct Case {
        const char* name;
        UINT down, up;
        UINT code;
        POINT at;
        Cell expected;
    };
    // Outside the cells the parent is still told, with row and column -1. Press and release are
    // both sent, and together must make exactly one notification of the code.
    const Case cases[] = {
        {"right click", WM_RBUTTONDOWN, WM_RBUTTONUP, NM_RCLICK, f.CellCentre(2, 1), {2, 1}},
        {"double click", WM_LBUTTONDBLCLK, WM_LBUTTONUP, NM_DBLCLK, f.CellCentre(1, 0), {1, 0}},
        {"click beyond the cells", WM_LBUTTONDOWN, WM_LBUTTONUP, NM_CLICK, POINT{290, 190}, {-1, -1}},
        {"right click beyond", WM_RBUTTONDOWN, WM_RBUTTONUP, NM_RCLICK, POINT{290, 190}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.parent.records.clear();
        ::SendMessageW(f.hwnd, c.down, 0, f.At(c.at));
        ::SendMessageW(f.hwnd, c.up, 0, f.At(c.at));
        const auto found = f.parent.Codes(c.code);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(Cell(found[0].row, found[0].column), c.expected);
    }
}

TEST(GridSizing, DraggingAHeadingBorderResizes)
{
    GridFixture f(6, 4, 1, 1);
    RECT heading{}, rowHeading{};
    ASSERT_TRUE(f.grid.GetCellRect(0, 2, heading));
    ASSERT_TRUE(f.grid.GetCellRect(2, 0, rowHeading));
    const int width = f.grid.GetColumnWidth(2);
    const int height = f.grid.GetRowHeight(2);
    const int headingY = (heading.top + heading.bottom) / 2;
    const int rowHeadingX = (rowHeading.left + rowHeading.right) / 2;

    auto drag = [&](POINT from, POINT to) {
        ::SendMessageW(f.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, f.At(from));
        ::SendMessageW(f.hwnd, WM_MOUSEMOVE, MK_LBUTTON, f.At(to));
        ::SendMessageW(f.hwnd, WM_LBUTTONUP, 0, f.At(to));
    };
    f.parent.records.clear();
    // Grabbing one pixel inside the border and moving to 24 past it is 25 pixels of travel. The
    // width grows by the travel, not to the pointer, so an off-centre grab doesn't make the border
    // jump.
    drag({heading.right - 1, headingY}, {heading.right + 24, headingY});
    EXPECT_EQ(f.grid.GetColumnWidth(2), width + 25);
    EXPECT_EQ(f.grid.GetColumnWidth(1), f.grid.GetColumnWidth(3));   // neighbours untouched
    EXPECT_TRUE(f.parent.Codes(NM_CLICK).empty());
    EXPECT_EQ(f.grid.GetSelectedCount(), 0);   // sizing selects nothing

    drag({rowHeadingX, rowHeading.bottom}, {rowHeadingX, rowHeading.bottom + 10});
    EXPECT_EQ(f.grid.GetRowHeight(2), height + 10);

    RECT resized{};
    // The first drag moved the right border, so the rectangle read at the start no longer fits.
    ASSERT_TRUE(f.grid.GetCellRect(0, 2, resized));
    // The pointer ends 30 pixels left of the column's own left edge, which would make the width
    // -30; it stops at 0.
    drag({resized.right, headingY}, {resized.left - 30, headingY});
    EXPECT_EQ(f.grid.GetColumnWidth(2), 0);

    // The cursor tells of the border.
    POINT screen{heading.left + 1, headingY};
    RECT again{};
    ASSERT_TRUE(f.grid.GetCellRect(0, 1, again));
    screen = POINT{again.right, headingY};
    ::ClientToScreen(f.hwnd, &screen);
    // WM_SETCURSOR carries no position, so the real pointer is put on the border first. Where the
    // system refuses to move it, the cursor check is skipped.
    if (::SetCursorPos(screen.x, screen.y)) {
        ::SendMessageW(f.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(f.hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_SIZEWE));
    }
}

TEST(GridSizing, AutoSizeMeasuresTheChosenCells)
{
    GridFixture f(4, 3, 1, 1);
    const std::wstring longText = L"A rather long text for one cell";
    f.grid.GetCell(0, 1)->SetText(L"ab");
    f.grid.GetCell(2, 1)->SetText(longText);
    platform::ClientDC dc(f.hwnd);
    // Text is measured in the font of the ordinary default cell; with the DC's own font the
    // extents might not match the grid's.
    platform::ScopedSelectObject font(dc, f.grid.GetDefaultCell(false, false)->GetFont());
    SIZE longExtent{}, shortExtent{};
    ::GetTextExtentPoint32W(dc, longText.c_str(), static_cast<int>(longText.size()), &longExtent);
    ::GetTextExtentPoint32W(dc, L"ab", 2, &shortExtent);

    // Only the heading "ab" counts here, although row 2 holds the long text. The upper limit of 20
    // extra pixels allows for margins while catching a width taken from the wrong cells.
    ASSERT_TRUE(f.grid.AutoSizeColumn(1, platform::GridAutoSizeHeader));
    EXPECT_GT(f.grid.GetColumnWidth(1), shortExtent.cx);
    EXPECT_LT(f.grid.GetColumnWidth(1), shortExtent.cx + 20);
    ASSERT_TRUE(f.grid.AutoSizeColumn(1, platform::GridAutoSizeData));
    EXPECT_GT(f.grid.GetColumnWidth(1), longExtent.cx);
    EXPECT_LT(f.grid.GetColumnWidth(1), longExtent.cx + 20);
    EXPECT_FALSE(f.grid.AutoSizeColumn(3));
    EXPECT_FALSE(f.grid.AutoSizeColumn(0, platform::GridAutoSizeData));   // a fixed column has no data

    f.grid.GetCell(3, 2)->SetText(L"one\ntwo\nthree");
    f.grid.GetCell(3, 2)->SetFormat(DT_LEFT);   // several lines
    f.grid.AutoSize();
    // The bounds are in line heights: room for three lines plus margins, but less than a fourth.
    // With 13 pixel lines the height must lie between 39 and 52.
    EXPECT_GT(f.grid.GetRowHeight(3), 3 * longExtent.cy);
    EXPECT_LT(f.grid.GetRowHeight(3), 4 * longExtent.cy);
    EXPECT_GT(f.grid.GetColumnWidth(1), longExtent.cx);
    EXPECT_LT(f.grid.GetRowHeight(1), 2 * longExtent.cy);

    // A double click on a heading border sizes that column.
    f.grid.SetColumnWidth(1, 10);
    RECT heading{};
    ASSERT_TRUE(f.grid.GetCellRect(0, 1, heading));
    ::SendMessageW(f.hwnd, WM_LBUTTONDBLCLK, 0, f.At(POINT{heading.right, (heading.top + heading.bottom) / 2}));
    EXPECT_GT(f.grid.GetColumnWidth(1), longExtent.cx);
}

TEST(GridScrolling, EnsureVisibleScrollsAndHeadingsStay)
{
    GridFixture f(50, 20, 1, 1);
    EXPECT_TRUE(f.grid.IsCellVisible(1, 1));
    EXPECT_FALSE(f.grid.IsCellVisible(40, 15));
    EXPECT_EQ(::GetScrollPos(f.hwnd, SB_VERT), 0);
    RECT unused{};
    EXPECT_FALSE(f.grid.GetCellRect(40, 15, unused));

    f.grid.EnsureVisible(40, 15);
    EXPECT_TRUE(f.grid.IsCellVisible(40, 15));
    EXPECT_FALSE(f.grid.IsCellVisible(1, 1));
    EXPECT_GT(::GetScrollPos(f.hwnd, SB_VERT), 0);
    EXPECT_GT(::GetScrollPos(f.hwnd, SB_HORZ), 0);
    RECT client{}, cell{}, heading{}, rowHeading{};
    ::GetClientRect(f.hwnd, &client);
    ASSERT_TRUE(f.grid.GetCellRect(40, 15, cell));
    EXPECT_GE(cell.left, f.grid.GetColumnWidth(0));
    EXPECT_LE(cell.right, client.right);
    EXPECT_LE(cell.bottom, client.bottom);
    // A heading scrolls along one axis only: the column heading follows its column sideways but
    // stays at the top, and the row heading stays at the left.
    ASSERT_TRUE(f.grid.GetCellRect(0, 15, heading));
    EXPECT_EQ(heading.top, 0);
    ASSERT_TRUE(f.grid.GetCellRect(40, 0, rowHeading));
    EXPECT_EQ(rowHeading.left, 0);

    int row = -1;
    int column = -1;
    // HitTest must undo what GetCellRect did, scroll offset included: the centre of the rectangle
    // leads back to (40, 15).
    ASSERT_TRUE(f.grid.HitTest(POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}, row, column));
    EXPECT_EQ(Cell(row, column), Cell(40, 15));
    GridCapture capture(f.hwnd);
    EXPECT_EQ(capture.At((heading.left + heading.right) / 2, 3), ::GetSysColor(COLOR_BTNFACE));
}

TEST(GridScrolling, ScrollMessagesAndTheWheelMoveByRowsAndPages)
{
    GridFixture f(50, 20, 1, 1);
    const int top = f.grid.GetRowHeight(0);
    // Tests a point just right of the heading column and just below the heading row, which falls
    // in the top left cell of the scrolled part.
    auto firstShownRow = [&] {
        int row = -1;
        int column = -1;
        f.grid.HitTest(POINT{f.grid.GetColumnWidth(0) + 2, top + 1}, row, column);
        return row;
    };
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        int expectedRow;   // 0: just check it moved past the start
    };
    // Each case starts from where the last one left the grid: rows 1, 2, 3, 2, 1, then 4 and 1 for
    // one wheel notch of three rows down and up. A negative wheel delta scrolls down.
    const Case cases[] = {
        {"line down", WM_VSCROLL, SB_LINEDOWN, 2},
        {"line down again", WM_VSCROLL, SB_LINEDOWN, 3},
        {"line up", WM_VSCROLL, SB_LINEUP, 2},
        {"top", WM_VSCROLL, SB_TOP, 1},
        {"wheel down", WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 4},
        {"wheel up", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 1},
        {"page down", WM_VSCROLL, SB_PAGEDOWN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::SendMessageW(f.hwnd, c.message, c.wParam, 0);
        if (c.expectedRow) {
            EXPECT_EQ(firstShownRow(), c.expectedRow);
        } else {
            EXPECT_GT(firstShownRow(), 5);
        }
    }
    ::SendMessageW(f.hwnd, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_TRUE(f.grid.IsCellVisible(49, 1));
    ::SendMessageW(f.hwnd, WM_HSCROLL, SB_LINEDOWN, 0);
    // SB_LINEDOWN has the same value as SB_LINERIGHT, so one step moves column 1 out and column 2
    // to the front.
    EXPECT_FALSE(f.grid.IsCellVisible(49, 1));
    EXPECT_TRUE(f.grid.IsCellVisible(49, 2));

    // With everything in view there is nothing to scroll.
    f.grid.SetRowCount(3);
    f.grid.SetColumnCount(2);
    EXPECT_TRUE(f.grid.IsCellVisible(1, 1));
    ::SendMessageW(f.hwnd, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_TRUE(f.grid.IsCellVisible(1, 1));
    SCROLLINFO info{sizeof(info), SIF_ALL};
    // A bar counts as usable only if it has range data, its page doesn't cover the range, and the
    // style shows it. With positions 0 to 2, a page of 3 covers everything. The call comes first
    // because it fills info.
    EXPECT_FALSE(::GetScrollInfo(f.hwnd, SB_VERT, &info) && info.nPage <= UINT(info.nMax) &&
                 (::GetWindowLongPtrW(f.hwnd, GWL_STYLE) & WS_VSCROLL));
}

} // namespace

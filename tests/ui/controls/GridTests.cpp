// The grid wrapper over the grid library's real window: creation and
// destruction of the window, counts and sizes, focus, the five events from
// mouse and keyboard input, cell references, files, layouts and painting.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "ControlHost.h"
#include "MemorySurface.h"
#include "MessagePump.h"
#include "TempFolder.h"
#include "ui/window/CtrlFactory.h"
#include "ui/window/UiFileLoader.h"
#include "ui/controls/VxlGrid.h"

namespace {

// Works a grid inside a host with real window messages and reads the results back through the
// wrapper, the window's styles and the pixels of a printed image. GridTest adds the grid before
// any window exists; tests that need one call Show, which fills hwnd, and CellRect and CellCentre
// turn a row and column into client coordinates. Events land in EventProbe objects, with the
// sender in a, the row in b and the column in c. Messages are sent, so they are handled before the
// next line runs, and PumpMessages then deals with what was posted. Several tests set contents or
// colours before Show, since these have to hold without a window.
constexpr UINT kFocusedState = 0x0001;

std::wstring ClassOf(HWND hwnd)
{
    // Stays empty if the call fails, so the comparison with a class name fails as well.
    wchar_t name[64] = {};
    ::GetClassNameW(hwnd, name, 64);
    return name;
}

// The cell grid of a freshly made grid, in a host that fills with it.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No window is made here, so a test can still set properties, counts and cells that
        // creation has to respect.
        grid = host.Add(new CVxlGrid);
        grid->m_alignX.SetFromInt(3);
        grid->m_alignY.SetFromInt(3);
        grid->m_stretchX.SetFromInt(1);
        grid->m_stretchY.SetFromInt(1);
    }

    void Show()
    {
        host.Show();
        hwnd = grid->GetHwnd();
        ASSERT_NE(hwnd, nullptr);
    }

    // The cell's rectangle in the grid's client area, while nothing is
    // scrolled: the rows and columns before it, side by side.
    RECT CellRect(int row, int column) const
    {
        RECT rect{};
        // Heading rows and columns count like the others, so cell (0, 0) is the corner. With
        // columns 60 wide, column 2 spans 120 to 180, the right edge being the first pixel
        // outside.
        for (int c = 0; c < column; ++c) rect.left += grid->GetColumnWidth(c);
        for (int r = 0; r < row; ++r) rect.top += grid->GetRowHeight(r);
        rect.right = rect.left + grid->GetColumnWidth(column);
        rect.bottom = rect.top + grid->GetRowHeight(row);
        return rect;
    }

    // The middle of a cell keeps clear of its borders, where pressing the button in a heading
    // would start a resize instead of a click.
    LPARAM CellCentre(int row, int column) const
    {
        const RECT rect = CellRect(row, column);
        return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    // The in-place editor: the grid's shown child window (the host itself
    // stays hidden).
    HWND Editor() const
    {
        // Tests the style bit and not IsWindowVisible, which answers false for every child of a
        // hidden host. Null means that no edit is open.
        for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (::GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) return child;
        return nullptr;
    }

    ControlHost host{400, 300};
    CVxlGrid* grid = nullptr;   // owned by the host
    // Null until Show. A test that makes the window again has to store the new handle here,
    // because Editor and the messages use it.
    HWND hwnd = nullptr;
};

TEST_F(GridTest, CreateGivesTheGridLibrarysWindowWithAStaticEdge)
{
    EXPECT_EQ(grid->m_defaultCX.GetValue(), 320);
    EXPECT_EQ(grid->m_defaultCY.GetValue(), 200);
    EXPECT_TRUE(grid->m_tabStop.GetValue());
    // This property has to come out as the static edge and not as the client edge it is named
    // after. It is set before Show so that the window is created with it.
    grid->m_clientEdge.SetFromInt(1);
    Show();

    EXPECT_EQ(ClassOf(hwnd), L"MFCGridCtrl");
    EXPECT_EQ(::GetParent(hwnd), host.GetHwnd());
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE));
    const DWORD wanted = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    // Masked, so the bits listed must all be present while further styles are allowed.
    EXPECT_EQ(style & wanted, wanted);
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    EXPECT_NE(exStyle & WS_EX_STATICEDGE, 0u);
    EXPECT_EQ(exStyle & WS_EX_CLIENTEDGE, 0u);
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)), grid->GetFontProperty().GetHandle());
    // Laid out over the host's client area.
    RECT bounds{};
    ::GetClientRect(host.GetHwnd(), &bounds);
    RECT placed{};
    ::GetWindowRect(hwnd, &placed);
    // One rectangle is in screen and the other in client coordinates, so sizes are compared and
    // not positions.
    EXPECT_EQ(placed.right - placed.left, bounds.right);
    EXPECT_EQ(placed.bottom - placed.top, bounds.bottom);

    EXPECT_EQ(grid->Create(), hwnd);   // an existing window is kept
}

TEST_F(GridTest, ContentsOutliveTheWindow)
{
    // Read before there is a window: a new grid already has 10 rows and 10 columns, one of each
    // fixed.
    EXPECT_EQ(grid->GetRowCount(), 10);
    EXPECT_EQ(grid->GetColumnCount(), 10);
    EXPECT_EQ(grid->GetFixedRowCount(), 1);
    EXPECT_EQ(grid->GetFixedColumnCount(), 1);
    EXPECT_TRUE(grid->SetRowCount(6));
    EXPECT_TRUE(grid->SetColumnCount(4));
    grid->GetCell(5, 3).SetText(L"before");
    Show();
    EXPECT_EQ(grid->GetRowCount(), 6);
    EXPECT_EQ(grid->GetColumnCount(), 4);
    EXPECT_EQ(grid->GetCell(5, 3).GetText(), L"before");

    // Changed while the window exists and read after it is destroyed, so the counts must be kept
    // by the object and not by the window.
    EXPECT_TRUE(grid->SetFixedRowCount(2));
    EXPECT_TRUE(grid->SetFixedColumnCount(0));
    grid->DestroyWindow();
    EXPECT_FALSE(::IsWindow(hwnd));
    // The wrapper drops its handle along with the window, which lets the next Create make a new
    // one.
    EXPECT_EQ(grid->GetHwnd(), nullptr);
    EXPECT_EQ(grid->GetFixedRowCount(), 2);
    EXPECT_EQ(grid->GetFixedColumnCount(), 0);
    EXPECT_EQ(grid->GetCell(5, 3).GetText(), L"before");

    HWND again = grid->Create();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(grid->GetHwnd(), again);
    EXPECT_EQ(ClassOf(again), L"MFCGridCtrl");
    // The new window is this object's too: its notifications reach the events.
    hwnd = again;
    // Create was called on the grid and not through the host, so the new window has to be laid out
    // before a click can be aimed at a cell.
    host.UpdateLayout();
    EventProbe clicks;
    grid->ClickEvent.SetHandler(MakeEventHandler(&clicks, &EventProbe::OnEvent));
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, CellCentre(3, 2));
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, CellCentre(3, 2));
    EXPECT_GE(clicks.calls, 1);
    EXPECT_EQ(clicks.b, 3);
    EXPECT_EQ(clicks.c, 2);
}

TEST_F(GridTest, AddedRowsAndColumnsTakeTheFirstOnesSize)
{
    Show();
    const int rowHeight = grid->GetRowHeight(0);
    ASSERT_GT(rowHeight, 0);
    // AddRow returns the index of the new row. Without an argument it appends, so ten rows give
    // 10.
    EXPECT_EQ(grid->AddRow(), 10);
    EXPECT_EQ(grid->GetRowCount(), 11);
    EXPECT_EQ(grid->GetRowHeight(10), rowHeight);
    grid->GetCell(3, 1).SetText(L"third");
    // Inserting at 3 pushes the old row 3 down, so its text is found in row 4.
    EXPECT_EQ(grid->AddRow(3), 3);
    EXPECT_EQ(grid->GetCell(4, 1).GetText(), L"third");
    EXPECT_EQ(grid->GetRowHeight(3), rowHeight);

    // An odd width, so that a copied size can be told from a default one.
    ASSERT_TRUE(grid->SetColumnWidth(0, 57));
    EXPECT_EQ(grid->GetColumnWidth(0), 57);
    EXPECT_EQ(grid->AddColumn(), 10);
    EXPECT_EQ(grid->GetColumnWidth(10), 57);
    EXPECT_EQ(grid->AddColumn(2), 2);
    EXPECT_EQ(grid->GetColumnWidth(2), 57);
    EXPECT_EQ(grid->GetColumnCount(), 12);
    // The new column's heading cell must be centred vertically on a single line. The mask leaves
    // other format bits open, and UINT makes both sides unsigned.
    EXPECT_EQ(grid->GetCell(0, 2).GetFormat() & (DT_VCENTER | DT_SINGLELINE), UINT{DT_VCENTER | DT_SINGLELINE});

    // Takes out the inserted row, so the text moves back from row 4 to row 3.
    EXPECT_TRUE(grid->DeleteRow(3));
    EXPECT_EQ(grid->GetCell(3, 1).GetText(), L"third");
    EXPECT_TRUE(grid->DeleteColumn(2));
    // Ten rows, two added and one deleted make 11, and the columns come to the same.
    EXPECT_EQ(grid->GetRowCount(), 11);
    EXPECT_EQ(grid->GetColumnCount(), 11);
    // Nothing deleted is not reported as done.
    EXPECT_FALSE(grid->DeleteRow(11));
    // Both ends of the range are tried: 11 is one past the last of 11 rows, and -1 lies before the
    // first column.
    EXPECT_FALSE(grid->DeleteColumn(-1));
    EXPECT_EQ(grid->GetRowCount(), 11);
    EXPECT_EQ(grid->GetColumnCount(), 11);
}

// A heading row dragged flat, or a heading column set to no width, gives no
// size to copy.
TEST_F(GridTest, FlatFirstRowOrColumnGivesTheFallbackSizes)
{
    Show();
    // The last pixel line of the heading row, where a press takes hold of its border; a row 20
    // high gives 19. Dragging from there to above the window's top leaves a height of 0.
    const int border = grid->GetRowHeight(0) - 1;
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, border));
    ::SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(4, -20));
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(4, -20));
    ASSERT_EQ(grid->GetRowHeight(0), 0);
    // A copied height of 0 would make the new row invisible, so the fallback height is used.
    EXPECT_EQ(grid->AddRow(), 10);
    EXPECT_EQ(grid->GetRowHeight(10), CVxlGrid::kFallbackRowHeight);

    ASSERT_TRUE(grid->SetColumnWidth(0, 0));
    // An insertion in the middle takes the fallback in the same way as an appended row.
    EXPECT_EQ(grid->AddColumn(4), 4);
    EXPECT_EQ(grid->GetColumnWidth(4), CVxlGrid::kFallbackColumnWidth);
}

TEST_F(GridTest, SetAllColumnWidthsSetsEveryColumn)
{
    Show();
    struct Case {
        int width;
        int expected;
    };
    // Widths of 0 and below give 30, while 1 is the smallest that is taken as it stands.
    for (const Case& c : {Case{45, 45}, Case{0, 30}, Case{-7, 30}, Case{1, 1}}) {
        grid->SetAllColumnWidths(c.width);
        // Starts at 0, so the heading column is included.
        for (int column = 0; column < grid->GetColumnCount(); ++column)
            EXPECT_EQ(grid->GetColumnWidth(column), c.expected) << "width " << c.width << ", column " << column;
    }
}

TEST(GridFocus, FocusingWithoutAFocusCellSelectsTheFirstOrdinaryCell)
{
    struct Case {
        int fixedRows;
        int fixedColumns;
    };
    // The first ordinary cell has the fixed counts as its row and column: two fixed rows and no
    // fixed column give cell (2, 0).
    for (const Case& c : {Case{1, 1}, Case{2, 0}, Case{0, 3}}) {
        // A fresh grid for each case, because the first cell is chosen only while no cell has the
        // focus.
        ControlHost host;
        auto* grid = host.Add(new CVxlGrid);
        grid->SetFixedRowCount(c.fixedRows);
        grid->SetFixedColumnCount(c.fixedColumns);
        host.Show();
        HWND hwnd = grid->GetHwnd();
        ASSERT_NE(hwnd, nullptr);
        // Looks at the focus bit alone, as a cell's state can hold other bits too.
        const auto focused = [&](int row, int column) {
            return (grid->GetCell(row, column).GetState() & kFocusedState) != 0;
        };
        // These first four rows and columns contain the expected cell of each case, (1, 1), (2, 0)
        // and (0, 3), so the focus found later must come from SetFocus.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) ASSERT_FALSE(focused(row, column));

        ::SetFocus(hwnd);
        EXPECT_EQ(::GetFocus(), hwnd);
        EXPECT_TRUE(focused(c.fixedRows, c.fixedColumns)) << c.fixedRows << " " << c.fixedColumns;

        // With a focus cell already chosen, losing and regaining the keyboard focus must keep it
        // and not jump back to the first cell.
        grid->SelectCell(5, 4);
        ::SetFocus(host.GetHwnd());
        ::SetFocus(hwnd);
        EXPECT_TRUE(focused(5, 4));
        EXPECT_FALSE(focused(c.fixedRows, c.fixedColumns));
    }
}

// The mouse on a cell: which event fires, with the cell's row and column.
TEST_F(GridTest, MouseEventsReportTheCell)
{
    Show();
    EventProbe clicks, doubles, rights, begins;
    grid->ClickEvent.SetHandler(MakeEventHandler(&clicks, &EventProbe::OnEvent));
    grid->DblClickEvent.SetHandler(MakeEventHandler(&doubles, &EventProbe::OnEvent));
    grid->RClickEvent.SetHandler(MakeEventHandler(&rights, &EventProbe::OnEvent));
    grid->BeginEditEvent.SetHandler(MakeEventHandler(&begins, &EventProbe::OnEvent));
    struct Input {
        UINT message;
        WPARAM keys;
    };
    struct Case {
        const char* name;
        // Windows reports a double click as down, up, WM_LBUTTONDBLCLK in place of the second
        // down, and up again, so that case lists four messages.
        std::vector<Input> inputs;
        // The probe that has to be called. The loop clears it by assignment, which leaves the
        // handlers attached, since they hold its address.
        EventProbe* fired;
        int row;
        int column;
    };
    const Case cases[] = {
        {"click", {{WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0}}, &clicks, 2, 3},
        {"click on a heading", {{WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0}}, &clicks, 0, 2},
        {"double click",
         {{WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0}, {WM_LBUTTONDBLCLK, MK_LBUTTON}, {WM_LBUTTONUP, 0}},
         &doubles, 4, 1},
        {"right click", {{WM_RBUTTONDOWN, MK_RBUTTON}, {WM_RBUTTONUP, 0}}, &rights, 5, 3},
    };
    for (const Case& c : cases) {
        *c.fired = EventProbe{};
        for (const Input& input : c.inputs) ::SendMessageW(hwnd, input.message, input.keys, CellCentre(c.row, c.column));
        PumpMessages();
        // The number of calls is left open here; what counts is that the last one names the right
        // sender and cell.
        EXPECT_GE(c.fired->calls, 1) << c.name;
        EXPECT_EQ(c.fired->a, reinterpret_cast<INT_PTR>(grid)) << c.name;
        EXPECT_EQ(c.fired->b, c.row) << c.name;
        EXPECT_EQ(c.fired->c, c.column) << c.name;
        grid->SelectCell(1, 1);   // ends any edit the input began
        ::SetFocus(hwnd);
    }
    // The right-click case is the last in the table and clears the probe before its input, so this
    // is the count for a single right click.
    EXPECT_EQ(rights.calls, 1);
}

// Editing a cell in place, begun by F2 or by typing and ended with Enter:
// both edit events report the cell, and handlers' answers neither refuse the
// edit nor reject the text.
TEST_F(GridTest, InPlaceEditingFiresTheEditEvents)
{
    Show();
    EventProbe begins, ends;
    grid->BeginEditEvent.SetHandler(MakeEventHandler(&begins, &EventProbe::OnEvent));
    grid->EndEditEvent.SetHandler(MakeEventHandler(&ends, &EventProbe::OnEvent));
    struct Case {
        const char* name;
        UINT message;
        WPARAM key;
        int row;
        int column;
        const wchar_t* typed;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {"F2", WM_KEYDOWN, VK_F2, 2, 2, L"two", L"two"},
        {"typing", WM_CHAR, L'7', 3, 4, L"5", L"75"},
    };
    for (const Case& c : cases) {
        begins = EventProbe{};
        ends = EventProbe{};
        // Set after the probes are cleared, because the assignment would overwrite the answer.
        begins.answer = 1;
        ends.answer = 1;
        // Keys act on the focus cell of the window with the keyboard focus, so both are set before
        // the message.
        grid->SelectCell(c.row, c.column);
        ::SetFocus(hwnd);
        ::SendMessageW(hwnd, c.message, c.key, 0);
        HWND editor = Editor();
        ASSERT_NE(editor, nullptr) << c.name;
        EXPECT_EQ(begins.calls, 1) << c.name;
        EXPECT_EQ(begins.a, reinterpret_cast<INT_PTR>(grid)) << c.name;
        EXPECT_EQ(begins.b, c.row) << c.name;
        EXPECT_EQ(begins.c, c.column) << c.name;
        // The end event must wait for Enter, even though the begin event has already come.
        EXPECT_EQ(ends.calls, 0) << c.name;

        // F2 opens the editor on the cell's present text, which is cleared first. Typing opens it
        // with the typed character in it, which has to stay: "7" followed by "5" gives "75".
        if (c.message == WM_KEYDOWN) ::SetWindowTextW(editor, L"");
        for (const wchar_t* ch = c.typed; *ch; ++ch) ::SendMessageW(editor, WM_CHAR, *ch, 0);
        ::SendMessageW(editor, WM_KEYDOWN, VK_RETURN, 0);
        // Lets posted messages finish before the end event, the stored text and the closing of the
        // editor are checked.
        PumpMessages();
        EXPECT_EQ(ends.calls, 1) << c.name;
        EXPECT_EQ(ends.b, c.row) << c.name;
        EXPECT_EQ(ends.c, c.column) << c.name;
        EXPECT_EQ(grid->GetCell(c.row, c.column).GetText(), c.expected) << c.name;
        EXPECT_EQ(Editor(), nullptr) << c.name;
    }
}

TEST_F(GridTest, NumericDefaultCellTypeRefusesText)
{
    Show();
    // Applies to cells made from now on. The row added next is numeric, while the row above it
    // keeps its ordinary cells.
    grid->SetDefaultCellType(true);
    const int row = grid->AddRow();
    EXPECT_TRUE(grid->GetCell(row, 2).IsNumeric());
    EXPECT_FALSE(grid->GetCell(row - 1, 2).IsNumeric());
    grid->SetDefaultCellType(false);
    EXPECT_FALSE(grid->GetCell(grid->AddRow(), 2).IsNumeric());

    grid->SelectCell(row, 2);
    ::SetFocus(hwnd);
    ::SendMessageW(hwnd, WM_KEYDOWN, VK_F2, 0);
    HWND editor = Editor();
    ASSERT_NE(editor, nullptr);
    ::SetWindowTextW(editor, L"");
    // Sent one by one as WM_CHAR, the way typing arrives, so the editor can refuse each letter:
    // "4x2a" leaves "42".
    for (wchar_t ch : std::wstring(L"4x2a")) ::SendMessageW(editor, WM_CHAR, ch, 0);
    ::SendMessageW(editor, WM_KEYDOWN, VK_RETURN, 0);
    PumpMessages();
    EXPECT_EQ(grid->GetCell(row, 2).GetText(), L"42");
}

TEST_F(GridTest, CellReferencesReachTheCells)
{
    {
        // Lives in its own block, so that it is gone before the values are read through a second
        // reference. They must therefore be in the cell and not in the reference.
        CVxlGridCellRef cell = grid->GetCell(2, 3);
        EXPECT_FALSE(cell.IsNull());
        EXPECT_EQ(cell.GetRow(), 2);
        EXPECT_EQ(cell.GetColumn(), 3);
        cell.SetText(L"Lap 12");
        cell.SetData(-42);
        cell.SetState(0x0008);
        cell.SetTextColour(RGB(10, 20, 30));
        cell.SetBackColour(RGB(200, 210, 220));
        cell.SetNumeric(true);
    }
    const CVxlGridCellRef cell = grid->GetCell(2, 3);
    EXPECT_EQ(cell.GetText(), L"Lap 12");
    EXPECT_EQ(cell.GetData(), -42);
    // Masked, as the cell may carry other state bits besides the one set.
    EXPECT_EQ(cell.GetState() & 0x0008, 0x0008u);
    EXPECT_EQ(cell.GetTextColour(), RGB(10, 20, 30));
    EXPECT_EQ(cell.GetBackColour(), RGB(200, 210, 220));
    EXPECT_TRUE(cell.IsNumeric());

    // A reference moves; the one moved from is empty and releases nothing.
    CVxlGridCellRef moved = grid->GetCell(4, 4);
    moved.SetText(L"four");
    CVxlGridCellRef target(std::move(moved));
    EXPECT_TRUE(moved.IsNull());
    EXPECT_EQ(moved.GetText(), L"");
    EXPECT_EQ(moved.GetRow(), -1);
    // Writing through an empty reference does nothing, so the cell that target now holds keeps
    // "four".
    moved.SetText(L"lost");
    EXPECT_EQ(target.GetText(), L"four");
    // Move assignment lets target give up cell (4, 4) and take over cell (5, 5).
    target = grid->GetCell(5, 5);
    EXPECT_EQ(target.GetRow(), 5);
}

TEST_F(GridTest, FormatBitSettersKeepTheOtherBits)
{
    // The first two formats have neither of the bits under test and the third has both, so the
    // setters meet bits that are clear as well as bits already set.
    const UINT formats[] = {0, DT_CENTER | DT_VCENTER | DT_SINGLELINE, DT_RIGHT | DT_BOTTOM | DT_WORDBREAK | DT_NOPREFIX};
    for (UINT format : formats) {
        CVxlGridCellRef cell = grid->GetCell(1, 1);
        // What must survive all four setters. For the third format this is DT_RIGHT | DT_NOPREFIX.
        const UINT others = format & ~(DT_BOTTOM | DT_WORDBREAK);
        cell.SetFormat(format);
        EXPECT_EQ(cell.IsBottomAligned(), (format & DT_BOTTOM) != 0) << format;
        EXPECT_EQ(cell.IsWordBreak(), (format & DT_WORDBREAK) != 0) << format;

        cell.SetBottomAlign(true);
        // Compared with format and not others, because the word-break bit has not been touched
        // yet.
        EXPECT_EQ(cell.GetFormat(), format | DT_BOTTOM) << format;
        cell.SetWordBreak(true);
        EXPECT_EQ(cell.GetFormat(), others | DT_BOTTOM | DT_WORDBREAK) << format;
        EXPECT_TRUE(cell.IsBottomAligned());
        EXPECT_TRUE(cell.IsWordBreak());
        cell.SetBottomAlign(false);
        // Clearing one bit while the other is still set shows that the two setters do not disturb
        // each other.
        EXPECT_EQ(cell.GetFormat(), others | DT_WORDBREAK) << format;
        cell.SetWordBreak(false);
        EXPECT_EQ(cell.GetFormat(), others) << format;
        EXPECT_FALSE(cell.IsBottomAligned());
        EXPECT_FALSE(cell.IsWordBreak());
    }
}

TEST_F(GridTest, FilesRoundTripThroughTheWrapper)
{
    TempFolder folder;
    grid->SetRowCount(3);
    grid->SetColumnCount(3);
    // Chosen for what a separated file can lose: an empty cell, a text containing the separator
    // itself, and a letter outside ASCII.
    const wchar_t* texts[3][3] = {{L"", L"Lap", L"Time"}, {L"1", L"Out, lap", L"1:42.5"}, {L"2", L"\u00c5re", L"1:39.0"}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) grid->GetCell(row, column).SetText(texts[row][column]);
    const std::wstring path = folder.File(L"laps.csv");
    ASSERT_TRUE(grid->SaveFile(path.c_str(), L','));

    // Never gets a window, so loading has to work on the contents alone. It starts with ten rows
    // and ten columns and must shrink to the three of the file.
    CVxlGrid other;
    ASSERT_TRUE(other.LoadFile(path.c_str(), L','));
    ASSERT_EQ(other.GetRowCount(), 3);
    ASSERT_EQ(other.GetColumnCount(), 3);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(other.GetCell(row, column).GetText(), texts[row][column]) << row << "," << column;

    // A missing file and a null path are both reported as false.
    EXPECT_FALSE(other.LoadFile(folder.File(L"missing.csv").c_str(), L','));
    EXPECT_FALSE(other.LoadFile(nullptr, L','));
}

TEST(GridLayout, LayoutsCreateTheGridByClassName)
{
    IVxlWindow* made = GetCtrlFactory()->CreateWindow("CVxlGrid");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<CVxlGrid*>(made), nullptr);
    EXPECT_EQ(made->GetHwnd(), nullptr);
    made->Delete();

    ControlHost host(420, 300);
    CUiFileLoader loader(L"gallery-grid.ui", &host);
    auto* table = dynamic_cast<CVxlGrid*>(loader.FindControl("Table"));
    ASSERT_NE(table, nullptr);
    host.Show();
    ASSERT_NE(table->GetHwnd(), nullptr);
    EXPECT_EQ(ClassOf(table->GetHwnd()), L"MFCGridCtrl");
    EXPECT_EQ(::GetParent(table->GetHwnd()), host.GetHwnd());
    RECT placed{};
    ::GetClientRect(table->GetHwnd(), &placed);
    // A client rectangle starts at 0, so right and bottom are the width and height.
    EXPECT_GT(placed.right, 200);
    EXPECT_GT(placed.bottom, 100);
}

// What the grid paints: headings in the button face colour, ordinary cells in
// the default cell's colours, and the focus cell framed.
TEST_F(GridTest, PaintsFixedCellsAndTheFocusCell)
{
    Show();
    // Wide enough that the middle of a cell lies well away from its side borders.
    grid->SetAllColumnWidths(60);
    // Text in the first row and column of cells; the cells looked at stay empty.
    for (int i = 1; i < 6; ++i) {
        grid->GetCell(1, i).SetText(L"1.25");
        grid->GetCell(i, 1).SetText(L"Lap");
    }
    grid->SelectCell(2, 2);
    const auto image = PrintClient(hwnd);

    // Centred across the cell but only three pixels below its top, so that the point lies inside
    // the cell yet clear of the line along its edge.
    const auto inside = [](const RECT& r) { return POINT{(r.left + r.right) / 2, r.top + 3}; };
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    // A cell of the heading row, one of the heading column and the corner they share.
    for (const auto& cell : {std::pair{0, 2}, std::pair{2, 0}, std::pair{0, 0}}) {
        const POINT at = inside(CellRect(cell.first, cell.second));
        EXPECT_EQ(image->Pixel(at.x, at.y), face) << cell.first << "," << cell.second;
    }
    const RECT focus = CellRect(2, 2);
    const RECT plain = CellRect(3, 3);
    const POINT plainInside{(plain.left + plain.right) / 2, (plain.top + plain.bottom) / 2};
    EXPECT_EQ(image->Pixel(plainInside.x, plainInside.y), window);
    const int middle = (focus.top + focus.bottom) / 2;
    // The left and top edges must differ from the background while the middle matches it: a frame
    // and not a fill.
    EXPECT_NE(image->Pixel(focus.left, middle), window);
    EXPECT_NE(image->Pixel((focus.left + focus.right) / 2, focus.top), window);
    EXPECT_EQ(image->Pixel((focus.left + focus.right) / 2, middle), window);
    // The same edge of a cell without the focus shows plain background, so the frame found above
    // belongs to the focus cell.
    EXPECT_EQ(image->Pixel(plain.left, (plain.top + plain.bottom) / 2), window);
}

// Each default cell colours its own kind of cell.
TEST_F(GridTest, DefaultCellsColourTheirKindOfCell)
{
    // Four clearly different colours, set before there is a window, so that a mix-up between two
    // kinds of cell shows in the pixels.
    grid->GetFixedCornerDefaultCell().SetBackColour(RGB(0, 160, 0));
    grid->GetFixedRowDefaultCell().SetBackColour(RGB(200, 0, 0));
    grid->GetFixedColumnDefaultCell().SetBackColour(RGB(0, 0, 200));
    grid->GetDefaultCell().SetBackColour(RGB(220, 220, 0));
    EXPECT_EQ(grid->GetFixedRowDefaultCell().GetBackColour(), RGB(200, 0, 0));
    EXPECT_EQ(grid->GetFixedColumnDefaultCell().GetBackColour(), RGB(0, 0, 200));
    Show();
    const auto image = PrintClient(hwnd);
    struct Case {
        int row;
        int column;
        COLORREF colour;
    };
    // Cell (0, 0) lies in both the fixed row and the fixed column, yet takes the corner's colour.
    // Cell (0, 3) follows the fixed-row default and (3, 0) the fixed-column one.
    for (const Case& c : {Case{0, 0, RGB(0, 160, 0)}, Case{0, 3, RGB(200, 0, 0)}, Case{3, 0, RGB(0, 0, 200)},
                          Case{3, 3, RGB(220, 220, 0)}}) {
        const RECT rect = CellRect(c.row, c.column);
        EXPECT_EQ(image->Pixel((rect.left + rect.right) / 2, rect.top + 3), c.colour) << c.row << "," << c.column;
    }
}

} // namespace

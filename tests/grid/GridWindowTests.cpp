// The grid's window made through the library: creation under a parent,
// keyboard navigation, sizing, filling the client area and what it paints.
#include <gtest/gtest.h>

#include <string>

#include "GridTestSupport.h"
#include "MemorySurface.h"

namespace {

// Drives a grid that has a real window and checks what a user would see: focus, scrolling,
// editing, sizes and painted pixels. The fixture makes a parent and a grid with its window for
// each test. Keys and characters are sent straight to the window, which handles them before the
// call returns, so no message loop is needed and results can be read at once through the grid
// interface. Painting goes into a memory surface whose pixels are compared. The constant is the
// child window id given to Create and read back later.
constexpr UINT kGridId = 1234;

class GridWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(m_parent.Hwnd(), nullptr);
        m_grid = MakeGrid();
        ASSERT_TRUE(m_grid);
        // Create answers FALSE although it succeeds, so the handle on the next line is the real
        // test of creation.
        EXPECT_EQ(m_grid->Create(m_parent.Hwnd(), kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP), FALSE);
        ASSERT_NE(m_grid->GetHwnd(), nullptr);
    }

    HWND Hwnd() { return m_grid->GetHwnd(); }
    // Tests that need more cells in view than the starting 100 x 100 window shows call this first.
    void Resize(int cx, int cy) { MoveWindow(Hwnd(), 0, 0, cx, cy, TRUE); }
    std::pair<int, int> Focus()
    {
        int row = -1;
        int column = -1;
        m_grid->GetFocusCell(&row, &column);
        return {row, column};
    }
    // The last argument carries what a keyboard would send: a repeat count of 1 and, for the
    // release, the two top bits that mark a key that was down and is going up.
    void Key(UINT key)
    {
        SendMessageW(Hwnd(), WM_KEYDOWN, key, 1);
        SendMessageW(Hwnd(), WM_KEYUP, key, 0xC0000001);
    }

    // Members are destroyed in reverse order, so the grid is released while its parent window
    // still exists. Keep the parent first.
    ParentWindow m_parent;
    GridPtr m_grid;
};

TEST_F(GridWindow, IsAChildAtItsStartingPlaceUntilReleased)
{
    // The handle is kept apart because the grid can no longer be asked once it has been released.
    const HWND window = Hwnd();
    EXPECT_EQ(GetParent(window), m_parent.Hwnd());
    EXPECT_EQ(GetDlgCtrlID(window), static_cast<int>(kGridId));
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    EXPECT_STREQ(className, L"MFCGridCtrl");
    RECT rect{};
    GetWindowRect(window, &rect);
    // GetWindowRect answers in screen coordinates. The rectangle is converted as two points, hence
    // the count of 2, to compare it with the parent's client area.
    MapWindowPoints(nullptr, m_parent.Hwnd(), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 100);
    EXPECT_EQ(rect.bottom, 100);

    m_grid.reset();
    EXPECT_FALSE(IsWindow(window)) << "releasing the grid destroys its window";
}

TEST_F(GridWindow, ContentsSurviveRecreatingTheWindow)
{
    Cell(*m_grid, 3, 3)->SetText(L"kept");
    // This removes the window alone; the cells belong to the grid object and must still be there
    // when a second window is made.
    EXPECT_EQ(m_grid->DestroyWindow(), TRUE);
    EXPECT_EQ(m_grid->GetHwnd(), nullptr);
    m_grid->Create(m_parent.Hwnd(), kGridId, WS_CHILD | WS_VISIBLE);
    ASSERT_NE(m_grid->GetHwnd(), nullptr);
    EXPECT_EQ(ItemText(*m_grid, 3, 3), L"kept");
    EXPECT_EQ(m_grid->GetRowCount(), 10);
}

TEST_F(GridWindow, ArrowKeysMoveTheFocusCell)
{
    Resize(600, 400);
    m_grid->SelectCell(2, 2);
    struct Step {
        UINT key;
        int row;
        int column;
    };
    // The last step repeats VK_UP at row 1 and expects no movement, because row 0 is fixed and
    // cannot take the focus.
    const Step steps[] = {{VK_RIGHT, 2, 3}, {VK_DOWN, 3, 3}, {VK_DOWN, 4, 3}, {VK_LEFT, 4, 2},
                          {VK_UP, 3, 2},    {VK_UP, 2, 2},   {VK_UP, 1, 2},   {VK_UP, 1, 2}};
    for (const Step& step : steps) {
        Key(step.key);
        EXPECT_EQ(Focus(), std::make_pair(step.row, step.column)) << "key " << step.key;
    }
    // The keys move the selection along with the focus, so one cell is still selected after eight
    // steps.
    EXPECT_EQ(m_grid->IsCellSelected(1, 2), TRUE);
    EXPECT_EQ(m_grid->GetSelectedCount(), 1);
}

TEST_F(GridWindow, ScrollsToFarCellsAndKeepsTheFocusCellInView)
{
    // 10 x 10 default cells do not fit 100 x 100 pixels.
    EXPECT_EQ(m_grid->IsCellVisible(1, 1), TRUE);
    EXPECT_EQ(m_grid->IsCellVisible(9, 9), FALSE);
    m_grid->EnsureVisible(9, 9);
    EXPECT_EQ(m_grid->IsCellVisible(9, 9), TRUE);
    EXPECT_EQ(m_grid->IsCellVisible(1, 1), FALSE);
    EXPECT_GT(GetScrollPos(Hwnd(), SB_VERT), 0);
    EXPECT_GT(GetScrollPos(Hwnd(), SB_HORZ), 0);
    EXPECT_EQ(m_grid->IsCellVisible(0, 0), TRUE) << "the fixed corner stays in view";

    // Moving the focus cell with keys scrolls it back into view.
    m_grid->SelectCell(9, 9);
    Key(VK_HOME);
    // How many rows a page covers depends on the cell and window heights, so the loop runs until
    // row 1 is reached. The limit of 10 presses turns a key without effect into a failure instead
    // of an endless loop.
    for (int press = 0; press < 10 && Focus().first > 1; ++press) {
        Key(VK_PRIOR);
        const auto [row, column] = Focus();
        EXPECT_EQ(m_grid->IsCellVisible(row, column), TRUE) << row << "," << column;
    }
    EXPECT_EQ(Focus(), std::make_pair(1, 1));
    EXPECT_EQ(m_grid->IsCellVisible(1, 1), TRUE);
    EXPECT_EQ(GetScrollPos(Hwnd(), SB_VERT), 0);
}

TEST_F(GridWindow, TypingEditsInPlaceAndNumericCellsRefuseText)
{
    Resize(600, 400);
    SetForegroundWindow(m_parent.Hwnd());
    SetFocus(Hwnd());
    ASSERT_EQ(Cell(*m_grid, 2, 2)->SetNumeric(TRUE), TRUE);
    // The editor is recognised as a visible child of the grid window, so this relies on the grid
    // showing no other child. Null means that nothing is being edited.
    auto editor = [&]() -> HWND {
        for (HWND child = GetWindow(Hwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (IsWindowVisible(child)) return child;
        }
        return nullptr;
    };
    // Typing on the focus cell opens its editor with what was typed; Enter
    // keeps the text.
    auto type = [&](int row, int column, const std::wstring& text) {
        m_grid->SelectCell(row, column);
        // The first character goes to the grid, which opens the editor with it; the rest must go
        // to the editor itself.
        SendMessageW(Hwnd(), WM_CHAR, text[0], 1);
        const HWND edit = editor();
        // A refused first character leaves no editor to type into or to close, and the caller
        // checks the cell afterwards.
        if (!edit) return;
        for (size_t i = 1; i < text.size(); ++i) SendMessageW(edit, WM_CHAR, text[i], 1);
        SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
    };
    type(2, 1, L"Lap 1");
    EXPECT_EQ(ItemText(*m_grid, 2, 1), L"Lap 1");
    type(2, 2, L"42");
    EXPECT_EQ(ItemText(*m_grid, 2, 2), L"42");
    // F2 opens the editor on the text as it is; letters typed into it are
    // refused.
    m_grid->SelectCell(2, 2);
    Key(VK_F2);
    const HWND edit = editor();
    ASSERT_NE(edit, nullptr);
    for (wchar_t ch : std::wstring(L"abc")) SendMessageW(edit, WM_CHAR, ch, 1);
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(ItemText(*m_grid, 2, 2), L"42");
    // A refused first letter opens no editor at all; a digit does, and the
    // letters after it are refused.
    type(2, 2, L"x");
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(ItemText(*m_grid, 2, 2), L"42");
    // The 7 replaces the old 42 instead of being added to it, the y is refused, and Enter stores
    // "7" and closes the editor.
    type(2, 2, L"7y");
    EXPECT_EQ(ItemText(*m_grid, 2, 2), L"7");
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(GridWindow, FillClientAreaCountsCellsFromTheClientSize)
{
    // The ordinary default cell's size is that of a column or row the grid
    // made itself.
    const int cellWidth = m_grid->GetColumnWidth(5);
    const int cellHeight = m_grid->GetRowHeight(5);
    ASSERT_GT(cellWidth, 0);
    ASSERT_GT(cellHeight, 0);
    // Fixed counts other than 1 are set so that the return to 1 row and 1 column after filling can
    // be seen.
    m_grid->SetFixedRowCount(2);
    m_grid->SetFixedColumnCount(3);
    Resize(437, 251);
    RECT client{};
    // The client area is measured before the call, since the counts follow from its size at that
    // moment.
    GetClientRect(Hwnd(), &client);
    m_grid->FillClientArea();
    // The division drops the remainder and one is added for the partly visible cell: a client
    // width of 430 with cells of 50 gives 8 + 1 = 9 columns.
    EXPECT_EQ(m_grid->GetColumnCount(), client.right / cellWidth + 1);
    EXPECT_EQ(m_grid->GetRowCount(), client.bottom / cellHeight + 1);
    EXPECT_EQ(m_grid->GetFixedRowCount(), 1);
    EXPECT_EQ(m_grid->GetFixedColumnCount(), 1);

    GridPtr windowless = MakeGrid();
    // Without a window there is no client area to fill, so the counts stay as they were.
    windowless->FillClientArea();
    EXPECT_EQ(windowless->GetRowCount(), 10);
    EXPECT_EQ(windowless->GetColumnCount(), 10);
}

TEST_F(GridWindow, AutoSizeFitsTheLongestText)
{
    Resize(600, 400);
    const std::wstring text = L"a rather long text for one cell";
    Cell(*m_grid, 2, 1)->SetText(text.c_str());
    // The column starts far too narrow for the text, so AutoSize has to widen it to pass.
    m_grid->SetColumnWidth(1, 10);
    m_grid->AutoSize(3);
    // The width depends on the font, so the text is measured with the one the window reports.
    // WM_GETFONT answers null if none has been set, and a stock font stands in then.
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(Hwnd(), WM_GETFONT, 0, 0));
    if (!font) font = GetStockObject(DEFAULT_GUI_FONT);
    HDC dc = GetDC(Hwnd());
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    // The previous font goes back into the device context before it is released.
    SelectObject(dc, previous);
    ReleaseDC(Hwnd(), dc);
    EXPECT_GE(m_grid->GetColumnWidth(1), extent.cx);
    // The upper bound allows for margins but fails a column that is merely made very wide.
    EXPECT_LT(m_grid->GetColumnWidth(1), extent.cx + 40);
}

TEST_F(GridWindow, PaintsFixedCellsAndTheFocusCell)
{
    Resize(400, 300);
    const COLORREF fixedBack = RGB(200, 210, 220);
    const COLORREF ordinaryBack = RGB(250, 250, 240);
    const COLORREF ordinaryText = RGB(160, 0, 0);
    // The accessor is released at the end of the statement, but the colour stays with the grid's
    // default cell. Cells without a colour of their own are painted with it.
    CellPtr(m_grid->GetDefaultCell(TRUE, FALSE))->SetBackColour(fixedBack);
    CellPtr(m_grid->GetDefaultCell(FALSE, TRUE))->SetBackColour(fixedBack);
    CellPtr ordinary(m_grid->GetDefaultCell(FALSE, FALSE));
    ordinary->SetBackColour(ordinaryBack);
    ordinary->SetTextColour(ordinaryText);
    m_grid->SelectCell(1, 1);

    // The surface starts out black, a colour none of the cells use, so places left unpainted
    // cannot pass for a cell.
    MemorySurface surface(400, 300, RGB(0, 0, 0));
    // WM_PRINTCLIENT makes the window draw into the given device context, so the result does not
    // depend on what covers it on the screen.
    SendMessageW(Hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(static_cast<HDC>(surface)), PRF_CLIENT);
    // Cell rectangles from the sizes the grid reports.
    auto cellRect = [&](int row, int column) {
        RECT rect{};
        // Adding up sizes from cell 0 gives the right place as long as the grid is not scrolled,
        // which holds here.
        for (int c = 0; c < column; ++c) rect.left += m_grid->GetColumnWidth(c);
        for (int r = 0; r < row; ++r) rect.top += m_grid->GetRowHeight(r);
        rect.right = rect.left + m_grid->GetColumnWidth(column);
        rect.bottom = rect.top + m_grid->GetRowHeight(row);
        return rect;
    };
    auto centre = [&](int row, int column) {
        const RECT rect = cellRect(row, column);
        // The cells have no text, so the centre shows the background.
        return surface.Pixel((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    };
    // Just inside the left edge, where the focus cell has its frame.
    auto leftEdge = [&](int row, int column) {
        const RECT rect = cellRect(row, column);
        return surface.Pixel(rect.left + 1, (rect.top + rect.bottom) / 2);
    };
    EXPECT_EQ(centre(0, 2), fixedBack);
    EXPECT_EQ(centre(3, 0), fixedBack);
    EXPECT_EQ(centre(3, 2), ordinaryBack);
    EXPECT_EQ(leftEdge(3, 2), ordinaryBack);
    EXPECT_EQ(centre(1, 1), ordinaryBack);
    // The frame of the focus cell takes the text colour, while its centre keeps the ordinary
    // background. Cell (3, 2) above shows the same spot without a frame.
    EXPECT_EQ(leftEdge(1, 1), ordinaryText);
}

} // namespace

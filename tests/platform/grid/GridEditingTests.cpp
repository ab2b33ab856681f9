// Editing cells in place through the grid: the parent's say before and after,
// the keys and clicks that start an edit, numeric cells, and where the focus
// cell goes afterwards. Also the title tip over cut-off texts.

#include <gtest/gtest.h>

#include <string>

#include "GridTestSupport.h"

using Cell = std::pair<int, int>;

namespace {

HWND Editor(HWND grid)
{
    for (HWND child = ::GetWindow(grid, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::IsWindowVisible(child)) return child;
    }
    return nullptr;
}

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
    EXPECT_EQ(::SendMessageW(f.hwnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
    f.Finish(L"new text", VK_RETURN);
    EXPECT_FALSE(f.grid.IsEditing());
    EXPECT_EQ(f.grid.GetCell(2, 2)->GetText(), L"new text");
    EXPECT_TRUE(f.grid.GetCell(2, 2)->GetState() & platform::GridCellModified);
    EXPECT_EQ(f.Focus(), Cell(3, 2));
    EXPECT_EQ(::GetFocus(), f.hwnd);

    const auto begins = f.parent.Codes(LVN_BEGINLABELEDITW);
    const auto ends = f.parent.Codes(LVN_ENDLABELEDITW);
    ASSERT_EQ(begins.size(), 1u);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(Cell(begins[0].row, begins[0].column), Cell(2, 2));
    EXPECT_EQ(Cell(ends[0].row, ends[0].column), Cell(2, 2));
    EXPECT_EQ(ends[0].id, kGridId);
}

TEST(GridEditing, TheParentMayRefuseOrReject)
{
    EditFixture f;
    f.parent.refuseBegin = 1;
    EXPECT_FALSE(f.grid.EditCell(2, 2));
    f.Key(VK_RETURN);
    EXPECT_FALSE(f.grid.IsEditing());
    EXPECT_EQ(f.parent.Codes(LVN_BEGINLABELEDITW).size(), 2u);

    f.parent.refuseBegin = 0;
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
    for (const Case& c : {Case{L"abc", L"5"}, Case{L"12x", L"5"}, Case{L"42", L"42"}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        ASSERT_TRUE(f.grid.EditCell(2, 2));
        Type(Editor(f.hwnd), c.typed);
        f.grid.EndEditing(true);
        EXPECT_FALSE(f.grid.IsEditing());
        EXPECT_EQ(f.grid.GetCell(2, 2)->GetText(), c.kept);
    }
    EXPECT_EQ(f.parent.Codes(LVN_ENDLABELEDITW).size(), 1u);   // only the number was offered
}

TEST(GridEditing, WhatStartsAnEditAndWhatCannotBeEdited)
{
    EditFixture f;
    ::SendMessageW(f.hwnd, WM_CHAR, L'x', 0);
    ASSERT_TRUE(f.grid.IsEditing());
    EXPECT_EQ(TextOf(Editor(f.hwnd)), L"x");
    ::SendMessageW(Editor(f.hwnd), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(f.grid.IsEditing());
    EXPECT_EQ(f.grid.GetCell(2, 2)->GetText(), L"old");
    EXPECT_EQ(f.Focus(), Cell(2, 2));

    const POINT centre = f.CellCentre(2, 2);
    ::SendMessageW(f.hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, f.At(centre));
    EXPECT_TRUE(f.grid.IsEditing());
    f.Finish(L"tabbed", VK_TAB);
    EXPECT_EQ(f.grid.GetCell(2, 2)->GetText(), L"tabbed");
    EXPECT_EQ(f.Focus(), Cell(2, 3));

    f.parent.records.clear();
    f.grid.GetCell(3, 1)->SetState(platform::GridCellReadOnly);
    EXPECT_FALSE(f.grid.IsCellEditable(3, 1));
    EXPECT_FALSE(f.grid.EditCell(3, 1));
    EXPECT_FALSE(f.grid.IsCellEditable(0, 2));
    EXPECT_FALSE(f.grid.EditCell(0, 2));
    EXPECT_FALSE(f.grid.EditCell(9, 9));
    f.grid.SetEditable(false);
    EXPECT_FALSE(f.grid.EditCell(2, 2));
    EXPECT_TRUE(f.parent.Codes(LVN_BEGINLABELEDITW).empty());   // nothing was asked
}

TEST(GridEditing, ClickingElsewhereKeepsTheText)
{
    EditFixture f;
    ASSERT_TRUE(f.grid.EditCell(2, 2));
    Type(Editor(f.hwnd), L"kept");
    f.Click(f.CellCentre(4, 1));
    EXPECT_FALSE(f.grid.IsEditing());
    EXPECT_EQ(f.grid.GetCell(2, 2)->GetText(), L"kept");
    EXPECT_EQ(f.Focus(), Cell(4, 1));
}

TEST(GridTips, ShowOverACutOffTextAndHideOnAKey)
{
    GridFixture f(4, 3, 1, 1);
    f.grid.GetCell(1, 1)->SetText(L"short");
    f.grid.GetCell(2, 1)->SetText(L"a text far too long to be shown whole in this cell");
    const COLORREF tipBack = RGB(250, 240, 200);
    f.grid.SetTitleTipBackColour(tipBack);
    EXPECT_EQ(f.grid.GetTitleTipBackColour(), tipBack);
    EXPECT_EQ(f.grid.GetTitleTipTextColour(), ::GetSysColor(COLOR_INFOTEXT));

    auto tipWindow = []() -> HWND {
        HWND tip = ::FindWindowW(L"GridTitleTip", nullptr);
        return tip && ::IsWindowVisible(tip) ? tip : nullptr;
    };
    ::SendMessageW(f.hwnd, WM_MOUSEMOVE, 0, f.At(f.CellCentre(1, 1)));
    EXPECT_EQ(tipWindow(), nullptr);
    ::SendMessageW(f.hwnd, WM_MOUSEMOVE, 0, f.At(f.CellCentre(2, 1)));
    HWND tip = tipWindow();
    ASSERT_NE(tip, nullptr);
    RECT cell{}, shown{};
    f.grid.GetCellRect(2, 1, cell);
    ::MapWindowPoints(f.hwnd, nullptr, reinterpret_cast<POINT*>(&cell), 2);
    ::GetWindowRect(tip, &shown);
    EXPECT_EQ(shown.left, cell.left);
    EXPECT_EQ(shown.top, cell.top);
    EXPECT_GT(shown.right, cell.right);

    f.Key(VK_DOWN);
    EXPECT_EQ(tipWindow(), nullptr);
}

} // namespace

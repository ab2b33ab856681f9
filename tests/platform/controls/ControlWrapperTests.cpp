// The typed control wrappers against the real controls: each call reaches
// its control with its arguments in the right places.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "TestHost.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DateTimePickerCtrl.h"
#include "platform/controls/Edit.h"
#include "platform/controls/HeaderCtrl.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ListViewCtrl.h"
#include "platform/controls/ProgressBarCtrl.h"
#include "platform/controls/RichEditCtrl.h"
#include "platform/controls/Static.h"
#include "platform/controls/TabCtrl.h"
#include "platform/controls/ToolBarCtrl.h"
#include "platform/controls/ToolTipCtrl.h"
#include "platform/controls/TrackBarCtrl.h"
#include "platform/controls/TreeViewCtrl.h"
#include "platform/controls/UpDownCtrl.h"

namespace {

// Makes a visible child of 200 by 120 and returns its wrapper. The tests can leave the window to
// the host, since destroying a parent destroys its children.
template <class Control>
Control CreateChild(HWND parent, DWORD style = 0)
{
    Control control;
    RECT place{0, 0, 200, 120};
    control.Create(Control::GetWndClassName(), parent, &place, nullptr, WS_CHILD | WS_VISIBLE | style);
    return control;
}

TEST(ControlWrappers, ComboBoxAndListBoxItems)
{
    TestHost host;
    // Without CBS_SORT the items stay where they are put, which the indexes below rely on.
    auto combo = CreateChild<platform::ComboBox>(host, CBS_DROPDOWN);
    ASSERT_TRUE(combo.IsWindow());
    EXPECT_EQ(combo.AddString(L"alpha"), 0);
    EXPECT_EQ(combo.AddString(L"beta"), 1);
    // Inserting at 0 moves alpha to 1 and beta to 2.
    EXPECT_EQ(combo.InsertString(0, L"first"), 0);
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_TRUE(combo.SetItemData(2, 0xBEEF));
    EXPECT_FALSE(combo.SetItemData(9, 1));
    EXPECT_EQ(combo.GetItemData(2), DWORD_PTR(0xBEEF));
    // A start of -1 searches from the top. The exact search needs the whole text, while
    // SelectString below is content with the beginning "be" and also selects what it finds.
    EXPECT_EQ(combo.FindStringExact(-1, L"alpha"), 1);
    EXPECT_EQ(combo.SelectString(-1, L"be"), 2);
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(combo.GetLBText(1), L"alpha");
    // An index past the three items gives an empty string.
    EXPECT_EQ(combo.GetLBText(7), L"");
    EXPECT_TRUE(combo.SetEditSel(0, 2));
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);

    auto list = CreateChild<platform::ListBox>(host, LBS_NOTIFY);
    EXPECT_EQ(list.AddString(L"one"), 0);
    EXPECT_EQ(list.AddString(L"two"), 1);
    EXPECT_TRUE(list.SetItemData(1, 7));
    EXPECT_EQ(list.GetItemData(1), DWORD_PTR(7));
    EXPECT_EQ(list.FindString(-1, L"tw"), 1);
    EXPECT_EQ(list.SetCurSel(1), 1);
    EXPECT_EQ(list.GetText(list.GetCurSel()), L"two");
    // The control answers with the number of items left, not with the index removed.
    EXPECT_EQ(list.DeleteString(0), 1);
}

TEST(ControlWrappers, EditSelectionAndLimit)
{
    TestHost host;
    auto edit = CreateChild<platform::Edit>(host);
    edit.SetWindowText(L"hello world");
    edit.SetLimitText(40);
    EXPECT_EQ(edit.GetLimitText(), 40u);
    // The end is exclusive: 6 to 11 covers the five letters of "world", which ReplaceSel then
    // swaps for "there".
    edit.SetSel(6, 11);
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 11);
    edit.ReplaceSel(L"there");
    EXPECT_EQ(edit.GetWindowText(), L"hello there");
    EXPECT_TRUE(edit.SetReadOnly(true));
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
}

TEST(ControlWrappers, TreeViewItems)
{
    TestHost host;
    auto tree = CreateChild<platform::TreeViewCtrl>(host, TVS_HASBUTTONS);
    // The last argument is the item's data, read back below as 11.
    HTREEITEM root = tree.InsertItem(L"root", 0, 0, TVI_ROOT, TVI_LAST, 11);
    HTREEITEM child = tree.InsertItem(L"child", 0, 0, root, TVI_LAST, 12);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(tree.GetCount(), 2u);
    EXPECT_EQ(tree.GetRootItem(), root);
    EXPECT_EQ(tree.GetChildItem(root), child);
    EXPECT_EQ(tree.GetParentItem(child), root);
    EXPECT_EQ(tree.GetItemText(child), L"child");
    EXPECT_EQ(tree.GetItemData(root), 11);
    EXPECT_TRUE(tree.SetItemText(child, L"renamed"));
    EXPECT_EQ(tree.GetItemText(child), L"renamed");
    // An item under a collapsed parent has no rectangle, so the root has to be open before
    // GetItemRect is asked about the child.
    EXPECT_TRUE(tree.Expand(root));
    EXPECT_TRUE(tree.SelectItem(child));
    EXPECT_EQ(tree.GetSelectedItem(), child);
    RECT rect{};
    EXPECT_TRUE(tree.GetItemRect(child, &rect, true));
    EXPECT_GT(rect.right, rect.left);
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
}

TEST(ControlWrappers, ListViewColumnsAndItems)
{
    TestHost host;
    auto list = CreateChild<platform::ListViewCtrl>(host, LVS_REPORT);
    LVCOLUMNW column{};
    // The control reads only the fields named in the mask; without LVCF_WIDTH the 80 below would
    // be ignored.
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    // The structure also serves for reading text back, so its pointer is not const; inserting a
    // column only reads from it.
    column.pszText = const_cast<wchar_t*>(L"Name");
    column.cx = 80;
    EXPECT_EQ(list.InsertColumn(0, &column), 0);
    EXPECT_EQ(list.InsertColumn(1, &column), 1);
    EXPECT_TRUE(list.SetColumnWidth(1, 60));
    EXPECT_EQ(list.GetColumnWidth(1), 60);
    // The header has one item per column, which confirms the count from a second control.
    EXPECT_EQ(platform::HeaderCtrl(list.GetHeader()).GetItemCount(), 2);

    // The last argument is stored as the item's lParam, by which FindItem looks up row 1 further
    // down.
    EXPECT_EQ(list.InsertItem(0, L"a", 100), 0);
    EXPECT_EQ(list.InsertItem(1, L"b", 200), 1);
    EXPECT_TRUE(list.SetItemText(1, 1, L"b-detail"));
    EXPECT_EQ(list.GetItemText(1, 1), L"b-detail");
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_TRUE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), UINT(LVIS_SELECTED));
    // The search starts after the given index, so -1 takes in row 0 as well.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    // The call returns the style from before the change, here none.
    EXPECT_EQ(list.SetExtendedListViewStyle(LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT), 0u);
    EXPECT_TRUE(list.GetExtendedListViewStyle() & LVS_EX_FULLROWSELECT);
    RECT rect{};
    EXPECT_TRUE(list.GetSubItemRect(1, 1, LVIR_BOUNDS, &rect));
    // The cell is as wide as column 1, which was set to 60 above and not left at 80.
    EXPECT_EQ(rect.right - rect.left, 60);
    LVFINDINFOW find{};
    find.flags = LVFI_PARAM;
    find.lParam = 200;
    EXPECT_EQ(list.FindItem(&find), 1);
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST(ControlWrappers, ToolBarButtons)
{
    TestHost host;
    auto bar = CreateChild<platform::ToolBarCtrl>(host, TBSTYLE_FLAT | CCS_NORESIZE);
    // Has to come before any button is added: the control goes by this size to read the TBBUTTON
    // array.
    bar.SetButtonStructSize();
    // Zeroed, so the fields not set below have defined values; the first button keeps style 0, a
    // plain push button.
    TBBUTTON buttons[2]{};
    buttons[0].idCommand = 101;
    buttons[0].fsState = TBSTATE_ENABLED;
    buttons[0].iString = reinterpret_cast<INT_PTR>(L"Open");
    buttons[1].idCommand = 102;
    buttons[1].fsState = TBSTATE_ENABLED;
    buttons[1].fsStyle = BTNS_CHECK;
    ASSERT_TRUE(bar.AddButtons(2, buttons));
    EXPECT_EQ(bar.GetButtonCount(), 2);
    EXPECT_EQ(bar.CommandToIndex(102), 1);
    EXPECT_EQ(bar.GetButtonText(101), L"Open");
    // Checking, enabling and reading the state go by command number, while DeleteButton goes by
    // position. Removing position 0 therefore moves command 102 from index 1 to 0.
    EXPECT_TRUE(bar.CheckButton(102));
    EXPECT_TRUE(bar.GetState(102) & TBSTATE_CHECKED);
    EXPECT_TRUE(bar.EnableButton(101, false));
    EXPECT_FALSE(bar.GetState(101) & TBSTATE_ENABLED);
    EXPECT_TRUE(bar.DeleteButton(0));
    EXPECT_EQ(bar.CommandToIndex(102), 0);
}

TEST(ControlWrappers, RangesAndPositions)
{
    TestHost host;
    auto buddy = CreateChild<platform::Edit>(host);
    auto upDown = CreateChild<platform::UpDownCtrl>(host, UDS_SETBUDDYINT | UDS_NOTHOUSANDS);
    // The return value is the buddy from before, and there was none.
    EXPECT_EQ(upDown.SetBuddy(buddy), nullptr);
    EXPECT_EQ(upDown.GetBuddy(), buddy.m_hWnd);
    // Neither 70000 nor the position 65000 fits a signed 16-bit number, so a wrapper using the
    // older short messages would cut them off.
    upDown.SetRange32(-500, 70000);
    int lower = 0, upper = 0;
    upDown.GetRange32(lower, upper);
    EXPECT_EQ(lower, -500);
    EXPECT_EQ(upper, 70000);
    upDown.SetPos32(65000);
    // Starts as TRUE, so the check below passes only if the call clears it.
    BOOL error = TRUE;
    EXPECT_EQ(upDown.GetPos32(&error), 65000);
    EXPECT_FALSE(error);
    // UDS_SETBUDDYINT writes the position into the edit control, and UDS_NOTHOUSANDS keeps a
    // separator out of the text.
    EXPECT_EQ(buddy.GetWindowText(), L"65000");

    auto track = CreateChild<platform::TrackBarCtrl>(host);
    // A negative lower end shows that the sign survives the trip through the message parameters.
    track.SetRange(-10, 90);
    EXPECT_EQ(track.GetRangeMin(), -10);
    EXPECT_EQ(track.GetRangeMax(), 90);
    track.SetPos(40);
    EXPECT_EQ(track.GetPos(), 40);

    auto progress = CreateChild<platform::ProgressBarCtrl>(host);
    progress.SetRange(0, 50);
    progress.SetPos(20);
    // Setting a position returns the one before it: 20 comes back while 30 takes effect.
    EXPECT_EQ(progress.SetPos(30), 20);
    EXPECT_EQ(progress.GetPos(), 30);
}

TEST(ControlWrappers, TabsToolTipsAndDates)
{
    TestHost host;
    auto tabs = CreateChild<platform::TabCtrl>(host);
    EXPECT_EQ(tabs.InsertItem(0, L"One"), 0);
    EXPECT_EQ(tabs.InsertItem(1, L"Two", -1, 22), 1);
    EXPECT_EQ(tabs.GetItemCount(), 2);
    // The result is the tab selected before, and the first tab inserted had become the selected
    // one.
    EXPECT_EQ(tabs.SetCurSel(1), 0);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    RECT display{0, 0, 200, 120};
    // With false, the window's rectangle is turned into the area left for content, so the row of
    // tabs pushes the top down from 0.
    tabs.AdjustRect(false, &display);
    EXPECT_GT(display.top, 0);
    EXPECT_TRUE(tabs.DeleteItem(0));
    EXPECT_EQ(tabs.GetItemCount(), 1);

    platform::ToolTipCtrl tips;
    ASSERT_NE(tips.Create(platform::ToolTipCtrl::GetWndClassName(), host, nullptr, nullptr, WS_POPUP), nullptr);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // Makes uId a window handle instead of a number. The tool is identified by hwnd and uId
    // together, so the same structure serves to remove it again.
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = host;
    tool.uId = reinterpret_cast<UINT_PTR>(tabs.m_hWnd);
    tool.lpszText = const_cast<wchar_t*>(L"tip");
    EXPECT_TRUE(tips.AddTool(&tool));
    EXPECT_EQ(tips.GetToolCount(), 1);
    tips.DelTool(&tool);
    EXPECT_EQ(tips.GetToolCount(), 0);
    tips.DestroyWindow();

    auto date = CreateChild<platform::DateTimePickerCtrl>(host);
    // The third field is the day of the week and the fourth the day of the month, so this is 15
    // June 2004 at 10:30.
    SYSTEMTIME when{2004, 6, 0, 15, 10, 30, 0, 0};
    EXPECT_TRUE(date.SetSystemTime(GDT_VALID, &when));
    SYSTEMTIME read{};
    EXPECT_EQ(date.GetSystemTime(&read), DWORD(GDT_VALID));
    EXPECT_EQ(read.wYear, 2004);
    EXPECT_EQ(read.wMonth, 6);
    EXPECT_EQ(read.wDay, 15);
}

TEST(ControlWrappers, RichEditSelection)
{
    // Loading the library registers the rich edit window class, so it has to come before the
    // control is created. The inner block ends the host, and the control with it, before the
    // library is freed.
    HMODULE library = ::LoadLibraryW(L"riched20.dll");
    if (!library) GTEST_SKIP() << "no rich edit library";
    {
        TestHost host;
        auto rich = CreateChild<platform::RichEditCtrl>(host);
        ASSERT_TRUE(rich.IsWindow());
        rich.SetEventMask(ENM_CHANGE | ENM_SELCHANGE);
        EXPECT_EQ(rich.GetEventMask(), DWORD(ENM_CHANGE | ENM_SELCHANGE));
        rich.SetWindowText(L"abcdef");
        // Covers the characters at 1 and 2, "bc", so that replacing them with "XY" gives "aXYdef".
        rich.SetSel(CHARRANGE{1, 3});
        CHARRANGE range{};
        rich.GetSel(range);
        EXPECT_EQ(range.cpMin, 1);
        EXPECT_EQ(range.cpMax, 3);
        rich.ReplaceSel(L"XY");
        EXPECT_EQ(rich.GetWindowText(), L"aXYdef");
    }
    ::FreeLibrary(library);
}

TEST(ControlWrappers, StaticShowsABitmap)
{
    TestHost host;
    auto picture = CreateChild<platform::Static>(host, SS_BITMAP);
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 8, 8);
    ::ReleaseDC(nullptr, screen);
    // The call returns the bitmap shown before, and a new control has none.
    EXPECT_EQ(picture.SetBitmap(bitmap), nullptr);
    EXPECT_NE(picture.GetBitmap(), nullptr);
    // The control goes first, so the bitmap is no longer in use when it is deleted.
    picture.DestroyWindow();
    ::DeleteObject(bitmap);
}

} // namespace

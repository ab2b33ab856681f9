// The tree as a real window: style properties, its image list across
// windows, in-place label editing with its events, and the context menu from
// the mouse (selecting the item under it, also at negative screen
// coordinates) and from the keyboard.

#include <gtest/gtest.h>

#include <string>

#include "ControlHost.h"
#include "MemorySurface.h"
#include "ui/controls/VxlTree.h"

namespace {

// The signed coordinates of a packed position (GET_X_LPARAM, GET_Y_LPARAM).
int XOf(INT_PTR packed)
{
    // LOWORD gives 0 to 65535, and the cast to short brings back the sign: -600 is packed as 64936
    // and comes out as -600 again.
    return static_cast<short>(LOWORD(packed));
}
int YOf(INT_PTR packed)
{
    return static_cast<short>(HIWORD(packed));
}

class TreeTest : public ::testing::Test {
protected:
    // The default position lets the test framework make the fixture without arguments, while a
    // derived fixture can put the host elsewhere.
    explicit TreeTest(POINT at = {30, 30}) : host(300, 200, false, at) {}

    void SetUp() override
    {
        tree = host.Add(new CVxlTree);
        tree->m_alignX.SetFromInt(3);
        tree->m_alignY.SetFromInt(3);
        tree->m_stretchX.SetFromInt(1);
        tree->m_stretchY.SetFromInt(1);
        // Must come before Show, because only a new window takes this property.
        tree->m_editLabels.SetFromInt(1);
        host.Show();
        // Valid for the window made by Show. The items are inserted after that, into the live
        // control.
        hwnd = tree->GetHwnd();
        // The last arguments, 3, 1 and 2, are the items' data. They differ from the order of
        // inserting, so that sorting by them has a visible effect.
        alpha = tree->InsertItem(L"Alpha", 0, 0, TVI_ROOT, TVI_LAST, 3);
        beta = tree->InsertItem(L"Beta", 0, 0, TVI_ROOT, TVI_LAST, 1);
        gamma = tree->InsertItem(L"Gamma", 0, 0, TVI_ROOT, TVI_LAST, 2);
    }

    POINT ScreenCentreOf(HTREEITEM item)
    {
        RECT label{};
        // With true the rectangle covers only the label and not the whole row, so its centre lies
        // on the item's text. It is in client coordinates and is converted, as context menu
        // messages carry screen positions.
        tree->GetItemRect(item, &label, true);
        POINT centre{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
        ClientToScreen(hwnd, &centre);
        return centre;
    }

    HWND StartEditing(HTREEITEM item)
    {
        // The message answers with the edit control it opened, or null if editing did not start.
        return reinterpret_cast<HWND>(SendMessageW(hwnd, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item)));
    }

    ControlHost host;
    CVxlTree* tree = nullptr;
    HWND hwnd = nullptr;
    HTREEITEM alpha = nullptr, beta = nullptr, gamma = nullptr;
};

TEST(VxlTree, StylesFollowTheProperties)
{
    ControlHost host;
    auto* tree = host.Add(new CVxlTree);
    host.Show();
    // Asks for the window on each call, because the tree gets a new one further down.
    const auto style = [&] { return static_cast<DWORD>(GetWindowLongPtrW(tree->GetHwnd(), GWL_STYLE)); };
    const DWORD defaults = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_TRACKSELECT;
    // The mask includes TVS_EDITLABELS, so this also shows that label editing is off by default.
    EXPECT_EQ(style() & (defaults | TVS_EDITLABELS), defaults);
    EXPECT_NE(GetWindowLongPtrW(tree->GetHwnd(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    // This property and the next one reach the existing window at once.
    tree->m_hasLines = false;
    EXPECT_EQ(style() & TVS_HASLINES, 0u);
    tree->m_trackSelect = false;
    EXPECT_EQ(style() & TVS_TRACKSELECT, 0u);
    tree->m_editLabels = true;   // only a new window takes it
    EXPECT_EQ(style() & TVS_EDITLABELS, 0u);
    tree->DestroyWindow();
    tree->Create();
    // The new window takes up the editing style, and the lines stay off because the property, not
    // the old window, holds the setting.
    EXPECT_NE(style() & TVS_EDITLABELS, 0u);
    EXPECT_EQ(style() & TVS_HASLINES, 0u);
}

TEST(VxlTree, TheImageListOutlivesItsWindows)
{
    ControlHost host;
    auto* tree = host.Add(new CVxlTree);
    // The images are added before there is any window, so the tree has to keep the list itself and
    // give it to the window later.
    for (int i = 0; i < 2; ++i) {
        MemorySurface image(16, 16, i == 0 ? RGB(255, 0, 0) : RGB(0, 255, 255));
        HBITMAP bitmap = image.ReleaseBitmap();
        EXPECT_EQ(tree->AddImage(bitmap), i);
        // The bitmap remains the test's own and is deleted as soon as it has been added, so the
        // list must not depend on it.
        DeleteObject(bitmap);
    }
    // A shared system icon, which must not be destroyed. It takes the next index after the two
    // bitmaps, since both kinds go into one list.
    HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    EXPECT_EQ(tree->AddIcon(icon), 2);
    host.Show();
    HIMAGELIST list = reinterpret_cast<HIMAGELIST>(SendMessageW(tree->GetHwnd(), TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), 3);

    tree->DestroyWindow();
    EXPECT_EQ(ImageList_GetImageCount(list), 3);   // still alive
    tree->Create();
    // The new window gets the very same list, so the image indices held by items stay good.
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(tree->GetHwnd(), TVM_GETIMAGELIST, TVSIL_NORMAL, 0)), list);

    // Added to a live window, an image reaches the window's list at once.
    MemorySurface more(16, 16, RGB(0, 0, 255));
    HBITMAP bitmap = more.ReleaseBitmap();
    EXPECT_EQ(tree->AddImage(bitmap), 3);
    DeleteObject(bitmap);
    EXPECT_EQ(ImageList_GetImageCount(list), 4);
}

TEST_F(TreeTest, ANewLabelNeedsAHandlerThatKeepsIt)
{
    // No handler is connected yet, so the new text is dropped and the item keeps its old label.
    HWND editor = StartEditing(beta);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(tree->IsEditingLabel());
    SetWindowTextW(editor, L"Brake");
    SendMessageW(editor, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_FALSE(tree->IsEditingLabel());
    EXPECT_EQ(tree->GetItemText(beta), L"Beta");

    // Answers 1 to accept the new label. The text is copied during the call, as the pointer
    // belongs to the notification and is not to be kept.
    struct Keeper {
        std::wstring seen;
        HTREEITEM item = nullptr;
        bool textGiven = false;
        int OnEnd(INT_PTR, INT_PTR item, INT_PTR text)
        {
            this->item = reinterpret_cast<HTREEITEM>(item);
            textGiven = text != 0;
            if (text) seen = reinterpret_cast<const wchar_t*>(text);
            return 1;
        }
    } keeper;
    tree->EndLabelEditEvent.SetHandler(MakeEventHandler(&keeper, &Keeper::OnEnd));
    editor = StartEditing(beta);
    ASSERT_NE(editor, nullptr);
    SetWindowTextW(editor, L"Brake");
    SendMessageW(editor, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(keeper.item, beta);
    EXPECT_EQ(keeper.seen, L"Brake");
    EXPECT_EQ(tree->GetItemText(beta), L"Brake");

    // Escape cancels: the handler is told so with no text.
    editor = StartEditing(gamma);
    ASSERT_NE(editor, nullptr);
    SetWindowTextW(editor, L"Gear");
    SendMessageW(editor, WM_KEYDOWN, VK_ESCAPE, 1);
    // The edit before this one left the flag true, so false also proves that the handler was
    // called for the cancelled edit.
    EXPECT_FALSE(keeper.textGiven);
    EXPECT_EQ(tree->GetItemText(gamma), L"Gamma");
    EXPECT_FALSE(tree->IsEditingLabel());
}

TEST_F(TreeTest, ABeginHandlerCanRefuseTheEdit)
{
    EventProbe begin;
    // A nonzero answer refuses the edit before it begins.
    begin.answer = 1;
    tree->BeginLabelEditEvent.SetHandler(MakeEventHandler(&begin, &EventProbe::OnEvent));
    StartEditing(alpha);
    EXPECT_EQ(begin.calls, 1);
    EXPECT_EQ(begin.b, reinterpret_cast<INT_PTR>(alpha));
    EXPECT_FALSE(tree->IsEditingLabel());
    HWND editor = reinterpret_cast<HWND>(SendMessageW(hwnd, TVM_GETEDITCONTROL, 0, 0));
    // Either outcome will do: no edit control at all, or one that exists but is not shown.
    EXPECT_TRUE(!editor || !IsWindowVisible(editor));
    EXPECT_EQ(tree->GetItemText(alpha), L"Alpha");
}

TEST_F(TreeTest, EnterInTheEditorDoesNotReachTheDialog)
{
    EventProbe end;
    end.answer = 1;
    tree->EndLabelEditEvent.SetHandler(MakeEventHandler(&end, &EventProbe::OnEvent));
    HWND editor = StartEditing(alpha);
    ASSERT_NE(editor, nullptr);
    // The key press as it would come from the queue, because the dialog code looks at the message
    // itself.
    MSG asked{editor, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    // With this answer the dialog leaves Enter to the editor instead of turning it into a press of
    // its default button.
    EXPECT_EQ(SendMessageW(editor, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&asked)) & DLGC_WANTALLKEYS,
              DLGC_WANTALLKEYS);
    SetWindowTextW(editor, L"Alps");
    // Follows a normal message loop: IsDialogMessageW has already passed on what it handles, so
    // the key is dispatched here only if it declined. The editor then gets Enter exactly once, and
    // the end event fires once.
    if (!IsDialogMessageW(host.GetHwnd(), &asked)) {
        TranslateMessage(&asked);
        DispatchMessageW(&asked);
    }
    EXPECT_TRUE(host.commands.empty());   // no IDOK for the dialog
    EXPECT_EQ(end.calls, 1);
    EXPECT_EQ(tree->GetItemText(alpha), L"Alps");
}

TEST_F(TreeTest, KeysWhileEditingStayWithTheEditor)
{
    EventProbe keys;
    tree->KeyDownEvent.SetHandler(MakeEventHandler(&keys, &EventProbe::OnEvent));
    // Gives the arrow key a known starting point: Down then leads from alpha to beta.
    tree->SelectItem(alpha);
    SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(keys.calls, 1);
    EXPECT_EQ(keys.b, VK_DOWN);
    EXPECT_EQ(tree->GetSelectedItem(), beta);   // the control moved first

    ASSERT_NE(StartEditing(beta), nullptr);
    // Sent to the tree and not to the editor. While a label is being edited, the tree neither
    // reports the key nor moves the selection.
    SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(keys.calls, 1);
    EXPECT_EQ(tree->GetSelectedItem(), beta);
    tree->EndEditLabelNow(true);
    EXPECT_FALSE(tree->IsEditingLabel());
}

TEST_F(TreeTest, SelectionAndDoubleClickEvents)
{
    EventProbe changes, doubleClicks;
    tree->SelChangedEvent.SetHandler(MakeEventHandler(&changes, &EventProbe::OnEvent));
    tree->DblClkEvent.SetHandler(MakeEventHandler(&doubleClicks, &EventProbe::OnEvent));
    tree->SelectItem(alpha);
    tree->SelectItem(gamma);
    EXPECT_EQ(changes.calls, 2);
    // The probe keeps the last call: the newly selected item is in b and the one before it in c.
    EXPECT_EQ(changes.b, reinterpret_cast<INT_PTR>(gamma));
    EXPECT_EQ(changes.c, reinterpret_cast<INT_PTR>(alpha));

    RECT label{};
    tree->GetItemRect(gamma, &label, true);
    // Two pixels inside the corner of the label, in client coordinates, so the click lands on the
    // item itself.
    SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(label.left + 2, label.top + 2));
    EXPECT_EQ(doubleClicks.calls, 1);
    EXPECT_EQ(doubleClicks.b, reinterpret_cast<INT_PTR>(gamma));
}

TEST_F(TreeTest, RightClickSelectsWhenNothingIsSelected)
{
    ASSERT_EQ(tree->GetSelectedItem(), nullptr);
    RECT label{};
    tree->GetItemRect(gamma, &label, true);
    const LPARAM at = MAKELPARAM(label.left + 2, label.top + 2);
    // The control tracks the button until it is released.
    PostMessageW(hwnd, WM_RBUTTONUP, 0, at);
    SendMessageW(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, at);
    EXPECT_EQ(tree->GetSelectedItem(), gamma);

    // The same point moved up by the height of one row, which is on beta, the item above gamma.
    tree->SelectItemAt(POINT{label.left + 2, label.top + 2 - (label.bottom - label.top)});
    EXPECT_EQ(tree->GetSelectedItem(), beta);
    tree->SelectItemAt(POINT{5, 190});   // below the items: nothing there
    EXPECT_EQ(tree->GetSelectedItem(), beta);
}

TEST_F(TreeTest, ContextMenuFromTheMouseSelectsTheItemUnderIt)
{
    EventProbe menus;
    SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(1, 1));
    EXPECT_EQ(tree->GetSelectedItem(), nullptr);   // no handlers: nothing at all

    tree->ContextMenuEvent.SetHandler(MakeEventHandler(&menus, &EventProbe::OnEvent));
    // Another item is selected first, so the check below shows that the menu moves an existing
    // selection to the item under the mouse.
    tree->SelectItem(alpha);
    const POINT at = ScreenCentreOf(beta);
    SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(at.x, at.y));
    EXPECT_EQ(menus.calls, 1);
    EXPECT_EQ(tree->GetSelectedItem(), beta);
    EXPECT_EQ(menus.b, reinterpret_cast<INT_PTR>(beta));
    EXPECT_EQ(XOf(menus.c), at.x);
    EXPECT_EQ(YOf(menus.c), at.y);

    // Away from the items the menu is for no item.
    POINT empty{5, 190};
    ClientToScreen(hwnd, &empty);
    SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(empty.x, empty.y));
    EXPECT_EQ(menus.b, 0);
}

TEST_F(TreeTest, ContextMenuFromTheKeyboard)
{
    EventProbe menus;
    tree->ContextMenuEvent.SetHandler(MakeEventHandler(&menus, &EventProbe::OnEvent));
    // The position -1, -1 is how Windows marks a context menu asked for by keyboard. With no item
    // selected, the menu is for no item and goes to the top left corner of the client area.
    SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
    POINT corner{0, 0};
    ClientToScreen(hwnd, &corner);
    EXPECT_EQ(menus.b, 0);
    EXPECT_EQ(XOf(menus.c), corner.x);
    EXPECT_EQ(YOf(menus.c), corner.y);

    // A selected item scrolled out of view comes back, the menu at its label.
    HTREEITEM last = nullptr;
    // Forty more rows do not fit into a host 200 high, and last ends up as the bottom one.
    for (int i = 0; i < 40; ++i) last = tree->InsertItem(L"Channel", 0, 0, TVI_ROOT, TVI_LAST, 0);
    tree->SelectItem(last);
    // Scrolls back to the top, which pushes the selected item below the visible area; the
    // assertion below makes sure of that before the key is simulated.
    tree->EnsureVisible(alpha);
    RECT label{};
    RECT client{};
    GetClientRect(hwnd, &client);
    tree->GetItemRect(last, &label, true);
    ASSERT_GT(label.top, client.bottom);
    SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
    // Read again, as the message has scrolled the tree and the old rectangle no longer holds. The
    // centre below is taken after the scrolling for the same reason.
    tree->GetItemRect(last, &label, true);
    EXPECT_LE(label.bottom, client.bottom);
    EXPECT_EQ(menus.b, reinterpret_cast<INT_PTR>(last));
    const POINT centre = ScreenCentreOf(last);
    EXPECT_EQ(XOf(menus.c), centre.x);
    EXPECT_EQ(YOf(menus.c), centre.y);
}

// A screen to the left of the main one has negative coordinates.
class TreeOnLeftScreenTest : public TreeTest {
protected:
    // The host is 300 wide and starts at -600, so the tree lies wholly left of zero.
    TreeOnLeftScreenTest() : TreeTest(POINT{-600, 40}) {}
};

TEST_F(TreeOnLeftScreenTest, ContextMenuAtNegativeCoordinates)
{
    EventProbe menus;
    tree->ContextMenuEvent.SetHandler(MakeEventHandler(&menus, &EventProbe::OnEvent));
    const POINT at = ScreenCentreOf(gamma);
    ASSERT_LT(at.x, 0);
    // Packing keeps only 16 bits of each coordinate. If the tree read them back without their
    // sign, the point would be far to the right and hit no item.
    SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(at.x, at.y));
    EXPECT_EQ(tree->GetSelectedItem(), gamma);
    EXPECT_EQ(menus.b, reinterpret_cast<INT_PTR>(gamma));
    EXPECT_EQ(XOf(menus.c), at.x);
    EXPECT_EQ(YOf(menus.c), at.y);
}

// Gets the data of two items, not their handles. A positive result puts a after b: for gamma and
// beta in direction 1 it is (2 - 1) * 1 = 1, so beta comes first, and direction -1 reverses this.
int CALLBACK ByData(LPARAM a, LPARAM b, LPARAM direction)
{
    return static_cast<int>((a - b) * direction);
}

TEST_F(TreeTest, SortsChildrenByTheirData)
{
    // By data the order is beta 1, gamma 2, alpha 3.
    tree->SortChildren(TVI_ROOT, ByData, 1);
    EXPECT_EQ(tree->GetRootItem(), beta);
    EXPECT_EQ(tree->GetNextSiblingItem(beta), gamma);
    // The direction is handed through to the compare function, which now puts alpha with its 3 at
    // the top.
    tree->SortChildren(TVI_ROOT, ByData, -1);
    EXPECT_EQ(tree->GetRootItem(), alpha);
}

} // namespace

// Reflected notifications: a parent sends its children's notifications back
// to them as message + 0x2000, where their own maps handle them.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <olectl.h>

#include "TestHost.h"
#include "platform/controls/Button.h"
#include "platform/controls/ListViewCtrl.h"
#include "platform/window/Reflection.h"
#include "platform/window/WindowImpl.h"

namespace {

constexpr UINT kMenuCommand = 4711;

// Stands between the host and the control under test. Commands with no control handle in lParam
// are kept, as there is no child to send them to; other messages go to ReflectNotifications, whose
// answer becomes the parent's.
class ReflectingParent : public platform::WindowImpl<ReflectingParent> {
public:
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (mapId != 0) return false;
        if (message == WM_COMMAND && lParam == 0) {
            OnMenuCommand(platform::CommandId(wParam));
            return true;
        }
        return platform::ReflectNotifications(hwnd, message, wParam, lParam, result);
    }
    void OnMenuCommand(UINT id) { lastMenuCommand = id; }
    UINT lastMenuCommand = 0;
};

// A system button under a class name of its own, so that its messages pass through this map before
// the system procedure. It counts reflected clicks apart from plain WM_COMMAND messages, which
// tells whether the parent shifted the number.
class ReflectedButton : public platform::WindowImpl<ReflectedButton, platform::Button> {
public:
    static platform::WindowClassInfo GetWndClassInfo() { return {L"PlatformTests.ReflectedButton", L"BUTTON"}; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (mapId != 0) return false;
        // OCM_COMMAND is WM_COMMAND + 0x2000, 0x0111 becoming 0x2111, while wParam still carries
        // the notification code in its high word.
        if (message == OCM_COMMAND && platform::CommandCode(wParam) == BN_CLICKED) {
            OnClicked();
            return true;
        }
        if (message == WM_COMMAND) ++unreflectedCommands;
        return platform::DefaultReflectionHandler(hwnd, message, wParam, lParam, result);
    }
    void OnClicked() { ++clicks; }
    int clicks = 0;
    int unreflectedCommands = 0;
};

class ReflectedList : public platform::WindowImpl<ReflectedList, platform::ListViewCtrl> {
public:
    static platform::WindowClassInfo GetWndClassInfo() { return {L"PlatformTests.ReflectedList", WC_LISTVIEWW}; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (mapId != 0) return false;
        // The code is checked before the cast below, because lParam points to an NMLISTVIEW only
        // for some notifications; others share just the NMHDR at its start.
        if (message == OCM_NOTIFY && platform::NotifyHeader(lParam)->code == LVN_ITEMCHANGED) {
            OnItemChanged(*reinterpret_cast<const NMLISTVIEW*>(lParam));
            return true;
        }
        return platform::DefaultReflectionHandler(hwnd, message, wParam, lParam, result);
    }
    void OnItemChanged(const NMLISTVIEW& change)
    {
        // A change that clears the selection arrives here too, with the bit off in uNewState, and
        // must not replace the item last selected.
        if (change.uNewState & LVIS_SELECTED) lastSelected = change.iItem;
    }
    int lastSelected = -1;
};

TEST(Reflection, ParentSendsAButtonClickBackToTheButton)
{
    TestHost host;
    ReflectingParent parent;
    ASSERT_NE(parent.Create(host), nullptr);
    ReflectedButton button;
    RECT place{0, 0, 80, 24};
    ASSERT_NE(button.Create(parent, &place, L"Press", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 12), nullptr);

    // The button procedure sends WM_COMMAND to the parent, which sends it back as OCM_COMMAND.
    // These are sends, not posts, so the count is ready when Click returns.
    button.Click();
    EXPECT_EQ(button.clicks, 1);
    EXPECT_EQ(button.unreflectedCommands, 0);

    // A command without a control is the parent's own.
    ::SendMessageW(parent, WM_COMMAND, kMenuCommand, 0);
    EXPECT_EQ(parent.lastMenuCommand, kMenuCommand);
    EXPECT_EQ(button.clicks, 1);
}

TEST(Reflection, ParentSendsAListViewNotificationBackToTheList)
{
    TestHost host;
    ReflectingParent parent;
    ASSERT_NE(parent.Create(host), nullptr);
    ReflectedList list;
    RECT place{0, 0, 200, 100};
    ASSERT_NE(list.Create(parent, &place, nullptr, WS_CHILD | WS_VISIBLE | LVS_REPORT), nullptr);
    ASSERT_EQ(list.InsertItem(0, L"first"), 0);
    ASSERT_EQ(list.InsertItem(1, L"second"), 1);

    // Selecting the item makes the list send LVN_ITEMCHANGED to its parent, which returns it as
    // OCM_NOTIFY before this call ends.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.lastSelected, 1);
}

// The parent reflects WM_CTLCOLORBTN, the button's map has no case for it, and
// DefaultReflectionHandler must answer as for the unshifted message. Default processing of the
// shifted number would give 0 instead of a brush.
TEST(Reflection, UnhandledReflectedMessagesGetTheDefaultOfTheOriginal)
{
    TestHost host;
    ReflectingParent parent;
    ASSERT_NE(parent.Create(host), nullptr);
    ReflectedButton button;
    ASSERT_NE(button.Create(parent, nullptr, L"Colour", WS_CHILD | BS_PUSHBUTTON), nullptr);

    HDC dc = ::GetDC(button);
    const LRESULT brush =
        ::SendMessageW(parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(button.m_hWnd));
    ::ReleaseDC(button, dc);
    // System colour brushes are shared and owned by the system, so the handles can be compared
    // directly and are not deleted.
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), ::GetSysColorBrush(COLOR_BTNFACE));
}

TEST(Reflection, FindsTheChildEachMessageConcerns)
{
    // A made-up value: the cases only compare handles, so no window has to exist.
    HWND child = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
    NMHDR header{child, 3, NM_CLICK};
    DRAWITEMSTRUCT drawItem{};
    drawItem.CtlType = ODT_BUTTON;
    drawItem.hwndItem = child;
    // Keeps the child's handle in hwndItem, so only the ODT_MENU type can lead to the null answer.
    // For a real menu item that field holds a menu handle, not a window.
    DRAWITEMSTRUCT drawMenu = drawItem;
    drawMenu.CtlType = ODT_MENU;
    DELETEITEMSTRUCT deleteItem{};
    deleteItem.hwndItem = child;
    const LPARAM childParam = reinterpret_cast<LPARAM>(child);

    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        HWND expected;
    };
    // Where the child is found depends on the message: in lParam itself, or in the structure it
    // points to. WM_PARENTNOTIFY needs its low word read first, since lParam is the child for
    // WM_CREATE but a pointer position for WM_LBUTTONDOWN. WM_SIZE carries the child's value in
    // lParam and must still give null, as it is no child's notification.
    const Case cases[] = {
        {WM_COMMAND, MAKEWPARAM(3, BN_CLICKED), childParam, child},
        {WM_COMMAND, 3, 0, nullptr},   // menu or accelerator
        {WM_NOTIFY, 3, reinterpret_cast<LPARAM>(&header), child},
        {WM_DRAWITEM, 3, reinterpret_cast<LPARAM>(&drawItem), child},
        {WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&drawMenu), nullptr},
        {WM_DELETEITEM, 3, reinterpret_cast<LPARAM>(&deleteItem), child},
        {WM_HSCROLL, SB_LINEDOWN, childParam, child},
        {WM_VSCROLL, SB_LINEDOWN, 0, nullptr},   // the window's own scroll bar
        {WM_CTLCOLORSTATIC, 0, childParam, child},
        {WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, 3), childParam, child},
        {WM_PARENTNOTIFY, MAKEWPARAM(WM_LBUTTONDOWN, 0), MAKELPARAM(4, 4), nullptr},
        {WM_SIZE, 0, childParam, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ReflectionTarget(nullptr, c.message, c.wParam, c.lParam), c.expected)
            << "message " << c.message;
    }
}

} // namespace

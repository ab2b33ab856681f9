// The OK/Cancel, Close and layout dialogs: their button row, the default
// button, the Help button that follows the help id, and the keys and clicks
// that end them.

#include <gtest/gtest.h>

#include "DialogTestWindows.h"
#include "ui/dialogs/VxlCloseDialog.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

namespace {

using OkCancelDialog = Scripted<CVxlOkCancelDialog>;
using CloseDialog = Scripted<CVxlCloseDialog>;

} // namespace

// The script lambdas run while the dialog is live and store what they see in locals captured by
// reference. The expectations come after DoModal returns, when the button windows can no longer be
// asked.
TEST(VxlOkCancelDialog, ButtonRowDefaultButtonAndHelp)
{
    FakeConsole console;
    MainFrameInContext frame(&console);
    OkCancelDialog dialog;
    // The 50 here returns below as ok.top > 50, the check that the button row lies under the
    // content.
    dialog.GetRootPanel()->AddChild(SizedControl(500, 50, 0, 1));
    dialog.SetHelpId(5);
    // Repeating the same id must change nothing: the checks below still expect one Help button and
    // a single topic 5 from one click.
    dialog.SetHelpId(5);
    RECT ok{}, cancel{}, help{}, client{};
    std::wstring okText, cancelText, helpText;
    LRESULT defaultId = 0;
    bool okIsDefault = false;
    dialog.script = [&](OkCancelDialog& running) {
        HWND hwnd = running.GetHwnd();
        GetClientRect(hwnd, &client);
        ok = PlacementOf(GetDlgItem(hwnd, IDOK));
        cancel = PlacementOf(GetDlgItem(hwnd, IDCANCEL));
        help = PlacementOf(GetDlgItem(hwnd, 9));
        okText = WindowTextOf(GetDlgItem(hwnd, IDOK));
        cancelText = WindowTextOf(GetDlgItem(hwnd, IDCANCEL));
        helpText = WindowTextOf(GetDlgItem(hwnd, 9));
        defaultId = SendMessageW(hwnd, DM_GETDEFID, 0, 0);

        // A button's type sits in the low four bits of its style, so the rest is masked off before
        // the compare. The framework's own flag and the Win32 style have to agree.
        okIsDefault = running.GetOkButton()->IsDefault() &&
                      (GetWindowLongPtrW(GetDlgItem(hwnd, IDOK), GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON;
        // The Help click is sent first and must leave the dialog running. It is the Cancel click
        // after it that makes DoModal return 2, the value of IDCANCEL.
        SendMessageW(GetDlgItem(hwnd, 9), BM_CLICK, 0, 0);
        SendMessageW(GetDlgItem(hwnd, IDCANCEL), BM_CLICK, 0, 0);
    };
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(okText, L"&OK");
    EXPECT_EQ(cancelText, L"Cancel");
    EXPECT_EQ(helpText, L"Help");
    // DM_GETDEFID returns the id in the low word and DC_HASDEFID in the high word, so the whole
    // result would not equal IDOK.
    EXPECT_EQ(LOWORD(defaultId), IDOK);
    EXPECT_TRUE(okIsDefault);
    // OK, Cancel, Help: at the bottom right, in a row.
    EXPECT_LT(ok.right, cancel.left);
    EXPECT_LT(cancel.right, help.left);
    EXPECT_EQ(ok.top, cancel.top);
    EXPECT_EQ(help.top, cancel.top);
    EXPECT_GT(ok.left, client.right / 2);
    EXPECT_GE(help.right, client.right - 16);
    EXPECT_GT(ok.top, 50);
    EXPECT_EQ(console.topics, std::vector<int>{5});

    // Without a help id the Help button leaves the row.
    dialog.SetHelpId(-1);
    // Starts as a value that is not null, so the nullptr expected below can only come from the
    // script having run and found no Help button.
    HWND helpAfter = reinterpret_cast<HWND>(1);
    dialog.script = [&](OkCancelDialog& running) {
        helpAfter = GetDlgItem(running.GetHwnd(), 9);
        SendMessageW(GetDlgItem(running.GetHwnd(), IDOK), BM_CLICK, 0, 0);
    };
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(helpAfter, nullptr);
    // The count spans both runs of this dialog: Cancel in the first must add nothing and OK in the
    // second must add one.
    EXPECT_EQ(dialog.applies, 1);
}

TEST(VxlOkCancelDialog, EnterAndEscapeReachOkAndCancel)
{
    struct Case {
        WPARAM key;
        int expected;
    };
    for (const Case& c : {Case{VK_RETURN, 1}, Case{VK_ESCAPE, 2}}) {
        OkCancelDialog dialog;
        TestControl* control = SizedControl(100, 30);
        dialog.GetRootPanel()->AddChild(control);
        dialog.script = [&](OkCancelDialog& running) {
            // Both keys are aimed at the Cancel button. Enter must still end with 1, so the
            // outcome follows the key and not the button that receives it.
            HWND target = GetDlgItem(running.GetHwnd(), IDCANCEL);
            // Posted, so that the key passes through the modal message loop. SendMessageW would go
            // straight to the button's window procedure and skip whatever the loop does with keys.
            PostMessageW(target, WM_KEYDOWN, c.key, 0);
            // Should the key be lost, the loop ends (0) instead of hanging.
            SetTimer(running.GetHwnd(), 1, 3000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); });
        };
        const int result = dialog.DoModal();
        EXPECT_EQ(result, c.expected) << c.key;
        MSG quit;
        // After a timeout the WM_QUIT may still be queued, and it would end the loop of the next
        // case at once.
        if (result == 0) PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
}

TEST(VxlCloseDialog, CloseEndsWithOkAndHelpFollowsTheHelpId)
{
    CloseDialog dialog;
    dialog.SetHelpId(7);
    std::wstring closeText;
    HWND help = nullptr;
    // The Close button carries the id IDOK, which is why it is looked up by that id and why the
    // dialog ends with 1.
    dialog.script = [&](CloseDialog& running) {
        closeText = WindowTextOf(GetDlgItem(running.GetHwnd(), IDOK));
        help = GetDlgItem(running.GetHwnd(), 9);
        SendMessageW(GetDlgItem(running.GetHwnd(), IDOK), BM_CLICK, 0, 0);
    };
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(closeText, L"Cl&ose");
    EXPECT_NE(help, nullptr);
    EXPECT_EQ(dialog.GetHelpId(), 7);
}

TEST(VxlLayoutDialog, ContentComesFromTheLayoutAboveTheButtons)
{
    Scripted<CVxlLayoutDialog<CVxlOkCancelDialog>> dialog(L"okcanceltest.ui");
    // The controls are found before DoModal, so the layout's objects exist once the constructor is
    // done, while their handles are read later, inside the script.
    IVxlWindow* action = dialog.FindControl("Action");
    ASSERT_NE(action, nullptr);
    ASSERT_NE(dialog.FindControl("Remember"), nullptr);
    RECT actionRect{}, okRect{};
    HWND actionParent = nullptr;
    HWND dialogHwnd = nullptr;
    struct Counter {
        int clicks = 0;
        int Count(INT_PTR, INT_PTR, INT_PTR) { return ++clicks; }
    } counter;
    dialog.script = [&](auto& running) {
        actionParent = GetParent(action->GetHwnd());
        dialogHwnd = running.GetHwnd();
        actionRect = PlacementOf(action->GetHwnd());
        okRect = PlacementOf(GetDlgItem(running.GetHwnd(), IDOK));
        // A click of a content button is its own, not the dialog's.
        static_cast<CVxlButton*>(action)->ClickEvent.AppendHandler(MakeEventHandler(&counter, &Counter::Count));
        // Sent, so the handler has counted the click before the next line runs.
        SendMessageW(action->GetHwnd(), BM_CLICK, 0, 0);
        // Posted, so that it is handled after the script has returned.
        PostMessageW(running.GetHwnd(), WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(dialog.DoModal(), 1);
    // The content's Win32 parent is the dialog itself, with no window of a panel in between.
    EXPECT_EQ(actionParent, dialogHwnd);
    EXPECT_LT(actionRect.bottom, okRect.top);
    EXPECT_EQ(counter.clicks, 1);
}

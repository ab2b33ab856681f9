// The query dialog: the initial value shown selected, an empty answer
// refused with an error box, spaces accepted, Cancel keeping the value.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DialogTestWindows.h"
#include "RealInput.h"
#include "ui/dialogs/VxlQueryDialog.h"

namespace {

using QueryDialog = Scripted<CVxlQueryDialog>;

// At namespace scope because a timer callback is a plain function and cannot capture the test's
// locals.
std::wstring g_boxText;

// Closes the error box once it is up, keeping its text.
void CALLBACK CloseErrorBox(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    // While the box is not up yet, the timer keeps running and the next tick looks again.
    HWND box = FindWindowW(L"#32770", L"Invalid Data");
    if (!box) return;
    KillTimer(hwnd, id);
    wchar_t text[128] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 128);
    g_boxText = text;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

} // namespace

TEST(VxlQueryDialog, RefusesAnEmptyAnswerAndAcceptsSpaces)
{
    QueryDialog dialog;
    dialog.SetTitle(L"New Alias");
    dialog.SetPrompt(L"Alias name:");
    dialog.SetValue(L"Engine");
    std::wstring caption, shown;
    DWORD selection = 0;
    bool stillRunning = false;
    bool focusInEdit = false;
    bool focusedAtOpen = false;
    dialog.script = [&](QueryDialog& running) {
        HWND edit = running.GetEdit()->GetHwnd();
        focusedAtOpen = GetFocus() == edit;
        caption = WindowTextOf(running.GetHwnd());
        shown = WindowTextOf(edit);
        // EM_GETSEL packs the start into the low word and the end into the high word, so all of
        // "Engine" selected reads as 0 and 6.
        selection = static_cast<DWORD>(SendMessageW(edit, EM_GETSEL, 0, 0));
        SetWindowTextW(edit, L"");
        g_boxText.clear();
        // The timer must be set before IDOK is sent: that call does not return until the error box
        // is closed, and the box's own message loop is what runs CloseErrorBox.
        SetTimer(running.GetHwnd(), 1, 50, &CloseErrorBox);
        SendMessageW(running.GetHwnd(), WM_COMMAND, IDOK, 0);
        // An end code of 0 means the dialog has not been ended; OK ends it with 1 and Cancel with
        // 2.
        stillRunning = running.GetEndCode() == 0;
        focusInEdit = GetFocus() == edit;
        SetWindowTextW(edit, L"  ");
        // Posted rather than sent, so the script finishes before the dialog handles OK.
        PostMessageW(running.GetHwnd(), WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(caption, L"New Alias");
    EXPECT_EQ(shown, L"Engine");
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 6);
    EXPECT_TRUE(focusedAtOpen);
    EXPECT_TRUE(stillRunning);
    EXPECT_TRUE(focusInEdit);
    EXPECT_EQ(g_boxText, L"Please enter a non empty value.");
    EXPECT_EQ(dialog.GetValue(), L"  ");

    // Runs the same object a second time; the edited text is dropped and the two spaces from the
    // first run remain.
    dialog.script = [](QueryDialog& running) {
        SetWindowTextW(running.GetEdit()->GetHwnd(), L"changed");
        PostMessageW(running.GetHwnd(), WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(dialog.GetValue(), L"  ");
}

TEST(VxlQueryDialog, OpensWithTheValueInViewAndTypingReplacesIt)
{
    QueryDialog dialog;
    dialog.SetTitle(L"New Alias");
    dialog.SetPrompt(L"Alias name:");
    dialog.SetValue(L"Engine speed at the crank");
    LRESULT firstVisible = -1;
    int inkInEdit = 0;
    std::wstring typed;
    dialog.steps = {
        [&](QueryDialog& running) {
            HWND edit = running.GetEdit()->GetHwnd();
            // For a one-line edit: the first character in view.
            firstVisible = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
            RECT left{};
            GetClientRect(edit, &left);
            // Looks at no more than the leftmost 60 pixels, where the text begins. The corner
            // pixel serves as background, and pixels that differ from it count as ink.
            left.right = std::min<LONG>(left.right, 60);
            const ScreenPixels pixels(edit, left);
            inkInEdit = pixels.CountOtherThan(pixels.At(0, 0));
            // Letter keys without Shift give lower case, hence "rpm". The first one replaces the
            // selected value, and the text is read in the next step, after the edit has handled
            // the keys.
            PressKeys({'R'});
            PressKeys({'P'});
            PressKeys({'M'});
        },
        [&](QueryDialog& running) {
            typed = WindowTextOf(running.GetEdit()->GetHwnd());
            PressKeys({VK_RETURN});   // the edit has the focus: OK is the default
        },
        [](QueryDialog& running) {
            // If Enter failed to close the dialog, Cancel ends it with 2, so the test fails
            // instead of hanging.
            if (running.GetHwnd()) PostMessageW(running.GetHwnd(), WM_COMMAND, IDCANCEL, 0);
        },
    };
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(firstVisible, 0);
    EXPECT_GT(inkInEdit, 20);   // the selected start of the text is drawn
    EXPECT_EQ(typed, L"rpm");
    EXPECT_EQ(dialog.GetValue(), L"rpm");
}

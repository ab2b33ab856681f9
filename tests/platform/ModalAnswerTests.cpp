// The answering thread of the tests' modal helpers: an answer that fails
// ends within its time, one whose steps keep coming through runs on past
// it, and the menus, dialogs and message boxes a failed answer leaves open
// are ended, innermost first, so that the test running them fails instead
// of hanging.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ModalDialogs.h"

namespace {

// Short times, so that each case costs a few seconds at most.
constexpr modal::AnswerTimes kShort{2000, 500};

constexpr UINT kAskInner = WM_APP + 1;

std::vector<std::wstring> g_ended;

// A dialog that asks a yes/no question over itself once it is up: two
// modal loops, the inner one without a Cancel button.
INT_PTR CALLBACK AskingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        ::PostMessageW(dialog, kAskInner, 0, 0);
        return TRUE;
    case kAskInner:
        ::MessageBoxW(dialog, L"Keep going?", L"Inner", MB_YESNO);
        g_ended.push_back(L"inner");
        return TRUE;
    case WM_COMMAND:
        g_ended.push_back(L"outer");
        ::EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR RunAskingDialog()
{
    // A template in memory: no menu, the dialog class, a caption, no controls.
    std::vector<WORD> words(64);
    auto* head = reinterpret_cast<DLGTEMPLATE*>(words.data());
    head->style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    head->cx = 160;
    head->cy = 80;
    WORD* after = reinterpret_cast<WORD*>(head + 1);
    *after++ = 0;
    *after++ = 0;
    for (const wchar_t c : std::wstring(L"Outer")) *after++ = c;
    *after = 0;
    return ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), head, nullptr, AskingDialog, 0);
}

} // namespace

TEST(ModalAnswer, DialogsAFailedAnswerLeavesOpenAreEndedInnermostFirst)
{
    g_ended.clear();
    std::wstring seen;
    INT_PTR result = 0;
    {
        // The answer reads the inner question and leaves both dialogs open.
        modal::Answerer user(
            [&] {
                HWND inner = nullptr;
                modal::WaitUntil([&] { return (inner = modal::FindMessageBox(L"Inner")) != nullptr; });
                seen = inner ? modal::MessageText(inner) : L"<no message box>";
            },
            kShort);
        result = RunAskingDialog();
        EXPECT_TRUE(user.Finish());
    }
    EXPECT_EQ(L"Keep going?", seen);
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ((std::vector<std::wstring>{L"inner", L"outer"}), g_ended);
    EXPECT_EQ(nullptr, modal::FindWindowOf(nullptr, L"#32770"));
}

TEST(ModalAnswer, AMenuAFailedAnswerLeavesOpenIsEnded)
{
    HWND owner = ::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 50, 50, 200, 100, nullptr, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, owner);
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, 1, L"Entry");
    bool shown = false;
    BOOL chosen = -1;
    {
        modal::Answerer user([&] { shown = modal::WaitUntil([] { return modal::FindWindowOf(nullptr, L"#32768"); }); },
                             kShort);
        ::SetForegroundWindow(owner);
        chosen = ::TrackPopupMenu(menu, TPM_RETURNCMD, 60, 60, 0, owner, nullptr);
        EXPECT_TRUE(user.Finish());
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(0, chosen);
    ::DestroyMenu(menu);
    ::DestroyWindow(owner);
}

TEST(ModalAnswer, AnAnswerWhoseStepsAllFailEndsWithinItsTime)
{
    // Five waits for what never comes would take ten seconds each.
    constexpr int kSteps = 5;
    int steps = 0;
    const ULONGLONG start = ::GetTickCount64();
    {
        modal::Answerer user(
            [&] {
                for (int step = 0; step < kSteps; ++step) {
                    modal::WaitUntil([] { return false; });
                    ++steps;
                }
            },
            kShort);
        EXPECT_TRUE(user.Finish());
    }
    EXPECT_EQ(kSteps, steps);
    EXPECT_LT(::GetTickCount64() - start, 10000u);
}

TEST(ModalAnswer, AnAnswerWhoseStepsKeepComingThroughRunsPastItsTime)
{
    // Each step comes through after 700 ms: five of them outlast the
    // answer's two seconds, though none waits that long.
    constexpr int kSteps = 5;
    constexpr ULONGLONG kStepMs = 700;
    int through = 0;
    {
        modal::Answerer user(
            [&] {
                for (int step = 0; step < kSteps; ++step) {
                    const ULONGLONG ready = ::GetTickCount64() + kStepMs;
                    if (modal::WaitUntil([&] { return ::GetTickCount64() >= ready; })) ++through;
                }
            },
            kShort);
        EXPECT_TRUE(user.Finish());
    }
    EXPECT_EQ(kSteps, through);
}

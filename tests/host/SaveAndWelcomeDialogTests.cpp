// The save question and the welcome greeting, answered with real clicks
// and keys inside their own modal loops.
#include <gtest/gtest.h>

#include <string>

#include "DialogScript.h"
#include "HostTestSupport.h"
#include "core/AppContext.h"
#include "host/dialogs/SaveDiscardDialog.h"
#include "host/dialogs/WelcomeDialog.h"
#include "host/prefs/PrefsMgr.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlStatic.h"

namespace {

// An owner window for the dialogs.
class Owner {
public:
    // The system's STATIC class needs no registration, so the owner is ready without any window
    // procedure of its own.
    Owner()
    {
        hwnd = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~Owner() { DestroyWindow(hwnd); }
    HWND hwnd;
};

// One way of ending the question: a button by its text, Escape, or the
// close box.
enum class Answer { Save, Discard, Cancel, Escape, CloseBox };

// Builds one script step, which returns false while the dialog is not there and true once the
// answer is given. The answer is captured by value because the step runs later, inside the modal
// loop, when this function has long returned.
DialogScript::Step Give(Answer answer)
{
    return [answer] {
        HWND dialog = FindThreadWindow(L"Save Worksheets");
        if (!dialog) return false;
        switch (answer) {
        case Answer::Save:
            ClickButton(FindChildByText(dialog, L"&Save"));
            break;
        case Answer::Discard:
            ClickButton(FindChildByText(dialog, L"&Discard"));
            break;
        case Answer::Cancel:
            ClickButton(FindChildByText(dialog, L"Cancel"));
            break;
        case Answer::Escape:
            PressKey(dialog, VK_ESCAPE);
            break;
        case Answer::CloseBox:
            // Posted and not sent, so the step returns before the dialog starts to close.
            PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        }
        return true;
    };
}

} // namespace

// Escape and the close box must keep the project open even when no Cancel button is shown, so that
// dismissing the question never throws worksheets away.
TEST(SaveDiscardDialog, OnlyDiscardDiscardsWithOrWithoutCancel)
{
    Owner owner;
    const struct {
        bool withCancel;
        Answer answer;
        ProjectCloseChoice choice;
        const char* what;
    } cases[] = {
        {false, Answer::Save, ProjectCloseChoice::Save, "Save"},
        {false, Answer::Discard, ProjectCloseChoice::Discard, "Discard"},
        {false, Answer::Escape, ProjectCloseChoice::KeepOpen, "Escape without Cancel"},
        {false, Answer::CloseBox, ProjectCloseChoice::KeepOpen, "close box without Cancel"},
        {true, Answer::Save, ProjectCloseChoice::Save, "Save with Cancel"},
        {true, Answer::Discard, ProjectCloseChoice::Discard, "Discard with Cancel"},
        {true, Answer::Cancel, ProjectCloseChoice::KeepOpen, "Cancel"},
        {true, Answer::Escape, ProjectCloseChoice::KeepOpen, "Escape with Cancel"},
    };
    for (const auto& c : cases) {
        // The script has to exist before the question is asked, because the call does not return
        // until the dialog has been answered.
        DialogScript script({Give(c.answer)});
        EXPECT_EQ(c.choice, AskHowToCloseProject(owner.hwnd, false, c.withCancel)) << c.what;
        EXPECT_TRUE(script.Finished()) << c.what;
        // A dialog left open would be found by the next row's step and take its answer.
        EXPECT_EQ(nullptr, FindThreadWindow(L"Save Worksheets")) << c.what;
    }
    // With save on exit there is no question.
    EXPECT_EQ(ProjectCloseChoice::Save, AskHowToCloseProject(owner.hwnd, true, true));
}

TEST(SaveDiscardDialog, ShowsTheQuestionTheWarningIconAndItsButtons)
{
    Owner owner;
    std::wstring message;
    // These start at the failing values, so a step that never got this far cannot pass the checks
    // below.
    bool hasCancel = true, iconShown = false;
    RECT save{}, discard{};
    CSaveDiscardDialog dialog(false);
    dialog.m_label = 4010;
    dialog.SetMessage(L"Save changes to the Worksheets ?");
    // The controls can be examined only while the dialog is open, so the step copies what it sees
    // into the locals and the checks follow after DoModal.
    DialogScript script({[&] {
        HWND window = FindThreadWindow(L"Save Worksheets");
        if (!window) return false;
        message = dialog.GetMessageControl()->GetLabel();
        hasCancel = FindChildByText(window, L"Cancel") != nullptr;
        HWND icon = nullptr;
        // The icon has no text to be found by, so it is picked out by window class and style. The
        // mask is needed because the style word also holds bits such as WS_CHILD, which would
        // spoil a plain comparison.
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t name[32] = {};
            GetClassNameW(child, name, 32);
            if (std::wstring(name) == L"VxlStatic" && (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                icon = child;
        }
        // An icon control without a picture answers 0 and counts as not shown.
        iconShown = icon && SendMessageW(icon, STM_GETICON, 0, 0) != 0;
        GetWindowRect(dialog.GetSaveButton()->GetHwnd(), &save);
        GetWindowRect(dialog.GetDiscardButton()->GetHwnd(), &discard);
        ClickButton(FindChildByText(window, L"&Discard"));
        return true;
    }});
    EXPECT_EQ(CSaveDiscardDialog::kDiscard, dialog.DoModal(owner.hwnd));
    EXPECT_EQ(L"Save changes to the Worksheets ?", message);
    EXPECT_FALSE(hasCancel);
    EXPECT_TRUE(iconShown);
    // A rectangle's right edge lies just outside it, so the + 1 lets the buttons touch: right 100
    // with left 100 passes, 101 with 100 fails.
    EXPECT_LT(save.right, discard.left + 1);   // Save first, Discard beside it
}

// --- Welcome -----------------------------------------------------------------

namespace {

class WelcomeTest : public testing::Test {
protected:

    ContextPrefs prefs;
    Owner owner;
};

// Captures the pointer and not the text, so the string must outlive the script; the literals used
// here do.
DialogScript::Step Press(const wchar_t* button)
{
    return [button] {
        HWND dialog = FindThreadWindow(L"Welcome to Orrel");
        if (!dialog) return false;
        ClickButton(FindChildByText(dialog, button));
        return true;
    };
}

// In each row the new project follows recentEmpty, whichever button is pressed. The demo is waited
// for only when a new project comes after it; in the Later row it never starts, so waited keeps
// its false.
TEST_F(WelcomeTest, ShownOnceWhenTheDemoExistsAndTheNewProjectFollowsAnEmptyRecentList)
{
    const struct {
        bool recentEmpty;
        const wchar_t* button;   // none: no dialog expected
        int demoStarts;
        bool waited;
        bool newProject;
    } cases[] = {
        {true, L"View N&ow", 1, true, true},
        {false, L"View N&ow", 1, false, false},
        {true, L"View &Later", 0, false, true},
    };
    for (const auto& c : cases) {
        // Showing the greeting sets this to 0, so every row must switch it on again to get its
        // dialog.
        prefs->SetInt(L"ShowWelcome", 1);
        int starts = 0;
        bool waited = false;
        DialogScript script({Press(c.button)});
        const bool newProject = RunWelcomeRule(owner.hwnd, c.recentEmpty, L"C:\\Demo\\demo.exe", [&](bool wait) {
            ++starts;
            waited = wait;
        });
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(c.demoStarts, starts);
        EXPECT_EQ(c.waited, waited);
        EXPECT_EQ(c.newProject, newProject);
        // The default of 1 differs from the expected 0, so a setting that is merely missing fails
        // here.
        EXPECT_EQ(0, prefs->GetIntOr(L"ShowWelcome", 1));
    }
    // Second start: no greeting, whatever was chosen.
    int starts = 0;
    // The setting is still 0 from the last row. No script runs now, so a greeting shown here would
    // have nobody to answer it.
    EXPECT_TRUE(RunWelcomeRule(owner.hwnd, true, L"C:\\Demo\\demo.exe", [&](bool) { ++starts; }));
    EXPECT_EQ(0, starts);
}

// An empty demo path stands for a missing demo. The answer still follows the recent list, and the
// setting keeps its 1, so the greeting is not used up.
TEST_F(WelcomeTest, WithoutTheDemoThereIsNoGreetingAndTheSettingStays)
{
    prefs->SetInt(L"ShowWelcome", 1);
    int starts = 0;
    EXPECT_TRUE(RunWelcomeRule(owner.hwnd, true, L"", [&](bool) { ++starts; }));
    EXPECT_FALSE(RunWelcomeRule(owner.hwnd, false, L"", [&](bool) { ++starts; }));
    EXPECT_EQ(0, starts);
    EXPECT_EQ(1, prefs->GetIntOr(L"ShowWelcome", 0));
}

TEST_F(WelcomeTest, EscapeIsViewLater)
{
    CWelcomeDialog dialog;
    std::wstring now, later;
    DialogScript script({[&] {
        HWND window = FindThreadWindow(L"Welcome to Orrel");
        if (!window) return false;
        // The labels show that the dialog's Cancel button is the one reading "View Later", which
        // is why Escape means the same.
        now = dialog.GetOkButton()->GetLabel();
        later = dialog.GetCancelButton()->GetLabel();
        PressKey(window, VK_ESCAPE);
        return true;
    }});
    EXPECT_EQ(2, dialog.DoModal(owner.hwnd));
    EXPECT_EQ(L"View N&ow", now);
    EXPECT_EQ(L"View &Later", later);
}

} // namespace

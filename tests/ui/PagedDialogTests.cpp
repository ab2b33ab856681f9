// Paged dialogs: pages validate, apply, cancel and reset in order, one
// refusal keeps the dialog open and stops the others, Ctrl+Tab moves round
// the tabs, and pages hear each other's changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTestWindows.h"
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"
#include "ui/dialogs/VxlPagedResetDialog.h"

namespace {

using Log = std::vector<std::string>;

class LoggingPage : public CVxlPagedDialogPage {
public:
    LoggingPage(const char* name, Log* log) : m_name(name), m_log(log) { SetLabel(std::wstring(name, name + 1).c_str()); }

    bool refuse = false;

    void OnInitPage() override
    {
        CVxlPagedDialogPage::OnInitPage();
        Record("init");
    }
    bool ValidateChanges() override
    {
        Record("validate");
        return !refuse;
    }
    void ApplyChanges() override { Record("apply"); }
    void CancelChanges() override { Record("cancel"); }
    void ResetChanges() override { Record("reset"); }
    void OnDialogNotify(INT_PTR a, INT_PTR b) override { Record("notify " + std::to_string(a + b)); }

private:
    void Record(const std::string& what) { m_log->push_back(m_name + " " + what); }

    std::string m_name;
    Log* m_log;
};

using PagedDialog = Scripted<CVxlPagedResetDialog>;

// Ctrl (and Shift) held or released in the thread's keyboard state.
void SetCtrlKeys(bool ctrl, bool shift)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
}

} // namespace

TEST(VxlPagedDialog, PagesValidateApplyCancelAndResetInOrder)
{
    Log log;
    PagedDialog dialog;
    LoggingPage* pages[] = {new LoggingPage("one", &log), new LoggingPage("two", &log), new LoggingPage("three", &log)};
    for (LoggingPage* page : pages) dialog.AddPage(page);
    dialog.AddPage(pages[0]);   // already in: ignored
    dialog.AddPage(nullptr);
    ASSERT_EQ(dialog.GetPageCount(), 3);
    EXPECT_EQ(dialog.GetPageIndex(pages[2]), 2);
    EXPECT_EQ(dialog.GetPage(3), nullptr);
    EXPECT_EQ(dialog.GetPage(-1), nullptr);
    EXPECT_EQ(pages[1]->GetDialog(), &dialog);

    pages[1]->refuse = true;
    Log whileRunning;
    int tabs = 0;
    RECT defaults{}, ok{};
    dialog.script = [&](PagedDialog& running) {
        HWND hwnd = running.GetHwnd();
        tabs = static_cast<int>(SendMessageW(running.GetTabPanel()->m_hWnd, TCM_GETITEMCOUNT, 0, 0));
        defaults = PlacementOf(running.GetDefaultsButton()->GetHwnd());
        ok = PlacementOf(GetDlgItem(hwnd, IDOK));
        SendMessageW(GetDlgItem(hwnd, IDOK), BM_CLICK, 0, 0);   // refused by page two
        whileRunning = log;
        log.clear();
        running.NotifyPages(pages[1], 3, 4);
        SendMessageW(running.GetDefaultsButton()->GetHwnd(), BM_CLICK, 0, 0);
        pages[1]->refuse = false;
        PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(tabs, 3);
    EXPECT_LT(defaults.right, ok.left);
    EXPECT_EQ(defaults.top, ok.top);
    EXPECT_EQ(whileRunning, (Log{"one init", "two init", "three init", "one validate", "two validate"}));
    EXPECT_EQ(log, (Log{"one notify 7", "three notify 7", "one reset", "two reset", "three reset", "one validate",
                        "two validate", "three validate", "one apply", "two apply", "three apply"}));

    log.clear();
    dialog.script = [](PagedDialog& running) { PostMessageW(running.GetHwnd(), WM_CLOSE, 0, 0); };
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(log, (Log{"one init", "two init", "three init", "one cancel", "two cancel", "three cancel"}));

    // A removed page leaves the list and its tab; it is the caller's again.
    dialog.RemovePage(pages[1]);
    EXPECT_EQ(dialog.GetPageCount(), 2);
    EXPECT_EQ(pages[1]->GetDialog(), nullptr);
    delete pages[1];
}

TEST(VxlPagedDialog, CtrlTabGoesRoundTheTabsAndTheDialogOpensAtLeast400By380)
{
    Log log;
    PagedDialog dialog;
    LoggingPage* pages[] = {new LoggingPage("one", &log), new LoggingPage("two", &log), new LoggingPage("three", &log)};
    for (LoggingPage* page : pages) dialog.AddPage(page);
    dialog.SetActivePage(pages[2]);
    std::vector<int> visited;
    std::vector<bool> handled;
    RECT window{};
    SIZE content{};
    bool tabsFocusedAtOpen = false;
    dialog.script = [&](PagedDialog& running) {
        // The tab panel passes the focus on to its active page.
        HWND page = running.GetActivePage()->GetWindow()->GetHwnd();
        HWND focus = GetFocus();
        tabsFocusedAtOpen = focus && (focus == running.GetTabPanel()->m_hWnd || focus == page || IsChild(page, focus));
        window = WindowRectOf(running.GetHwnd());
        running.GetRootPanel()->GetDefaultSize(&content);
        visited.push_back(running.GetPageIndex(running.GetActivePage()));
        HWND tabs = running.GetTabPanel()->m_hWnd;
        for (bool shift : {false, false, true, true}) {
            SetCtrlKeys(true, shift);
            MSG key{tabs, WM_KEYDOWN, VK_TAB, 0, 0, {}};
            handled.push_back(running.PreTranslateMessage(&key));
            visited.push_back(running.GetPageIndex(running.GetActivePage()));
        }
        SetCtrlKeys(false, false);
        MSG plainTab{tabs, WM_KEYDOWN, VK_TAB, 0, 0, {}};
        handled.push_back(running.PreTranslateMessage(&plainTab));
        PostMessageW(running.GetHwnd(), WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_EQ(dialog.DoModal(), 2);
    // Last -> first -> second, then back: first -> last.
    EXPECT_EQ(visited, (std::vector<int>{2, 0, 1, 0, 2}));
    EXPECT_EQ(handled, (std::vector<bool>{true, true, true, true, false}));
    EXPECT_TRUE(tabsFocusedAtOpen);
    const SIZE expected = FramedSize(SIZE{std::max<LONG>(content.cx, 400), std::max<LONG>(content.cy, 380)});
    EXPECT_EQ(window.right - window.left, expected.cx);
    EXPECT_EQ(window.bottom - window.top, expected.cy);
}

TEST(VxlPagedDialogLayoutPage, ControlsComeFromTheLayout)
{
    auto* page = new CVxlPagedDialogLayoutPage(L"okcanceltest.ui");
    EXPECT_NE(page->FindControl("Action"), nullptr);
    EXPECT_EQ(page->GetChildCount(), 2);
    CVxlPagedDialog dialog;
    dialog.AddPage(page);
    EXPECT_EQ(dialog.GetActivePage(), page);
}

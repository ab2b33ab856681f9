// Paged dialogs: pages validate, apply, cancel and reset in order, one
// refusal keeps the dialog open and stops the others, Ctrl+Tab moves round
// the tabs, and pages hear each other's changes.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "DialogTestWindows.h"
#include "RealInput.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlEdit.h"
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

// A page with a push button over an edit, the button counting its clicks.
class ButtonPage : public CVxlPagedDialogPage {
public:
    explicit ButtonPage(const wchar_t* label) : apply(new CVxlButton), edit(new CVxlEdit)
    {
        SetLabel(label);
        apply->SetLabel(L"Apply");
        apply->m_buttonID.Assign(1001);
        apply->ClickEvent.AppendHandler(MakeEventHandler(this, &ButtonPage::Clicked));
        edit->m_y.Assign(1);
        AddChild(apply);
        AddChild(edit);
    }
    int Clicked(INT_PTR, INT_PTR, INT_PTR)
    {
        ++clicks;
        return 0;
    }

    CVxlButton* apply;   // owned by the page
    CVxlEdit* edit;      // owned by the page
    int clicks = 0;
};

// Which push buttons of the dialog show the default look.
bool LooksDefault(HWND button)
{
    return (SendMessageW(button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
}

} // namespace

// Enter presses the focused push button, or the dialog's default (OK) when
// the focus is on any other control; the default look follows the focus
// through Tab, Ctrl+PageDown/PageUp and Ctrl+Tab between pages, and clicks.
TEST(VxlPagedDialog, DefaultButtonFollowsTheFocusThroughKeys)
{
    PagedDialog dialog;
    auto* first = new ButtonPage(L"First");
    auto* second = new ButtonPage(L"Second");
    dialog.AddPage(first);
    dialog.AddPage(second);
    struct Seen {
        char focus;   // 'a' Apply, 'e' the edit (of the page looked at), '?' other
        bool applyDefault;
        bool okDefault;
        int page;
    };
    std::vector<Seen> seen;
    HWND ok = nullptr;
    int clicksAfterEnter = -1;
    bool openAfterEnter = false;
    const auto look = [&](PagedDialog& running, ButtonPage* page) {
        ok = GetDlgItem(running.GetHwnd(), IDOK);
        HWND focus = GetFocus();
        const char kind = focus == page->apply->m_hWnd ? 'a' : focus == page->edit->m_hWnd ? 'e' : '?';
        seen.push_back({kind, LooksDefault(page->apply->m_hWnd), ok && LooksDefault(ok),
                        running.GetPageIndex(running.GetActivePage())});
    };
    dialog.steps = {
        [&](PagedDialog& running) {
            look(running, first);   // opened: the focus on Apply
            PressKeys({VK_RETURN});
        },
        [&](PagedDialog& running) {
            clicksAfterEnter = first->clicks;
            openAfterEnter = running.GetEndCode() == 0;
            PressKeys({VK_TAB});
        },
        [&](PagedDialog& running) {
            look(running, first);   // on the edit
            PressKeys({VK_CONTROL, VK_NEXT});
        },
        [&](PagedDialog& running) {
            look(running, second);   // the second page's Apply
            PressKeys({VK_CONTROL, VK_PRIOR});
        },
        [&](PagedDialog& running) {
            look(running, first);
            PressKeys({VK_CONTROL, VK_TAB});
        },
        [&](PagedDialog& running) {
            look(running, second);
            ClickAt(second->edit->m_hWnd, POINT{5, 5});   // the mouse moves the focus too
        },
        [&](PagedDialog& running) {
            look(running, second);
            PressKeys({VK_RETURN});   // from the edit: OK
        },
        [](PagedDialog& running) {
            if (running.GetHwnd()) PostMessageW(running.GetHwnd(), WM_COMMAND, IDCANCEL, 0);
        },
    };
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(clicksAfterEnter, 1);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(second->clicks, 0);
    ASSERT_EQ(seen.size(), 6u);
    const Seen expected[] = {
        {'a', true, false, 0},    // opened
        {'e', false, true, 0},    // Tab
        {'a', true, false, 1},    // Ctrl+PageDown
        {'a', true, false, 0},    // Ctrl+PageUp
        {'a', true, false, 1},    // Ctrl+Tab
        {'e', false, true, 1},    // a click on the edit
    };
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].focus, expected[i].focus);
        EXPECT_EQ(seen[i].applyDefault, expected[i].applyDefault);
        EXPECT_EQ(seen[i].okDefault, expected[i].okDefault);
        EXPECT_EQ(seen[i].page, expected[i].page);
    }
}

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

// The pages of a paged dialog look like a property sheet's: tabs that do
// not fit wrap to more rows instead of hiding behind scroll arrows, a click
// on the last one shows its page, and pages fill the tab's display area with
// their controls 7 dialog units in.
TEST(VxlPagedDialog, TabsWrapAndPagesSitFlushWithDialogMargins)
{
    PagedDialog dialog;
    const wchar_t* labels[] = {L"Display options", L"Channels and units", L"Colour bands", L"Markers and cursors",
                               L"Printing", L"Advanced settings"};
    std::vector<ButtonPage*> pages;
    for (const wchar_t* label : labels) {
        pages.push_back(new ButtonPage(label));
        dialog.AddPage(pages.back());
    }
    int rows = 0, tabsPastEdge = -1, active = -1;
    HWND arrows = nullptr;
    RECT page{}, display{};
    POINT buttonOffset{-1, -1};
    RECT margin{0, 0, 7, 7};
    dialog.steps = {
        [&](PagedDialog& running) {
            HWND tabs = running.GetTabPanel()->m_hWnd;
            rows = static_cast<int>(SendMessageW(tabs, TCM_GETROWCOUNT, 0, 0));
            arrows = FindWindowExW(tabs, nullptr, UPDOWN_CLASSW, nullptr);
            RECT client{};
            GetClientRect(tabs, &client);
            tabsPastEdge = 0;
            for (int i = 0; i < static_cast<int>(std::size(labels)); ++i) {
                RECT item{};
                SendMessageW(tabs, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
                tabsPastEdge += item.right > client.right;
            }
            RECT last{};
            SendMessageW(tabs, TCM_GETITEMRECT, std::size(labels) - 1, reinterpret_cast<LPARAM>(&last));
            ClickAt(tabs, POINT{(last.left + last.right) / 2, (last.top + last.bottom) / 2});
        },
        [&](PagedDialog& running) {
            active = running.GetPageIndex(running.GetActivePage());
            HWND tabs = running.GetTabPanel()->m_hWnd;
            GetClientRect(tabs, &display);
            SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
            MapWindowPoints(tabs, HWND_DESKTOP, reinterpret_cast<POINT*>(&display), 2);
            HWND shown = pages.back()->m_hWnd;
            GetWindowRect(shown, &page);
            RECT button{};
            GetWindowRect(pages.back()->apply->m_hWnd, &button);
            buttonOffset = POINT{button.left - page.left, button.top - page.top};
            MapDialogRect(running.GetHwnd(), &margin);
            PostMessageW(running.GetHwnd(), WM_COMMAND, IDCANCEL, 0);
        },
    };
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_GE(rows, 2);
    EXPECT_EQ(arrows, nullptr);
    EXPECT_EQ(tabsPastEdge, 0);
    EXPECT_EQ(active, static_cast<int>(std::size(labels)) - 1);
    EXPECT_EQ(page.left, display.left);
    EXPECT_EQ(page.top, display.top);
    EXPECT_EQ(page.right, display.right);
    EXPECT_EQ(page.bottom, display.bottom);
    EXPECT_EQ(buttonOffset.x, margin.right);
    EXPECT_EQ(buttonOffset.y, margin.right);
}

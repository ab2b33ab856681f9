// The session window over a session of two workbooks, driven by clicks on
// its tabs, the digit shortcuts, drags of its splitter bar and its context
// menus.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <thread>
#include <vector>

#include "ControlText.h"
#include "MenuItems.h"
#include "MessagePump.h"
#include "RealInput.h"
#include "TestComponents.h"
#include "TestHost.h"
#include "TestTree.h"
#include "display/session/SessionLayoutCommands.h"
#include "display/session/SessionWindow.h"
#include "display/session/SessionWorkbooks.h"
#include "display/worksheet/ControlWindow.h"
#include "display/worksheet/Worksheet.h"
#include "interfaces/window/AppMessages.h"
#include "ui/menus/VxlPopupMenu.h"
#include "ui/splitter/VxlVSplitterPanel.h"

namespace {

// Two workbooks of worksheets, with the workbook list's notices.
class TestSession : public ISessionWorkbooks, public CSubject {
public:
    TestSession()
    {
        names = {L"Race", L"Setup"};
        for (int book = 0; book < 2; ++book) {
            for (int sheet = 0; sheet < (book == 0 ? 3 : 2); ++sheet) {
                CWorksheet* added = sheets[book].Add(&tree.book);
                tstring name;
                name.Format(L"%s %d", names[book].c_str(), sheet + 1);
                added->SetName(name);
            }
        }
    }
    ~TestSession() override
    {
        if (m_notifier) ReleaseNotifier(m_notifier);
    }
    int GetWorkbookCount() override { return workbookCount; }
    tstring GetWorkbookName(int workbook) override { return names[workbook]; }
    int GetActiveWorkbook() override { return activeBook; }
    void SetActiveWorkbook(int workbook) override
    {
        activeBook = workbook;
        Notify(0x70000 | 0x80000);
    }
    int GetWorksheetCount(int workbook) override { return static_cast<int>(sheets[workbook].sheets.size()); }
    CWorksheet* GetWorksheet(int workbook, int worksheet) override { return sheets[workbook].sheets[worksheet].get(); }
    CWorksheet* GetActiveWorksheet() override { return GetWorksheet(activeBook, activeSheet[activeBook]); }
    void SetActiveWorksheet(int worksheet) override
    {
        activeSheet[activeBook] = worksheet;
        Notify(0x80000);
    }
    ISubject* GetWorkbooksSubject() override { return this; }
    IActionHandler* GetProfileActionHandler() override { return nullptr; }
    int GetTypeId() override { return 107; }
    INotifier* GetNotifier() override
    {
        if (!m_notifier) m_notifier = CreateNotifier();
        return m_notifier;
    }
    void Notify(DWORD events) { GetNotifier()->Notify(this, events | kNotifyImmediate); }

    TestTree tree;
    CTestSheets sheets[2];
    std::vector<tstring> names;
    int workbookCount = 2;
    int activeBook = 0;
    int activeSheet[2] = {0, 0};

private:
    INotifier* m_notifier = nullptr;
};

// The session's side of the commands: renames add a mark, deletes take the
// active worksheet (or the second workbook) out; the confirmations answer
// as told.
class TestCommands : public ISessionLayoutCommands {
public:
    explicit TestCommands(TestSession& session) : m_session(session) {}
    void RenameWorkbook(HWND) override
    {
        m_session.names[m_session.activeBook] += L"*";
        m_session.Notify(0xC000);
    }
    bool ConfirmDeleteWorkbook(HWND) override { return agree; }
    void DeleteWorkbook() override
    {
        m_session.workbookCount = 1;
        m_session.activeBook = 0;
        m_session.Notify(0xC000 | 0x70000 | 0x80000);
    }
    void AddWorksheet(HWND) override
    {
        m_session.sheets[m_session.activeBook].Add(&m_session.tree.book)->SetName(L"Added");
        m_session.Notify(0x70000);
    }
    void RenameWorksheet(HWND) override
    {
        CWorksheet* sheet = m_session.GetActiveWorksheet();
        sheet->SetName(sheet->GetName() + L"*");
        m_session.Notify(0x70000);
    }
    bool ConfirmDeleteWorksheet(HWND) override { return agree; }
    void DeleteWorksheet() override
    {
        auto& list = m_session.sheets[m_session.activeBook].sheets;
        int& active = m_session.activeSheet[m_session.activeBook];
        // The window let go of the canvas before this.
        list.erase(list.begin() + active);
        active = 0;
        m_session.Notify(0x70000 | 0x80000);
    }
    void EditRangeKeyColor(HWND, int) override {}
    void OpenLayoutEditor(HWND owner) override { editorOwners.push_back(owner); }
    bool agree = true;
    std::vector<HWND> editorOwners;

private:
    TestSession& m_session;
};

HWND VisibleCanvas(TestSession& session)
{
    HWND shown = nullptr;
    for (auto& list : session.sheets)
        for (auto& sheet : list.sheets)
            if (CControlWindow* canvas = sheet->FindHostWindow(); canvas && ::IsWindowVisible(canvas->m_hWnd))
                shown = shown ? reinterpret_cast<HWND>(-1) : canvas->m_hWnd;
    return shown;
}

tstring TabText(HWND tabs, int index)
{
    wchar_t text[64] = {};
    TCITEMW item{TCIF_TEXT};
    item.pszText = text;
    item.cchTextMax = 64;
    TabCtrl_GetItem(tabs, index, &item);
    return text;
}

class SessionWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestComponents();
        host = CreateHost(700, 400);
        window = std::make_unique<CSessionWindow>(&session);
        window->SetLayoutCommands(&commands);
        ASSERT_NE(nullptr, window->CreateView(host, RECT{0, 0, 700, 400}));
    }
    void TearDown() override
    {
        window.reset();
        ::DestroyWindow(host);
    }
    // The session window's loop: key presses go to its accelerators first.
    void Pump()
    {
        PumpFor(200, [this](MSG& message) {
            return message.message == WM_KEYDOWN && window->TranslateAccelerator(&message);
        });
    }

    TestSession session;
    TestCommands commands{session};
    HWND host = nullptr;
    std::unique_ptr<CSessionWindow> window;
};

} // namespace

TEST_F(SessionWindowTest, ChooserAndTabsShowTheWorkbooksAndTheActiveWorksheet)
{
    EXPECT_EQ(2, ::SendMessageW(window->GetChooser(), CB_GETCOUNT, 0, 0));
    EXPECT_EQ(L"1: Race", ComboItemText(window->GetChooser(), 0));
    EXPECT_EQ(L"2: Setup", ComboItemText(window->GetChooser(), 1));
    ASSERT_EQ(3, TabCtrl_GetItemCount(window->GetTabs()));
    EXPECT_EQ(L"3: Race 3", TabText(window->GetTabs(), 2));
    CWorksheet* first = session.GetWorksheet(0, 0);
    EXPECT_EQ(first, window->GetCurrentWorksheet());
    EXPECT_TRUE(first->IsActive());
    EXPECT_EQ(first->FindHostWindow()->m_hWnd, VisibleCanvas(session));
}

TEST_F(SessionWindowTest, DigitKeysPickWorksheetsAndCtrlDigitsWorkbooks)
{
    window->SetFocus();
    Pump();
    PressKeys({'3'});
    Pump();
    EXPECT_EQ(2, session.activeSheet[0]);
    EXPECT_EQ(session.GetWorksheet(0, 2), window->GetCurrentWorksheet());
    EXPECT_FALSE(session.GetWorksheet(0, 0)->IsActive());
    EXPECT_EQ(session.GetWorksheet(0, 2)->FindHostWindow()->m_hWnd, VisibleCanvas(session));
    EXPECT_EQ(2, TabCtrl_GetCurSel(window->GetTabs()));

    PressKeys({'9'});   // no ninth worksheet: swallowed, nothing changes
    Pump();
    EXPECT_EQ(2, session.activeSheet[0]);

    PressKeys({VK_CONTROL, '2'});
    Pump();
    EXPECT_EQ(1, session.activeBook);
    ASSERT_EQ(2, TabCtrl_GetItemCount(window->GetTabs()));
    EXPECT_EQ(L"1: Setup 1", TabText(window->GetTabs(), 0));
    EXPECT_EQ(session.GetWorksheet(1, 0)->FindHostWindow()->m_hWnd, VisibleCanvas(session));
}

TEST_F(SessionWindowTest, ClickingATabShowsItsWorksheet)
{
    RECT tab{};
    TabCtrl_GetItemRect(window->GetTabs(), 1, &tab);
    ClickAt(window->GetTabs(), POINT{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
    Pump();
    EXPECT_EQ(1, session.activeSheet[0]);
    EXPECT_EQ(session.GetWorksheet(0, 1), window->GetCurrentWorksheet());
}

namespace {

int WidthOf(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect.right - rect.left;
}

// A left-button drag through the system's input queue, in client
// coordinates of the window, pumping between the steps.
void DragWith(HWND window, POINT from, int by, const std::function<void()>& pump)
{
    ::ClientToScreen(window, &from);
    const POINT points[4] = {from, from, {from.x + by / 2, from.y}, {from.x + by, from.y}};
    const DWORD buttons[4] = {0, MOUSEEVENTF_LEFTDOWN, 0, MOUSEEVENTF_LEFTUP};
    for (int i = 0; i < 4; ++i) {
        INPUT input = MouseAt(points[i], buttons[i]);
        ::SendInput(1, &input, sizeof(INPUT));
        pump();
    }
}

HWND MakeValuesWindow(HWND parent)
{
    return ::CreateWindowExW(0, L"STATIC", L"values", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
}

} // namespace

// The cursor-values pane right of the canvas: the bar dragged by the mouse
// sets its width, which is what the window keeps (the pane's width), which
// survives resizing and comes back in another window of another size.
TEST_F(SessionWindowTest, TheSplitterBarSetsTheCursorValuesPanesWidthWhichTheWindowKeeps)
{
    HWND values = MakeValuesWindow(host);
    window->SetCursorValuesWindow(values);
    Pump();
    HWND pane = window->GetCursorValuesPane();
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(pane, ::GetParent(values));
    EXPECT_TRUE(window->IsCursorValuesShown());
    CVxlVSplitterPanel* splitter = window->GetSplitter();
    const int bar = ::GetSystemMetrics(SM_CXSIZEFRAME);
    // The canvas pane starts at its preferred width of 340.
    EXPECT_EQ(340, splitter->GetPosition());
    EXPECT_EQ(700 - 340 - bar, WidthOf(pane));
    EXPECT_EQ(WidthOf(pane), window->GetSplitterPos());
    EXPECT_EQ(WidthOf(pane), WidthOf(values)) << "the values window fills its pane";
    HWND canvas = session.GetWorksheet(0, 0)->FindHostWindow()->m_hWnd;
    EXPECT_EQ(window->GetCanvasPane(), ::GetParent(canvas));
    EXPECT_EQ(340, WidthOf(canvas));

    // Dragged 100 pixels left by the mouse: the values pane is 100 wider.
    const RECT barRect = splitter->GetBarRect();
    DragWith(splitter->GetHwnd(), POINT{(barRect.left + barRect.right) / 2, 40}, -100, [this] { Pump(); });
    EXPECT_EQ(240, splitter->GetPosition());
    const int width = 700 - 240 - bar;
    EXPECT_EQ(width, WidthOf(pane));
    EXPECT_EQ(width, window->GetSplitterPos());
    EXPECT_EQ(240, WidthOf(canvas));

    // A narrower window takes the change from the canvas.
    ::MoveWindow(window->m_hWnd, 0, 0, 600, 400, TRUE);
    Pump();
    EXPECT_EQ(width, WidthOf(pane));
    EXPECT_EQ(600 - width - bar, WidthOf(canvas));
    EXPECT_EQ(width, window->GetSplitterPos());

    // Restored in another window of another size, before it exists.
    CSessionWindow other(&session);
    other.SetSplitterPos(width);
    HWND otherHost = CreateHost(800, 300);
    other.SetCursorValuesWindow(MakeValuesWindow(otherHost));
    ASSERT_NE(nullptr, other.CreateView(otherHost, RECT{0, 0, 800, 300}));
    Pump();
    EXPECT_EQ(width, WidthOf(other.GetCursorValuesPane()));
    EXPECT_EQ(800 - width - bar, other.GetSplitter()->GetPosition());
    EXPECT_EQ(width, other.GetSplitterPos());
    window.reset();   // lets go of the values window: it is not its to destroy
    EXPECT_TRUE(::IsWindow(values));
    EXPECT_FALSE(::IsWindowVisible(values));
    ::DestroyWindow(values);
    ::DestroyWindow(otherHost);
}

// Until a cursor-values window is given there is nothing to show beside
// the canvas: it fills the splitter, and the pane comes with the window.
TEST_F(SessionWindowTest, WithoutACursorValuesWindowTheCanvasFillsTheSplitter)
{
    Pump();
    HWND pane = window->GetCursorValuesPane();
    HWND canvas = session.GetWorksheet(0, 0)->FindHostWindow()->m_hWnd;
    EXPECT_FALSE(::IsWindowVisible(pane));
    EXPECT_EQ(700, WidthOf(canvas));

    HWND values = MakeValuesWindow(host);
    window->SetCursorValuesWindow(values);
    Pump();
    EXPECT_TRUE(::IsWindowVisible(pane));
    EXPECT_EQ(340, WidthOf(canvas));
    window.reset();
    ::DestroyWindow(values);
}

// A worksheet without cursor values shows its canvas alone; the pane's
// width is kept and comes back with the next worksheet that shows it.
TEST_F(SessionWindowTest, AWorksheetWithoutCursorValuesHidesThePaneAndKeepsItsWidth)
{
    HWND values = MakeValuesWindow(host);
    window->SetCursorValuesWindow(values);
    window->SetSplitterPos(200);
    ::MoveWindow(window->m_hWnd, 0, 0, 700, 400, TRUE);
    Pump();
    const int bar = ::GetSystemMetrics(SM_CXSIZEFRAME);
    HWND pane = window->GetCursorValuesPane();
    ASSERT_EQ(200, WidthOf(pane));
    session.GetWorksheet(0, 1)->SetShowCursorValues(false);

    session.SetActiveWorksheet(1);
    Pump();
    EXPECT_FALSE(window->IsCursorValuesShown());
    EXPECT_FALSE(::IsWindowVisible(pane));
    HWND canvas = session.GetWorksheet(0, 1)->FindHostWindow()->m_hWnd;
    EXPECT_EQ(700, WidthOf(canvas)) << "the canvas fills the splitter";
    EXPECT_EQ(200, window->GetSplitterPos());
    // No bar to press on while one pane shows.
    const RECT noBar = window->GetSplitter()->GetBarRect();
    EXPECT_TRUE(::IsRectEmpty(&noBar));

    session.SetActiveWorksheet(2);
    Pump();
    EXPECT_TRUE(window->IsCursorValuesShown());
    EXPECT_TRUE(::IsWindowVisible(pane));
    EXPECT_EQ(200, WidthOf(pane));
    EXPECT_EQ(700 - 200 - bar, WidthOf(session.GetWorksheet(0, 2)->FindHostWindow()->m_hWnd));
    window->SetCursorValuesWindow(nullptr);
    ::DestroyWindow(values);
}

namespace {

struct MenuEntry {
    std::wstring text;   // empty for a separator
    bool enabled;
};

std::vector<MenuEntry> EntriesOf(CVxlPopupMenu* menu)
{
    menu->Attach();
    std::vector<MenuEntry> entries;
    HMENU handle = menu->GetHandle();
    for (int i = 0; i < ::GetMenuItemCount(handle); ++i) {
        const MenuItemShown item = MenuItemAt(handle, i);
        entries.push_back({item.text, (item.state & MFS_DISABLED) == 0});
    }
    return entries;
}

std::wstring Describe(const std::vector<MenuEntry>& entries)
{
    std::wstring text;
    for (const MenuEntry& entry : entries)
        text += entry.text.empty() ? L"-|" : entry.text + (entry.enabled ? L"|" : L"(off)|");
    return text;
}

// Right-clicks the window at a client point and, once the menu is open,
// picks the entry the keys lead to; returns once the menu is closed.
void RightClickAndChoose(HWND window, POINT client, std::initializer_list<WORD> keys)
{
    ::ClientToScreen(window, &client);
    const DWORD thread = ::GetCurrentThreadId();
    modal::Answerer user([keys, thread] {
        // The menu takes keys once it is tracking and its window is up.
        modal::WaitUntil([thread] {
            GUITHREADINFO info{sizeof(info)};
            return ::GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMENUMODE) != 0 &&
                   modal::FindWindowOf(nullptr, L"#32768");
        });
        for (WORD key : keys) PressKeys({key});
    });
    RightClickAt(client);
    EXPECT_TRUE(user.Finish());
}

} // namespace

// The two context menus: their entries, which are on, and what choosing
// them does to the workbooks and worksheets the window shows.
TEST_F(SessionWindowTest, TheWorkbookAndWorksheetMenusActOnTheActiveWorkbookAndWorksheet)
{
    // Without the profile, "New Work&book" and "&Layout Editor..." have no
    // action to show.
    EXPECT_EQ(L"&Rename Workbook|&Delete Workbook|", Describe(EntriesOf(window->PrepareWorkbookMenu())));
    session.workbookCount = 1;
    EXPECT_EQ(L"&Rename Workbook|&Delete Workbook(off)|", Describe(EntriesOf(window->PrepareWorkbookMenu())));
    session.workbookCount = 2;

    RECT tab{};
    TabCtrl_GetItemRect(window->GetTabs(), 0, &tab);
    POINT onTab{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
    ::ClientToScreen(window->GetTabs(), &onTab);
    RECT tabs{};
    ::GetWindowRect(window->GetTabs(), &tabs);
    const POINT empty{tabs.right - 5, onTab.y};
    EXPECT_EQ(L"New Work&sheet|-|&Rename Worksheet|&Delete Worksheet|",
              Describe(EntriesOf(window->PrepareWorksheetMenu(onTab))));
    EXPECT_EQ(L"New Work&sheet|-|&Rename Worksheet(off)|&Delete Worksheet(off)|",
              Describe(EntriesOf(window->PrepareWorksheetMenu(empty))));

    // Through real right clicks and keys: rename the worksheet under the
    // first tab (the active one), then delete it.
    TabCtrl_GetItemRect(window->GetTabs(), 0, &tab);
    const POINT tabPoint{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
    RightClickAndChoose(window->GetTabs(), tabPoint, {VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(L"1: Race 1*", TabText(window->GetTabs(), 0));
    RightClickAndChoose(window->GetTabs(), tabPoint, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    ASSERT_EQ(2, TabCtrl_GetItemCount(window->GetTabs()));
    EXPECT_EQ(L"1: Race 2", TabText(window->GetTabs(), 0));
    EXPECT_EQ(session.GetWorksheet(0, 0), window->GetCurrentWorksheet());
    EXPECT_EQ(session.GetWorksheet(0, 0)->FindHostWindow()->m_hWnd, VisibleCanvas(session));

    // A refused question leaves everything; the commands run as actions too.
    commands.agree = false;
    EXPECT_TRUE(window->ExecuteAction(CSessionWindow::kCmdDeleteWorksheet));
    EXPECT_EQ(2, TabCtrl_GetItemCount(window->GetTabs()));
    commands.agree = true;
    EXPECT_TRUE(window->ExecuteAction(CSessionWindow::kCmdNewWorksheet));
    ASSERT_EQ(3, TabCtrl_GetItemCount(window->GetTabs()));
    EXPECT_EQ(L"3: Added", TabText(window->GetTabs(), 2));

    // The workbook menu from a right click on the chooser.
    RightClickAndChoose(window->GetChooser(), POINT{20, 8}, {VK_DOWN, VK_RETURN});
    EXPECT_EQ(L"1: Race*", ComboItemText(window->GetChooser(), 0));
    session.SetActiveWorkbook(1);
    Pump();
    RightClickAndChoose(window->GetChooser(), POINT{20, 8}, {VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(1, ::SendMessageW(window->GetChooser(), CB_GETCOUNT, 0, 0));
    EXPECT_EQ(0, ::SendMessageW(window->GetChooser(), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(L"1: Race 2", TabText(window->GetTabs(), 0));
}

TEST_F(SessionWindowTest, TheLayoutEditorMessageOpensTheEditorOverTheWindowAndHandsBackTheFocus)
{
    ::SetFocus(host);
    ::PostMessageW(window->m_hWnd, kMsgOpenLayoutEditor, 0, 0);
    Pump();
    EXPECT_EQ(std::vector<HWND>{window->m_hWnd}, commands.editorOwners);
    EXPECT_TRUE(::GetFocus() == window->m_hWnd || ::IsChild(window->m_hWnd, ::GetFocus()));
}

TEST_F(SessionWindowTest, TheChooserCarriesTheWorkbookToolTipAndTheDataAxisSitsAboveIt)
{
    HWND tip = window->GetToolTip();
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ(1, ::SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
    wchar_t text[64] = {};
    TTTOOLINFOW tool{TTTOOLINFOW_V2_SIZE};
    tool.hwnd = window->m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(window->GetChooser());
    tool.lpszText = text;
    ::SendMessageW(tip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(L"Workbook", text);
    // Rebuilding the list keeps one tool.
    session.Notify(0xC000);
    EXPECT_EQ(1, ::SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));

    HWND axis = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, host, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    window->SetDataAxisWindow(axis, 20);
    RECT placed{};
    ::GetWindowRect(axis, &placed);
    ::MapWindowPoints(HWND_DESKTOP, window->m_hWnd, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(0, placed.top);
    EXPECT_EQ(20, placed.bottom);
    EXPECT_EQ(700, placed.right - placed.left);
    RECT chooser{};
    ::GetWindowRect(window->GetChooser(), &chooser);
    ::MapWindowPoints(HWND_DESKTOP, window->m_hWnd, reinterpret_cast<POINT*>(&chooser), 2);
    EXPECT_EQ(20, chooser.top);
    window->SetDataAxisWindow(nullptr, 0);
    ::DestroyWindow(axis);
}

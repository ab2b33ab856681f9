// The session window over a session of two workbooks, driven by clicks on
// its tabs and by the digit shortcuts.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "../ui/RealInput.h"
#include "TestComponents.h"
#include "TestHost.h"
#include "TestTree.h"
#include "display/session/SessionWindow.h"
#include "display/session/SessionWorkbooks.h"
#include "display/worksheet/ControlWindow.h"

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
    int GetWorkbookCount() override { return 2; }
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
    int activeBook = 0;
    int activeSheet[2] = {0, 0};

private:
    INotifier* m_notifier = nullptr;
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

tstring ChooserText(HWND chooser, int index)
{
    wchar_t text[64] = {};
    ::SendMessageW(chooser, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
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
        ASSERT_NE(nullptr, window->CreateView(host, RECT{0, 0, 700, 400}));
    }
    void TearDown() override
    {
        window.reset();
        ::DestroyWindow(host);
    }
    void Pump()
    {
        MSG message{};
        for (int round = 0; round < 20; ++round) {
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_KEYDOWN && window->TranslateAccelerator(&message)) continue;
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
            ::Sleep(10);
        }
    }

    TestSession session;
    HWND host = nullptr;
    std::unique_ptr<CSessionWindow> window;
};

} // namespace

TEST_F(SessionWindowTest, ChooserAndTabsShowTheWorkbooksAndTheActiveWorksheet)
{
    EXPECT_EQ(2, ::SendMessageW(window->GetChooser(), CB_GETCOUNT, 0, 0));
    EXPECT_EQ(L"1: Race", ChooserText(window->GetChooser(), 0));
    EXPECT_EQ(L"2: Setup", ChooserText(window->GetChooser(), 1));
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

// The tab control as a real window: pages behind the tab bar, switched by
// clicks on the tabs, the selection veto, the bar above or below, and
// removal of the shown page.

#include <gtest/gtest.h>

#include "ControlHost.h"
#include "RealInput.h"
#include "UiTestWindows.h"
#include "ui/controls/VxlTabControl.h"
#include "ui/window/CtrlFactory.h"

namespace {

// A page whose window has not been made counts as hidden. IsWindowVisible also asks that the
// parent windows are visible, so the answer means something only after the host has been shown.
bool Visible(IVxlWindow* page)
{
    return page->GetHwnd() && IsWindowVisible(page->GetHwnd());
}

class TabControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        IVxlWindow* made = GetCtrlFactory()->CreateWindow("CVxlTabControl");
        // The cast gives null both for a null result and for another class, and the assertion then
        // ends SetUp before the pointer is used.
        control = dynamic_cast<CVxlTabControl*>(made);
        ASSERT_NE(control, nullptr);
        control->m_alignX.SetFromInt(3);
        control->m_alignY.SetFromInt(3);
        control->m_stretchX.SetFromInt(1);
        control->m_stretchY.SetFromInt(1);
        // The pages go in before the host is shown, so their tabs must be there once the windows
        // exist. AddChild answers with the index of the new page, which equals the number of pages
        // added before it: 0, 1, 2.
        for (const wchar_t* label : {L"Channels", L"Laps", L"Files"}) {
            auto* page = new CVxlView;
            page->SetLabel(label);
            EXPECT_EQ(control->AddChild(page), static_cast<int>(pages.size()));
            pages.push_back(page);
        }
        // Connected before the windows are made, so an event fired during creation would be
        // counted in changed.calls.
        control->SelChangedEvent.SetHandler(MakeEventHandler(&changed, &EventProbe::OnEvent));
        host.Add(control);
        host.Show();
        SetForegroundWindow(host.GetHwnd());
        PumpMessages();
        bar = control->GetTabBar();
    }
    void ClickTab(int index)
    {
        // Asked anew for each click, because the rectangles depend on the bar's current window and
        // labels.
        const RECT tab = bar->GetKit()->GetItemRect(index);
        ClickAt(bar->GetHwnd(), POINT{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
    }
    RECT ScreenRect(HWND hwnd)
    {
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        return rect;
    }

    ControlHost host{400, 300, true};
    CVxlTabControl* control = nullptr;
    CVxlTabBar* bar = nullptr;
    // Plain pointers that own nothing here: a test that takes a page out of the control has to
    // delete it itself.
    std::vector<CVxlView*> pages;
    EventProbe changed;
};

TEST_F(TabControlTest, ShowsTheFirstPageWithItsTabBelowThePages)
{
    EXPECT_EQ(control->GetChildCount(), 3);
    EXPECT_EQ(bar->GetTabCount(), 3);
    EXPECT_EQ(bar->GetTab(1)->text, L"Laps");
    EXPECT_EQ(bar->GetTab(1)->data, static_cast<IVxlWindow*>(pages[1]));
    EXPECT_EQ(control->GetActivePage(), pages[0]);
    EXPECT_EQ(bar->GetCurSel(), 0);
    EXPECT_TRUE(Visible(pages[0]));
    EXPECT_FALSE(Visible(pages[1]));
    EXPECT_EQ(changed.calls, 0);   // creation tells nobody
    EXPECT_GE(ScreenRect(bar->GetHwnd()).top, ScreenRect(pages[0]->GetHwnd()).bottom);

    // Takes effect on the live control: the bar moves from below the pages to above them. Its
    // window handle must be read again afterwards, while the bar object stays the same.
    control->m_buttonStyle = 0;
    ASSERT_NE(bar->GetHwnd(), nullptr);
    EXPECT_LE(ScreenRect(bar->GetHwnd()).bottom, ScreenRect(pages[0]->GetHwnd()).top);
    EXPECT_EQ(bar->GetKit()->GetItemCount(), 3);   // handed to the new bar window
}

TEST_F(TabControlTest, ClickingATabShowsItsPageUnlessAHandlerRefuses)
{
    ClickTab(2);
    // The click is handled only as messages are pumped, so the test waits for the event before it
    // checks the outcome.
    ASSERT_TRUE(PumpUntil([&] { return changed.calls > 0; }));
    EXPECT_EQ(changed.a, reinterpret_cast<INT_PTR>(control));
    EXPECT_EQ(changed.b, 2);
    EXPECT_EQ(control->GetActivePage(), pages[2]);
    EXPECT_TRUE(Visible(pages[2]));
    EXPECT_FALSE(Visible(pages[0]));

    EventProbe changing;
    // A nonzero answer from this handler refuses the change. The handler is told the tab that was
    // asked for, 1, while the selection stays at 2.
    changing.answer = 1;
    control->SelChangingEvent.SetHandler(MakeEventHandler(&changing, &EventProbe::OnEvent));
    ClickTab(1);
    ASSERT_TRUE(PumpUntil([&] { return changing.calls > 0; }));
    EXPECT_EQ(changing.b, 1);
    EXPECT_EQ(bar->GetCurSel(), 2);
    EXPECT_EQ(control->GetActivePage(), pages[2]);
    // Still the one call from the first click, since a refused change is not reported as a change.
    EXPECT_EQ(changed.calls, 1);
}

TEST_F(TabControlTest, RemovingTheShownPageLetsTheBarFollowThePageArea)
{
    control->SetActiveIndex(1);
    EXPECT_EQ(bar->GetCurSel(), 1);
    // A change by program fires the event too, with the new index in b.
    EXPECT_EQ(changed.b, 1);
    control->RemoveChild(pages[1]);
    EXPECT_EQ(control->GetChildCount(), 2);
    EXPECT_EQ(bar->GetTabCount(), 2);
    // Which page comes next is left open here; what must hold is that the bar and the control
    // agree on it, by index and by page.
    EXPECT_EQ(bar->GetCurSel(), control->GetActiveIndex());
    EXPECT_EQ(bar->GetSelectedData(), static_cast<IVxlWindow*>(control->GetActivePage()));
    pages[1]->Delete();   // handed back, not deleted

    pages[0]->SetLabel(L"Renamed");
    control->UpdatePageLabel(0);
    EXPECT_EQ(*bar->GetKit()->GetItemText(0), L"Renamed");
    control->RemoveAllPages();
    EXPECT_EQ(control->GetChildCount(), 0);
    EXPECT_EQ(bar->GetTabCount(), 0);
    // RemoveAllPages hands the pages back alive as well. The second page was deleted above, so
    // only the other two are left.
    pages[0]->Delete();
    pages[2]->Delete();
}

} // namespace

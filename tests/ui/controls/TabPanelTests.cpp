// Tab panels: tabs for pages, the page of the selected tab shown over the
// tab control's display area.

#include <gtest/gtest.h>

#include <string>

#include "../TestResources.h"
#include "ControlTestWindows.h"
#include "ui/window/CtrlFactory.h"
#include "ui/controls/VxlTabPanel.h"

namespace {

// The page comes from new, and the caller holds it until it is given to a panel. An icon of -1
// leaves m_icon as the view set it up.
CVxlView* MakePage(const wchar_t* label, int icon = -1)
{
    auto* page = new CVxlView;
    page->SetLabel(label);
    if (icon != -1) page->m_icon.SetFromInt(icon);
    return page;
}

// Reads the page's own WS_VISIBLE bit instead of calling IsWindowVisible, so the answer does not
// depend on whether the top view is on the screen.
bool Shown(IVxlWindow* page)
{
    HWND hwnd = page->GetHwnd();
    return hwnd && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE);
}

struct TabFixture : ::testing::Test {
    TestViewRoot top{400, 300};
    CVxlTabPanel* tabs = new CVxlTabPanel;
    CVxlView* pages[3] = {MakePage(L"One", IDI_TEST_32), MakePage(L"Two"), MakePage(L"Three")};
    EventLog selections;
    const RECT area{10, 10, 310, 210};

    void SetUp() override
    {
        // Connected before the pages go in, so the log would also hold events fired while setting
        // up. The tests that count events rely on there being none.
        tabs->SelChangedEvent.AppendHandler(selections.Handler());
        // Two pages are added before the tab control has a window and the third after it, so both
        // ways of making a tab are covered by every test of the fixture.
        tabs->AddPage(pages[0]);
        tabs->AddPage(pages[1]);
        top.AddChild(tabs);
        top.Create();
        EXPECT_EQ(tabs->AddPage(pages[2]), 2);
        PumpMessages();   // the top view's own layout first
        tabs->SetBounds(&area);
    }

    // The panel's GetHwnd answers with the top view's window, so messages meant for the tab
    // control itself need m_hWnd.
    HWND TabWindow() const { return tabs->m_hWnd; }

    std::wstring TabText(int index)
    {
        // Zeroed, so an item that cannot be read gives an empty string and not leftover
        // characters.
        wchar_t text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        tabs->GetItem(index, &item);
        return text;
    }

    TCITEMW TabItem(int index)
    {
        TCITEMW item{};
        // No text is asked for, so no buffer is needed; only iImage and lParam are to be used from
        // the result.
        item.mask = TCIF_IMAGE | TCIF_PARAM;
        tabs->GetItem(index, &item);
        return item;
    }

    void ClickTab(int index)
    {
        RECT rect{};
        // A failed assertion leaves only this helper, and the test that called it goes on.
        ASSERT_TRUE(tabs->GetItemRect(index, &rect));
        const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        // Both messages are sent, not posted, so the page has been switched when the helper
        // returns and no pumping is needed.
        SendMessageW(TabWindow(), WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageW(TabWindow(), WM_LBUTTONUP, 0, point);
    }

    // Gives the index of the one visible page, -1 if none is visible and -2 if more than one is,
    // so a single comparison also shows that the other pages are hidden.
    int ShownPage()
    {
        int shown = -1;
        for (int i = 0; i < 3; ++i) {
            if (!Shown(pages[i])) continue;
            if (shown != -1) return -2;   // two at once
            shown = i;
        }
        return shown;
    }
};

TEST_F(TabFixture, HasATabPerPageWithItsLabelIconAndPage)
{
    ASSERT_NE(TabWindow(), nullptr);
    EXPECT_EQ(tabs->GetHwnd(), top.GetHwnd());
    EXPECT_EQ(GetParent(pages[0]->GetHwnd()), top.GetHwnd());   // beside the tab control, not in it
    EXPECT_EQ(tabs->GetItemCount(), 3);
    EXPECT_EQ(tabs->GetChildCount(), 3);
    EXPECT_FALSE(tabs->IsContainer());
    const wchar_t* labels[] = {L"One", L"Two", L"Three"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(TabText(i), labels[i]);
        EXPECT_EQ(TabItem(i).lParam, reinterpret_cast<LPARAM>(pages[i]));
        EXPECT_EQ(tabs->GetPage(i), pages[i]);
        EXPECT_EQ(tabs->IndexOfPage(pages[i]), i);
    }
    // Only the first page was made with an icon, so the image list holds one image, at index 0,
    // and the other tabs carry -1 for no image.
    EXPECT_EQ(TabItem(0).iImage, 0);
    EXPECT_EQ(TabItem(1).iImage, -1);
    EXPECT_EQ(ImageList_GetImageCount(tabs->GetImageList()), 1);
    EXPECT_EQ(tabs->GetCurSel(), 0);
    EXPECT_EQ(tabs->GetActiveIndex(), 0);
    EXPECT_EQ(ShownPage(), 0);
}

TEST_F(TabFixture, PagesCoverTheDisplayAreaInset)
{
    const RECT control = PlacementOf(TabWindow());
    EXPECT_TRUE(EqualRect(&control, &area));
    RECT expected = area;
    // With false, AdjustRect turns the control's rectangle into the display area under the tabs.
    // The page is then set in by 2 on the left and 4 on the other sides, so it is 6 narrower and 8
    // lower than that area.
    tabs->AdjustRect(false, &expected);
    expected.left += 2;
    expected.top += 4;
    expected.right -= 4;
    expected.bottom -= 4;
    const RECT page = PlacementOf(pages[0]->GetHwnd());
    EXPECT_TRUE(EqualRect(&page, &expected));
    // The tab control lies under its pages.
    EXPECT_EQ(GetWindow(TabWindow(), GW_HWNDNEXT), nullptr);
}

TEST_F(TabFixture, TheUserSwitchesPagesAndTheEventFiresOnce)
{
    ClickTab(2);
    EXPECT_EQ(tabs->GetCurSel(), 2);
    EXPECT_EQ(tabs->GetActiveIndex(), 2);
    EXPECT_EQ(tabs->GetActivePage(), pages[2]);
    EXPECT_EQ(ShownPage(), 2);
    ASSERT_EQ(selections.fired.size(), 1u);
    EXPECT_EQ(selections.fired[0].a, reinterpret_cast<INT_PTR>(tabs));
    // The event carries only the panel. A handler that needs the index or the page has to ask the
    // panel, which is already up to date by then.
    EXPECT_EQ(selections.fired[0].b, 0);
    EXPECT_EQ(selections.fired[0].c, 0);

    // The arrow key moves the selection from 2 to 1 and counts as the user's doing, hence the
    // second event.
    SendMessageW(TabWindow(), WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(tabs->GetActiveIndex(), 1);
    EXPECT_EQ(ShownPage(), 1);
    EXPECT_EQ(selections.fired.size(), 2u);

    // By program: no event.
    tabs->SetActiveIndex(0);
    EXPECT_EQ(tabs->GetCurSel(), 0);
    EXPECT_EQ(ShownPage(), 0);
    tabs->SetActivePage(pages[2]);
    EXPECT_EQ(tabs->GetCurSel(), 2);
    EXPECT_EQ(ShownPage(), 2);
    // One index before the first and one after the last: both are ignored, and the page, the
    // active index and the selected tab all stay at 2.
    for (int outside : {-1, 3}) {
        tabs->SetActiveIndex(outside);
        EXPECT_EQ(ShownPage(), 2) << outside;
        EXPECT_EQ(tabs->GetActiveIndex(), 2) << outside;
        EXPECT_EQ(tabs->GetCurSel(), 2) << outside;
    }
    EXPECT_EQ(selections.fired.size(), 2u);
}

TEST_F(TabFixture, RemovingAPageDeletesItsTabAndTheSelectionFollows)
{
    tabs->SetActiveIndex(1);
    // A view that was never added: removing it must leave the tabs alone.
    CVxlView stranger;
    tabs->RemovePage(&stranger);
    EXPECT_EQ(tabs->GetItemCount(), 3);

    tabs->RemovePage(pages[1]);
    EXPECT_EQ(tabs->GetItemCount(), 2);
    // The third page has moved up from index 2 to 1.
    EXPECT_EQ(TabText(1), L"Three");
    // Page 1 was the active one. The selection goes to the page before it, not to the one that
    // slid into its place.
    EXPECT_EQ(tabs->GetActiveIndex(), 0);
    EXPECT_EQ(tabs->GetCurSel(), 0);
    EXPECT_EQ(ShownPage(), 0);
    // A removed page has lost its window and its parent and belongs to the caller again, so it can
    // be deleted here.
    EXPECT_EQ(pages[1]->GetHwnd(), nullptr);
    EXPECT_EQ(pages[1]->GetParent(), nullptr);
    delete pages[1];
    pages[1] = MakePage(L"stand-in");   // keeps the fixture's pages valid
    tabs->AddChild(pages[1]);
}

TEST_F(TabFixture, FocusGoesToTheSelectedPage)
{
    auto* field = new TestControl;
    pages[0]->AddChild(field);
    // The panel passes the focus on to the control inside the active page and returns that
    // control's window, not its own.
    EXPECT_EQ(tabs->SetFocus(), field->GetHwnd());
}

TEST(TabPanel, OutsideAContainerItPlacesItsPagesWhenResized)
{
    TestRoot host;
    host.Create();
    // Declared after the host, so the panel is destroyed before the window it was created in.
    CVxlTabPanel tabs;
    tabs.SetParentHwnd(host.GetHwnd());
    auto* page = MakePage(L"Only");
    tabs.AddPage(page);
    ASSERT_NE(tabs.Create(), nullptr);
    const RECT place{20, 10, 220, 160};
    // No container lays the panel out here, so it has to move its page itself when its own window
    // changes size.
    tabs.SetWindowPos(nullptr, &place, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT expected = place;
    tabs.AdjustRect(false, &expected);
    expected.left += 2;
    expected.top += 4;
    expected.right -= 4;
    expected.bottom -= 4;
    const RECT placed = PlacementOf(page->GetHwnd());
    EXPECT_TRUE(EqualRect(&placed, &expected));
    EXPECT_TRUE(Shown(page));
}

TEST(TabPanel, PrefersTheFrameAroundItsPages)
{
    TestViewRoot top;
    auto* tabs = dynamic_cast<CVxlTabPanel*>(GetCtrlFactory()->CreateWindow("CVxlTabPanel"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetAlignX(), 3);
    EXPECT_EQ(tabs->GetStretchY(), 1);
    top.AddChild(tabs);
    top.Create();
    EXPECT_TRUE(tabs->GetStyle() & WS_TABSTOP);

    // With true, AdjustRect goes the other way, from the display area to the whole control. The 6
    // and 8 are the insets of the page added up: 2 + 4 across and 4 + 4 down.
    auto frameAround = [&](int cx, int cy) {
        RECT frame{0, 0, cx, cy};
        tabs->AdjustRect(true, &frame);
        return SIZE{frame.right - frame.left + 6, frame.bottom - frame.top + 8};
    };
    SIZE size{};
    tabs->CalcDefaultSize();
    tabs->GetDefaultSize(&size);
    // Without pages the panel asks for the frame around an area of 0 by 0.
    const SIZE empty = frameAround(0, 0);
    EXPECT_EQ(size.cx, empty.cx);
    EXPECT_EQ(size.cy, empty.cy);

    // The page wants 200 by 100, which should then be the display area that the frame is built
    // around.
    auto* page = new CVxlView;
    page->m_defaultCX.SetFromInt(200);
    page->m_defaultCY.SetFromInt(100);
    tabs->AddPage(page);
    tabs->CalcDefaultSize();
    tabs->GetDefaultSize(&size);
    const SIZE framed = frameAround(200, 100);   // now with a row of tabs
    EXPECT_EQ(size.cx, framed.cx);
    EXPECT_EQ(size.cy, framed.cy);
    // Guards against both sizes leaving the page out: going from no page to this one must add at
    // least its height of 100.
    EXPECT_GE(framed.cy, empty.cy + 100);
}

} // namespace

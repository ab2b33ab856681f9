// The tab bar as a real window driven by mouse clicks at its pixels: tabs
// handed over at creation, selection with its veto, the close button, the
// scroll buttons, insertion keeping the selection and text changes.

#include <gtest/gtest.h>

#include "ControlHost.h"
#include "RealInput.h"
#include "UiTestWindows.h"
#include "ui/controls/VxlTabBar.h"

namespace {

using Bar = platform::DotNetTabBar;

// Halves round toward zero, which still leaves the point inside any rectangle at least one pixel
// wide and high.
POINT CentreOf(const RECT& rect)
{
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

class TabBarTest : public ::testing::Test {
protected:
    // The tabs and the handler are in place before the host is shown, so the bar creates its
    // window with the tabs known and the event for the first selection is counted. The clicks are
    // real mouse input, which goes to the window under the pointer, so the host is brought to the
    // front and its messages are pumped first.
    void Build(int width, bool allowClose, std::initializer_list<const wchar_t*> texts)
    {
        bar = new CVxlTabBar;
        bar->m_allowClose = allowClose;
        bar->m_alignX.SetFromInt(3);
        bar->m_stretchX.SetFromInt(1);
        // Each tab carries the address of its own text as data, which later tells tabs apart by
        // identity instead of position.
        for (const wchar_t* text : texts) bar->AddTab(text, -1, const_cast<wchar_t*>(text));
        bar->SelChangedEvent.SetHandler(MakeEventHandler(&changed, &EventProbe::OnEvent));
        host = std::make_unique<ControlHost>(width, 60, true);
        host->Add(bar);
        host->Show();
        SetForegroundWindow(host->GetHwnd());
        PumpMessages();
        hwnd = bar->GetHwnd();
    }
    void Click(POINT client) { ClickAt(hwnd, client); }

    std::unique_ptr<ControlHost> host;
    CVxlTabBar* bar = nullptr;
    HWND hwnd = nullptr;
    EventProbe changed;
};

TEST_F(TabBarTest, TabsAddedBeforeTheWindowAreHandedOverAndTheFirstSelected)
{
    CVxlTabBar unmade;
    EXPECT_EQ(unmade.GetCurSel(), 0);   // no window, no tabs

    Build(400, false, {L"Laps", L"Maths", L"Laps"});
    ASSERT_NE(hwnd, nullptr);
    wchar_t className[64]{};
    GetClassNameW(hwnd, className, 64);
    EXPECT_STREQ(className, L"VxlDotNetTabBar");
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    // The mask also covers 0x0008, which the expected value leaves out, so the check fails if that
    // bit is set.
    EXPECT_EQ(style & 0x200B, DWORD(0x2000 | 0x0002 | 0x0001));   // bold, below, scroll; no close
    ASSERT_EQ(bar->GetKit()->GetItemCount(), 3);
    EXPECT_EQ(*bar->GetKit()->GetItemText(1), L"Maths");
    EXPECT_EQ(bar->GetCurSel(), 0);
    // Selecting the first tab at creation fires the event once, with the bar in a and the tab's
    // index in b.
    EXPECT_EQ(changed.calls, 1);
    EXPECT_EQ(changed.a, reinterpret_cast<INT_PTR>(bar));
    EXPECT_EQ(changed.b, 0);
    // Duplicate texts: the first wins.
    EXPECT_EQ(bar->FindTabByText(L"Laps"), 0);
    EXPECT_EQ(bar->SelectTabByText(L"Maths"), 1);
    EXPECT_EQ(bar->GetCurSel(), 1);
    // The search is case-sensitive, and a text that is not found gives -1.
    EXPECT_EQ(bar->FindTabByText(L"laps"), -1);
    EXPECT_EQ(bar->GetSelectedData(), bar->GetTab(1)->data);
}

TEST_F(TabBarTest, ClicksSelectTabsAndAChangingHandlerCanRefuse)
{
    Build(400, false, {L"Session", L"Track", L"Report"});
    const RECT second = bar->GetKit()->GetItemRect(1);
    ASSERT_FALSE(IsRectEmpty(&second));
    POINT screen = CentreOf(second);
    // The bar's own hit test takes screen coordinates, while the rectangles from its kit are in
    // client coordinates.
    ClientToScreen(hwnd, &screen);
    EXPECT_EQ(bar->HitTest(screen), 1);

    // Clears the call counted at creation, which would otherwise end the wait below before the
    // click arrives.
    changed = EventProbe{};
    Click(CentreOf(second));
    ASSERT_TRUE(PumpUntil([&] { return changed.calls > 0; }));
    EXPECT_EQ(bar->GetCurSel(), 1);
    EXPECT_EQ(changed.b, 1);

    EventProbe changing;
    // A non-zero answer refuses the change. The probe still sees the index of the tab that was
    // clicked, 2, but the selection stays at 1 and the changed event does not fire.
    changing.answer = 1;
    bar->SelChangingEvent.SetHandler(MakeEventHandler(&changing, &EventProbe::OnEvent));
    changed = EventProbe{};
    Click(CentreOf(bar->GetKit()->GetItemRect(2)));
    ASSERT_TRUE(PumpUntil([&] { return changing.calls > 0; }));
    EXPECT_EQ(changing.b, 2);
    EXPECT_NE(changing.c, 0);
    EXPECT_EQ(bar->GetCurSel(), 1);
    EXPECT_EQ(changed.calls, 0);
}

TEST_F(TabBarTest, TheCloseButtonFiresOnlyWhenClosingIsAllowed)
{
    for (bool allowed : {true, false}) {
        Build(300, allowed, {L"One", L"Two"});
        // Set after creation, this makes the button appear even though closing is not allowed, so
        // there is a rectangle to click in both rounds.
        if (!allowed) bar->m_buttonStyle = 2 | Bar::kCloseButton;   // a close button the bar ignores
        EventProbe closed;
        bar->CloseEvent.SetHandler(MakeEventHandler(&closed, &EventProbe::OnEvent));
        bar->SelectTab(1);
        const RECT button = bar->GetKit()->GetButtonRect(Bar::Part::Close);
        ASSERT_FALSE(IsRectEmpty(&button)) << allowed;
        // The button does not count as a tab, so clicking it cannot change the selection.
        EXPECT_EQ(bar->GetKit()->HitTest(CentreOf(button)), -1);
        Click(CentreOf(button));
        // The result is not asserted, because in the second round no event comes and the wait
        // simply runs out.
        PumpUntil([&] { return closed.calls > 0; });
        EXPECT_EQ(closed.calls, allowed ? 1 : 0) << allowed;
        if (allowed) {
            EXPECT_EQ(closed.a, reinterpret_cast<INT_PTR>(bar));
            // The event names the selected tab, here the second one.
            EXPECT_EQ(closed.b, 1);
        }
        // The old window has to go before the next round builds another bar in its place.
        host.reset();
    }
}

TEST_F(TabBarTest, ScrollButtonsMoveTheFirstVisibleTab)
{
    // At 160 pixels the four tabs do not fit, which is what gives the scroll buttons something to
    // do.
    Build(160, false, {L"Engine speed", L"Throttle", L"Lateral G", L"Ground speed"});
    EXPECT_EQ(bar->GetKit()->GetFirstVisible(), 0);
    const RECT right = bar->GetKit()->GetButtonRect(Bar::Part::ScrollRight);
    const RECT left = bar->GetKit()->GetButtonRect(Bar::Part::ScrollLeft);
    ASSERT_FALSE(IsRectEmpty(&right));
    ASSERT_LT(left.right, right.right);
    Click(CentreOf(right));
    ASSERT_TRUE(PumpUntil([&] { return bar->GetKit()->GetFirstVisible() == 1; }));
    // The first tab shown is now the second one.
    RECT shown = bar->GetKit()->GetItemRect(1);
    // Tab rectangles move with scrolling: the first visible tab starts 2 pixels from the left
    // edge, whatever its index.
    EXPECT_EQ(shown.left, 2);
    EXPECT_EQ(bar->GetKit()->HitTest(CentreOf(shown)), 1);
    Click(CentreOf(left));
    ASSERT_TRUE(PumpUntil([&] { return bar->GetKit()->GetFirstVisible() == 0; }));
}

TEST_F(TabBarTest, InsertionKeepsTheSelectedTabAndTextChangesAreKept)
{
    Build(400, false, {L"A", L"B"});
    bar->SelectTab(1);
    void* selected = bar->GetSelectedData();
    struct Case {
        int position;
        int index;
        int selectedAfter;
    };
    // Starting from A and B with B selected at 1, inserting at 0 and at 1 moves B to 2 and then 3.
    // Inserting at 3, exactly where B stands, pushes it to 4. The 99 is clamped to 5, behind B,
    // and leaves the selection alone.
    const Case cases[] = {{-5, 0, 2}, {1, 1, 3}, {3, 3, 4}, {99, 5, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(bar->InsertTab(c.position, L"New", -1, nullptr), c.index) << c.position;
        EXPECT_EQ(bar->GetCurSel(), c.selectedAfter) << c.position;
        EXPECT_EQ(bar->GetSelectedData(), selected) << c.position;
        // The kit keeps its own list of items, which must stay in step with the bar's tabs.
        EXPECT_EQ(bar->GetKit()->GetItemCount(), bar->GetTabCount());
    }
    // Tab 3 is one of the inserted tabs, just before the selected B. Both the kit and the bar must
    // take the new text.
    bar->SetTabText(3, L"Renamed");
    EXPECT_EQ(*bar->GetKit()->GetItemText(3), L"Renamed");
    EXPECT_EQ(bar->GetTab(3)->text, L"Renamed");
    bar->RemoveTab(3);
    EXPECT_EQ(bar->GetKit()->GetItemCount(), 5);
    bar->RemoveAllTabs();
    EXPECT_EQ(bar->GetTabCount(), 0);
    EXPECT_EQ(bar->GetKit()->GetItemCount(), 0);
}

} // namespace

namespace {

// The tool-tip window whose tools belong to the bar, or none.
HWND ToolTipsOf(HWND bar)
{
    // The enumeration passes a single parameter to its callback, so this carries the bar to look
    // for in and the window found out.
    struct Search {
        HWND bar;
        HWND found;
        static BOOL CALLBACK Visit(HWND window, LPARAM param)
        {
            auto* search = reinterpret_cast<Search*>(param);
            wchar_t className[64]{};
            GetClassNameW(window, className, 64);
            if (lstrcmpiW(className, TOOLTIPS_CLASSW) != 0) return TRUE;
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof(tool);
            // Only the first tool is looked at. A tip window without tools, or one serving another
            // window, is passed over by returning TRUE, which continues the enumeration.
            if (!SendMessageW(window, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)) || tool.hwnd != search->bar)
                return TRUE;
            search->found = window;
            return FALSE;
        }
    } search{bar, nullptr};
    // Tool tips are top-level popup windows and not children of the bar, so they are looked for
    // among the thread's windows.
    EnumThreadWindows(GetCurrentThreadId(), &Search::Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST(TabBarToolTips, NameEachButtonOverItsRectangleAndShowOnHover)
{
    auto* bar = new CVxlTabBar;
    // The tool-tip bit is set before the window exists. With four tabs in 200 pixels and closing
    // allowed, both scroll buttons and the close button are present, which accounts for the three
    // tools.
    bar->m_buttonStyle = 2 | Bar::kToolTips;
    bar->m_allowClose = true;
    bar->m_alignX.SetFromInt(3);
    bar->m_stretchX.SetFromInt(1);
    for (const wchar_t* text : {L"Engine speed", L"Throttle", L"Lateral G", L"Ground speed"})
        bar->AddTab(text, -1, nullptr);
    ControlHost host(200, 60, true);
    host.Add(bar);
    host.Show();
    SetForegroundWindow(host.GetHwnd());
    PumpMessages();
    HWND tips = ToolTipsOf(bar->GetHwnd());
    ASSERT_NE(tips, nullptr);

    struct Case {
        Bar::Part part;
        const wchar_t* text;
    };
    const Case cases[] = {{Bar::Part::ScrollLeft, L"Scroll Left"}, {Bar::Part::ScrollRight, L"Scroll Right"},
                          {Bar::Part::Close, L"Close"}};
    ASSERT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 3);
    for (const Case& c : cases) {
        wchar_t text[80]{};
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = bar->GetHwnd();
        // A tool is identified by its window together with this id, and the bar uses the button's
        // part value for it. The text is copied into the buffer supplied here.
        tool.uId = static_cast<UINT_PTR>(c.part);
        tool.lpszText = text;
        ASSERT_TRUE(SendMessageW(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)));
        EXPECT_STREQ(text, c.text);
        const RECT button = bar->GetKit()->GetButtonRect(c.part);
        EXPECT_TRUE(EqualRect(&tool.rect, &button)) << static_cast<int>(c.part);
    }

    // The mouse resting on the close button brings its tip up.
    POINT over = CentreOf(bar->GetKit()->GetButtonRect(Bar::Part::Close));
    ClientToScreen(bar->GetHwnd(), &over);
    // The pointer first goes one pixel to the side, so the second move is a real movement even if
    // it already rested on the button.
    INPUT moves[2] = {MouseAt({over.x - 1, over.y}), MouseAt(over)};
    SendInput(2, moves, sizeof(INPUT));
    // The tip appears only after a hover delay driven by a timer, so messages must be pumped
    // meanwhile.
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(tips) != FALSE; }));
    wchar_t showing[80]{};
    GetWindowTextW(tips, showing, 80);
    EXPECT_STREQ(showing, L"Close");
    // Moves the pointer off the button so that it is not left hovering there after the test.
    INPUT away = MouseAt({1200, 1000});
    SendInput(1, &away, sizeof(INPUT));
}

} // namespace

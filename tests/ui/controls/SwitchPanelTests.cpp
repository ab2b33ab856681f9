// Switch panels: one page shown at a time over the panel's area.

#include <gtest/gtest.h>

#include "ControlTestWindows.h"
#include "ui/window/CtrlFactory.h"
#include "ui/controls/VxlSwitchPanel.h"

namespace {

// Counts the pages alive across all tests, which shows who deletes a page. A test that expects an
// exact count relies on the earlier ones having left none behind.
int g_livePages = 0;

class Page : public CVxlView {
public:
    Page(int cx = 20, int cy = 20)
    {
        ++g_livePages;
        m_defaultCX.SetFromInt(cx);
        m_defaultCY.SetFromInt(cy);
    }
    ~Page() override { --g_livePages; }
};

// Reads the page's own style bit. IsWindowVisible would also ask the parents, and would report a
// page as hidden whenever the root is.
bool Shown(IVxlWindow* page)
{
    HWND hwnd = page->GetHwnd();
    return hwnd && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE);
}

// Order matters in the setup: the panel joins the root, the root gets its window, and only then do
// the pages arrive, so they are added to a live panel. The bounds come last and place the active
// page.
struct SwitchFixture : ::testing::Test {
    TestRoot root;
    CVxlSwitchPanel* panel = new CVxlSwitchPanel;
    Page* pages[3] = {new Page, new Page, new Page};
    const RECT area{10, 20, 210, 140};

    void SetUp() override
    {
        root.AddChild(panel);
        root.Create();
        for (Page* page : pages) panel->AddChild(page);
        panel->SetBounds(&area);
    }

    int ShownCount()
    {
        int shown = 0;
        for (int i = 0; i < panel->GetChildCount(); ++i) shown += Shown(panel->GetPanel(i)) ? 1 : 0;
        return shown;
    }
};

TEST_F(SwitchFixture, ShowsExactlyTheActivePageOverItsArea)
{
    EXPECT_EQ(panel->GetChildCount(), 3);
    EXPECT_EQ(panel->GetActiveIndex(), 0);
    EXPECT_EQ(panel->GetActivePanel(), pages[0]);
    EXPECT_TRUE(Shown(pages[0]));
    EXPECT_EQ(ShownCount(), 1);
    const RECT placed = PlacementOf(pages[0]->GetHwnd());
    EXPECT_TRUE(EqualRect(&placed, &area));
    EXPECT_EQ(GetParent(pages[1]->GetHwnd()), root.GetHwnd());   // the pages live in the parent's window

    // The indexes -1 and 3 are out of range and leave no page active instead of keeping the last
    // one. The 0 after -1 shows that the panel recovers from that, and the repeated 2 that
    // choosing the active page again does not hide it.
    const int sequence[] = {2, 1, -1, 0, 3, 2, 2};
    for (int index : sequence) {
        panel->SetActivePanel(index);
        const bool valid = index >= 0 && index < 3;
        EXPECT_EQ(panel->GetActiveIndex(), valid ? index : -1);
        EXPECT_EQ(ShownCount(), valid ? 1 : 0) << index;
        if (valid) {
            EXPECT_TRUE(Shown(pages[index]));
        }
    }
    EXPECT_EQ(panel->GetActivePanel(), pages[2]);

    // A new area re-places the shown page.
    const RECT moved{0, 0, 120, 90};
    panel->SetBounds(&moved);
    const RECT now = PlacementOf(pages[2]->GetHwnd());
    EXPECT_TRUE(EqualRect(&now, &moved));
}

struct RemovalCase {
    int active;
    int removed;
    // Counted in the shortened list, whereas shownPage names a page by its old place. When page 0
    // goes while page 1 is active, page 1 stays shown but its index drops to 0.
    int activeAfter;   // index, -1 for none
    int shownPage;     // of the original three, -1 for none
};

class SwitchRemoval : public SwitchFixture, public ::testing::WithParamInterface<RemovalCase> {};

// A removed page loses its window and its parent but is not destroyed: the count stays at 3 until
// the test deletes it. The pages still in the panel are left to the fixture's root.
TEST_P(SwitchRemoval, HandsThePageBackAndKeepsOnePageShown)
{
    const RemovalCase c = GetParam();
    panel->SetActivePanel(c.active);
    Page* removed = pages[c.removed];
    panel->RemoveChild(removed);
    EXPECT_EQ(panel->GetChildCount(), 2);
    EXPECT_EQ(panel->GetActiveIndex(), c.activeAfter);
    EXPECT_EQ(panel->GetActivePanel(), c.shownPage < 0 ? nullptr : pages[c.shownPage]);
    EXPECT_EQ(ShownCount(), c.shownPage < 0 ? 0 : 1);
    if (c.shownPage >= 0) {
        EXPECT_TRUE(Shown(pages[c.shownPage]));
    }
    EXPECT_EQ(removed->GetHwnd(), nullptr);
    EXPECT_EQ(removed->GetParent(), nullptr);
    EXPECT_EQ(g_livePages, 3);
    delete removed;
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitchRemoval,
                         ::testing::Values(RemovalCase{1, 0, 0, 1},    // before the active one
                                           RemovalCase{1, 1, 0, 0},    // the active one: the one before
                                           RemovalCase{0, 0, 0, 1},    // the first and active: the next
                                           RemovalCase{0, 2, 0, 0}));  // after the active one

// Uses a second panel beside the fixture's. It has its bounds before its page arrives, so the page
// is shown as soon as it is added.
TEST_F(SwitchFixture, RemovingTheOnlyPageLeavesNoneActive)
{
    CVxlSwitchPanel* single = new CVxlSwitchPanel;
    root.AddChild(single);
    single->SetBounds(&area);
    Page* page = new Page;
    single->AddChild(page);
    EXPECT_TRUE(Shown(page));
    single->RemovePanelAt(0);
    EXPECT_EQ(single->GetActiveIndex(), -1);
    EXPECT_EQ(single->GetActivePanel(), nullptr);
    single->RemoveChild(page);   // not one of its pages any more: nothing
    delete page;
}

// Positions outside the list are clamped to its ends. Inserting at 0 moves the active page from 2
// to 3, 99 becomes 4 behind the four pages then present, and -5 becomes 0. The active page is
// followed by identity, so it stays shown while its index moves.
TEST_F(SwitchFixture, InsertingKeepsTheSameWindowActive)
{
    panel->SetActivePanel(2);
    Page* front = new Page;
    EXPECT_EQ(panel->InsertPanel(0, front), 0);
    EXPECT_EQ(panel->GetActiveIndex(), 3);
    EXPECT_EQ(panel->GetActivePanel(), pages[2]);
    EXPECT_FALSE(Shown(front));
    EXPECT_EQ(ShownCount(), 1);
    Page* back = new Page;
    EXPECT_EQ(panel->InsertPanel(99, back), 4);
    EXPECT_EQ(panel->IndexOfPanel(back), 4);
    EXPECT_EQ(panel->InsertPanel(-5, new Page), 0);
    EXPECT_EQ(panel->GetActivePanel(), pages[2]);
}

TEST_F(SwitchFixture, DisablingReachesTheHiddenPages)
{
    panel->SetEnabled(false);
    EXPECT_FALSE(pages[1]->IsEnabled());
    EXPECT_FALSE(IsWindowEnabled(pages[1]->GetHwnd()));
    panel->SetActivePanel(1);
    // Showing the page must not enable it again while the panel is disabled.
    EXPECT_FALSE(IsWindowEnabled(pages[1]->GetHwnd()));
}

TEST_F(SwitchFixture, RemoveAllHandsEveryPageBack)
{
    panel->SetActivePanel(1);
    panel->RemoveAllPanels();
    EXPECT_EQ(panel->GetChildCount(), 0);
    EXPECT_EQ(panel->GetActiveIndex(), -1);
    for (Page* page : pages) {
        EXPECT_EQ(page->GetParent(), nullptr);
        EXPECT_FALSE(Shown(page));
    }
    root.RemoveChild(panel);
    delete panel;
    // Deleting the emptied panel takes no page with it, so all three are still the test's to
    // delete.
    EXPECT_EQ(g_livePages, 3);
    for (Page* page : pages) delete page;
    EXPECT_EQ(g_livePages, 0);
}

// Width and height are taken separately and may come from different pages: 200 from the first, 180
// from the second. A default width of 250 replaces the measured one, while 0 leaves it in force.
TEST(SwitchPanel, PrefersItsLargestPageInEachDirection)
{
    struct Case {
        int defaultCX;
        SIZE expected;
    };
    for (const Case& c : {Case{0, {200, 180}}, Case{250, {250, 180}}}) {
        CVxlSwitchPanel panel;
        panel.m_defaultCX.SetFromInt(c.defaultCX);
        panel.AddChild(new Page(200, 100));
        panel.AddChild(new Page(150, 180));
        panel.CalcDefaultSize();
        SIZE size{};
        panel.GetDefaultSize(&size);
        EXPECT_EQ(size.cx, c.expected.cx);
        EXPECT_EQ(size.cy, c.expected.cy);
    }
    // Here the pages were never removed, so each panel deleted its own when it went out of scope.
    EXPECT_EQ(g_livePages, 0);
}

TEST(SwitchPanel, PagesAddedBeforeTheWindowAreShownOncePlaced)
{
    TestRoot root;
    auto* panel = dynamic_cast<CVxlSwitchPanel*>(GetCtrlFactory()->CreateWindow("CVxlSwitchPanel"));
    ASSERT_NE(panel, nullptr);
    Page* first = new Page;
    Page* second = new Page;
    panel->AddChild(first);
    panel->AddChild(second);
    // The first page becomes active although no window exists yet; creating the root later makes
    // the windows of both pages.
    EXPECT_EQ(panel->GetActiveIndex(), 0);
    root.AddChild(panel);
    root.Create();
    ASSERT_NE(second->GetHwnd(), nullptr);
    const RECT area{0, 0, 50, 40};
    panel->SetBounds(&area);
    EXPECT_TRUE(Shown(first));
    EXPECT_FALSE(Shown(second));
}

} // namespace

// Splitter panels: panes chosen by column (row), the bar placed by the
// panes' preferred sizes and the proportional position, dragging, and the
// panes' lifetime. Expected pixels come from the system metrics at run time.

#include <gtest/gtest.h>

#include <memory>

#include "RealInput.h"
#include "UiTestWindows.h"
#include "ui/window/CtrlFactory.h"
#include "ui/splitter/VxlHSplitterPanel.h"
#include "ui/splitter/VxlVSplitterPanel.h"

namespace {

class Pane : public TestControl {
public:
    Pane(int cx, int cy, int column, int row, int* deletions = nullptr) : m_deletions(deletions)
    {
        m_defaultCX.Assign(cx);
        m_defaultCY.Assign(cy);
        m_x.Assign(column);
        m_y.Assign(row);
    }
    ~Pane() override
    {
        if (m_deletions) ++*m_deletions;
    }

private:
    int* m_deletions;
};

RECT Rect(int right, int bottom)
{
    return RECT{0, 0, right, bottom};
}

void ExpectPlacement(HWND hwnd, RECT expected)
{
    const RECT actual = PlacementOf(hwnd);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

struct Metrics {
    int bar = GetSystemMetrics(SM_CXSIZEFRAME);
    int minimum = 2 * GetSystemMetrics(SM_CXEDGE);
};

} // namespace

TEST(VxlSplitterPanel, BarFollowsThePanesPreferredWidths)
{
    const Metrics metrics;
    int deletions = 0;
    auto root = std::make_unique<TestRoot>(500, 300);
    auto* splitter = new CVxlVSplitterPanel;
    auto* left = new Pane(150, 40, 0, 0, &deletions);
    auto* right = new Pane(100, 60, 1, 0, &deletions);
    EXPECT_EQ(splitter->AddChild(left), 0);
    EXPECT_EQ(splitter->AddChild(right), 0);
    Pane third(10, 10, 2, 0);
    EXPECT_EQ(splitter->AddChild(&third), -1);   // no third pane
    EXPECT_EQ(third.GetParent(), nullptr);
    EXPECT_EQ(splitter->GetChildCount(), 2);
    root->AddChild(splitter);
    ASSERT_NE(root->Create(), nullptr);
    ASSERT_NE(left->GetHwnd(), nullptr);
    EXPECT_EQ(GetParent(left->GetHwnd()), splitter->GetHwnd());

    splitter->CalcDefaultSize();
    SIZE preferred{};
    splitter->GetDefaultSize(&preferred);
    EXPECT_EQ(preferred.cx, 150 + 100 + metrics.bar + metrics.minimum);
    EXPECT_EQ(preferred.cy, 60);

    RECT bounds = Rect(400, 200);
    splitter->SetBounds(&bounds);
    EXPECT_EQ(splitter->GetPosition(), 150);
    ExpectPlacement(left->GetHwnd(), RECT{0, 0, 150, 200});
    ExpectPlacement(right->GetHwnd(), RECT{150 + metrics.bar, 0, 400, 200});

    // Shrunk below both preferred widths: the bar goes to the middle.
    bounds = Rect(240, 200);
    splitter->SetBounds(&bounds);
    const int squeezed = (240 - metrics.bar) / 2;
    EXPECT_EQ(splitter->GetPosition(), squeezed);
    ExpectPlacement(left->GetHwnd(), RECT{0, 0, squeezed, 200});

    root.reset();
    EXPECT_EQ(deletions, 2);
}

TEST(VxlSplitterPanel, DraggingStopsAtTheMinimumPaneExtentAndStoresTheProportion)
{
    const Metrics metrics;
    TestRoot root(700, 300);
    auto* splitter = new CVxlVSplitterPanel;
    splitter->AddChild(new Pane(50, 40, 0, 0));
    splitter->AddChild(new Pane(100, 40, 1, 0));
    root.AddChild(splitter);
    ASSERT_NE(root.Create(), nullptr);
    splitter->CalcDefaultSize();
    RECT bounds = Rect(400, 200);
    splitter->SetBounds(&bounds);
    HWND hwnd = splitter->GetHwnd();
    const int start = splitter->GetPosition();
    EXPECT_EQ(start, 50);

    const int onBar = start + metrics.bar / 2;
    SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(onBar, 100));
    EXPECT_EQ(splitter->GetPosition(), start);

    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onBar, 100));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(onBar + 120, 100));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(399, 100));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(399, 100));
    // The second pane's preferred width is no limit: only the minimum is.
    const int limit = 400 - metrics.bar - metrics.minimum;
    EXPECT_EQ(splitter->GetPosition(), limit);
    EXPECT_EQ(splitter->GetProportionalPos(), MulDiv(limit, 10000, 400 - metrics.bar));
    ExpectPlacement(splitter->GetSecondView()->GetHwnd(), RECT{limit + metrics.bar, 0, 400, 200});

    // A later move of the mouse is no drag any more.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
    EXPECT_EQ(splitter->GetPosition(), limit);

    // Growing keeps the proportion.
    bounds = Rect(700, 200);
    splitter->SetBounds(&bounds);
    EXPECT_EQ(splitter->GetPosition(), MulDiv(splitter->GetProportionalPos(), 700 - metrics.bar, 10000));
}

TEST(VxlSplitterPanel, ProportionalPositionBeforeTheFirstLayout)
{
    const Metrics metrics;
    TestRoot root(500, 300);
    auto* splitter = new CVxlVSplitterPanel;
    splitter->AddChild(new Pane(30, 20, 0, 0));
    splitter->AddChild(new Pane(30, 20, 1, 0));
    splitter->SetProportionalPos(5000);
    root.AddChild(splitter);
    ASSERT_NE(root.Create(), nullptr);
    RECT bounds = Rect(400, 100);
    splitter->SetBounds(&bounds);
    EXPECT_EQ(splitter->GetPosition(), MulDiv(5000, 400 - metrics.bar, 10000));
    EXPECT_EQ(splitter->GetProportionalPos(), 5000);
}

// The panes' preferred widths are where the bar starts, not walls: the
// mouse drags it into either pane, as far as the minimum pane extent.
TEST(VxlSplitterPanel, MouseDragsTheBarPastThePanesPreferredWidths)
{
    const Metrics metrics;
    TestRoot root(400, 200, true);
    auto* splitter = new CVxlVSplitterPanel;
    splitter->AddChild(new Pane(150, 40, 0, 0));
    splitter->AddChild(new Pane(200, 40, 1, 0));
    root.AddChild(splitter);
    ASSERT_NE(root.Create(), nullptr);
    splitter->CalcDefaultSize();
    RECT bounds = Rect(400, 200);
    splitter->SetBounds(&bounds);
    ASSERT_EQ(splitter->GetPosition(), 150);
    HWND hwnd = splitter->GetHwnd();

    // Presses on the bar, moves by the offset, releases.
    const auto drag = [&](int by) {
        POINT at{splitter->GetPosition() + metrics.bar / 2, 100};
        ClientToScreen(hwnd, &at);
        const POINT points[4] = {at, at, {at.x + by / 2, at.y}, {at.x + by, at.y}};
        const DWORD buttons[4] = {0, MOUSEEVENTF_LEFTDOWN, 0, MOUSEEVENTF_LEFTUP};
        for (int i = 0; i < 4; ++i) {
            INPUT input = MouseAt(points[i], buttons[i]);
            SendInput(1, &input, sizeof(INPUT));
            PumpFor(100);
        }
        // Far from this press, so that the next is no double click.
        Sleep(GetDoubleClickTime());
    };
    drag(-90);   // into the first pane's preferred width
    EXPECT_EQ(splitter->GetPosition(), 60);
    drag(200);   // into the second's
    EXPECT_EQ(splitter->GetPosition(), 260);
    drag(400);   // past the edge: the minimum pane extent stays
    EXPECT_EQ(splitter->GetPosition(), 400 - metrics.bar - metrics.minimum);
}

struct RestoreCase {
    int position;             // SetPosition, -1 for none
    int proportionalAfter;    // SetProportionalPos after it, -1 for none
    int expected;             // bar position at the first layout, 400 wide
};

constexpr int kFromProportion = -1;
constexpr int kMinimumLimit = -2;

class SplitterRestore : public ::testing::TestWithParam<RestoreCase> {};

// A position restored from saved state puts the bar there at the next layout
// (as far as the minimum pane extent allows), and resizing then keeps that
// proportion.
TEST_P(SplitterRestore, ARestoredPositionSurvivesTheNextLayout)
{
    const RestoreCase c = GetParam();
    const Metrics metrics;
    TestRoot root(700, 300);
    auto* splitter = new CVxlVSplitterPanel;
    splitter->AddChild(new Pane(50, 40, 0, 0));
    splitter->AddChild(new Pane(100, 40, 1, 0));
    if (c.position >= 0) splitter->SetPosition(c.position);
    if (c.proportionalAfter >= 0) splitter->SetProportionalPos(c.proportionalAfter);
    root.AddChild(splitter);
    ASSERT_NE(root.Create(), nullptr);
    splitter->CalcDefaultSize();
    RECT bounds = Rect(400, 200);
    splitter->SetBounds(&bounds);
    int expected = c.expected;
    if (c.expected == kFromProportion) expected = MulDiv(c.proportionalAfter, 400 - metrics.bar, 10000);
    if (c.expected == kMinimumLimit) expected = 400 - metrics.bar - metrics.minimum;
    EXPECT_EQ(splitter->GetPosition(), expected);
    ExpectPlacement(splitter->GetFirstView()->GetHwnd(), RECT{0, 0, expected, 200});
    const int proportion =
        c.expected == kFromProportion ? c.proportionalAfter : MulDiv(expected, 10000, 400 - metrics.bar);
    EXPECT_EQ(splitter->GetProportionalPos(), proportion);

    bounds = Rect(600, 200);
    splitter->SetBounds(&bounds);
    EXPECT_EQ(splitter->GetPosition(), MulDiv(proportion, 600 - metrics.bar, 10000));
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitterRestore,
                         ::testing::Values(RestoreCase{200, -1, 200},     // where it was saved
                                           RestoreCase{20, -1, 20},       // narrower than the first pane likes
                                           RestoreCase{398, -1, kMinimumLimit},   // saved in a wider window
                                           RestoreCase{200, 2500, kFromProportion}));  // a later proportion wins

TEST(VxlSplitterPanel, HorizontalPanelSplitsByRows)
{
    const int bar = GetSystemMetrics(SM_CYSIZEFRAME);
    TestRoot root(300, 400);
    auto* splitter = static_cast<CVxlHSplitterPanel*>(GetCtrlFactory()->CreateWindow("CVxlHSplitterPanel"));
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->GetBackgroundColor(), GetSysColor(COLOR_BTNFACE));
    auto* top = new Pane(80, 70, 5, 0);
    auto* bottom = new Pane(60, 90, 0, 1);
    splitter->AddChild(top);
    splitter->AddChild(bottom);
    EXPECT_EQ(splitter->GetFirstView(), top);
    EXPECT_EQ(splitter->GetSecondView(), bottom);
    root.AddChild(splitter);
    ASSERT_NE(root.Create(), nullptr);
    splitter->CalcDefaultSize();
    RECT bounds = Rect(250, 300);
    splitter->SetBounds(&bounds);
    EXPECT_EQ(splitter->GetPosition(), 70);
    ExpectPlacement(top->GetHwnd(), RECT{0, 0, 250, 70});
    ExpectPlacement(bottom->GetHwnd(), RECT{0, 70 + bar, 250, 300});

    splitter->RemoveChild(top);
    EXPECT_EQ(splitter->GetChildCount(), 1);
    EXPECT_EQ(top->GetHwnd(), nullptr);
    EXPECT_EQ(top->GetParent(), nullptr);
    delete top;
}

TEST(VxlSplitterPanel, VerticalPanelKeepsTheFrameworkBackgroundAndCreatesALonePane)
{
    TestRoot root(300, 200);
    auto* splitter = static_cast<CVxlVSplitterPanel*>(GetCtrlFactory()->CreateWindow("CVxlVSplitterPanel"));
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->GetBackgroundColor(), CVxlWindow::kDefaultBackground);
    EXPECT_EQ(splitter->GetAlignX(), 3);
    EXPECT_EQ(splitter->GetStretchY(), 1);
    auto* lone = new Pane(40, 40, 0, 0);
    splitter->AddChild(lone);
    root.AddChild(splitter);
    ASSERT_NE(root.Create(), nullptr);
    EXPECT_NE(lone->GetHwnd(), nullptr);

    // A pane set to a panel that has its window gets its window at once.
    auto* late = new Pane(40, 40, 1, 0);
    splitter->AddChild(late);
    EXPECT_NE(late->GetHwnd(), nullptr);
}

// A right-aligned panel in a created root: panes preferring 300 and 50
// pixels.
struct RightAlignedPanel {
    explicit RightAlignedPanel(bool firstKeepsPreferred)
    {
        splitter->AddChild(left);
        splitter->AddChild(right);
        splitter->SetSplitterExtendedStyle(CVxlVSplitterPanel::kSplitRightAligned);
        splitter->SetFirstPaneKeepsPreferredUntilPlaced(firstKeepsPreferred);
        root.AddChild(splitter);
        created = root.Create() != nullptr;
        splitter->CalcDefaultSize();
    }
    TestRoot root{700, 300};
    CVxlVSplitterPanel* splitter = new CVxlVSplitterPanel;
    Pane* left = new Pane(300, 40, 0, 0);
    Pane* right = new Pane(50, 40, 1, 0);
    bool created = false;
};

// Right-aligned: the second pane keeps its width through resizes (the
// first takes the change), its width is the anchored position, and a
// restored width waits for the next layout. One pane alone fills the panel
// without a bar and leaves the stored width as it was.
TEST(VxlSplitterPanel, RightAlignedPanelKeepsTheSecondPanesWidthAndShowsOnePaneAlone)
{
    const Metrics metrics;
    RightAlignedPanel panel(false);
    ASSERT_TRUE(panel.created);
    CVxlVSplitterPanel* splitter = panel.splitter;
    Pane* left = panel.left;
    Pane* right = panel.right;
    RECT bounds = Rect(500, 200);
    splitter->SetBounds(&bounds);
    EXPECT_EQ(splitter->GetPosition(), 300);
    EXPECT_EQ(splitter->GetAnchoredPos(), 500 - 300 - metrics.bar);

    struct Case {
        int width;         // of the panel
        int anchored;      // SetAnchoredPos first, -1 for none
        int secondWidth;   // expected
    };
    const Case cases[] = {
        {600, -1, 500 - 300 - metrics.bar},   // grown: the first pane takes it
        {450, -1, 500 - 300 - metrics.bar},   // shrunk
        {450, 120, 120},                      // restored
        {650, -1, 120},
        {100, -1, 100 - metrics.bar - metrics.minimum},   // no room: clamped...
        {400, -1, 120},                                   // ...and back
    };
    for (const Case& c : cases) {
        if (c.anchored >= 0) splitter->SetAnchoredPos(c.anchored);
        bounds = Rect(c.width, 200);
        splitter->SetBounds(&bounds);
        const int position = c.width - metrics.bar - c.secondWidth;
        EXPECT_EQ(splitter->GetPosition(), position) << c.width;
        ExpectPlacement(right->GetHwnd(), RECT{position + metrics.bar, 0, c.width, 200});
    }
    EXPECT_EQ(splitter->GetAnchoredPos(), 120);

    // A drag stores the new width.
    HWND hwnd = splitter->GetHwnd();
    const int onBar = splitter->GetPosition() + metrics.bar / 2;
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onBar, 100));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(onBar - 30, 100));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(onBar - 30, 100));
    EXPECT_EQ(splitter->GetAnchoredPos(), 150);

    splitter->SetSinglePaneMode(0);
    ExpectPlacement(left->GetHwnd(), RECT{0, 0, 400, 200});
    const auto shown = [](HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; };
    EXPECT_FALSE(shown(right->GetHwnd()));
    const RECT noBar = splitter->GetBarRect();
    EXPECT_TRUE(IsRectEmpty(&noBar));
    bounds = Rect(420, 200);
    splitter->SetBounds(&bounds);
    ExpectPlacement(left->GetHwnd(), RECT{0, 0, 420, 200});
    EXPECT_EQ(splitter->GetAnchoredPos(), 150);
    splitter->SetSinglePaneMode(CVxlVSplitterPanel::kBothPanes);
    EXPECT_TRUE(shown(right->GetHwnd()));
    ExpectPlacement(right->GetHwnd(), RECT{420 - 150, 0, 420, 200});
}

// A right-aligned panel whose first pane keeps its preferred width until the
// bar is placed: laid out first wider than it ends up, the second pane gives
// way as it shrinks; once placed on purpose, the second pane keeps its width.
TEST(VxlSplitterPanel, RightAlignedFirstPaneKeepsItsPreferredWidthUntilTheBarIsPlaced)
{
    const Metrics metrics;
    RightAlignedPanel panel(true);
    ASSERT_TRUE(panel.created);
    CVxlVSplitterPanel* splitter = panel.splitter;
    Pane* right = panel.right;
    const struct {
        int width;         // of the panel
        int anchored;      // SetAnchoredPos first, -1 for none
        int secondWidth;   // expected
    } cases[] = {
        {650, -1, 650 - 300 - metrics.bar},   // the default placement
        {700, -1, 650 - 300 - metrics.bar},   // grown: the first takes it
        {500, -1, 500 - 300 - metrics.bar},   // shrunk: the second gives way
        {600, -1, 500 - 300 - metrics.bar},
        {600, 250, 250},                      // placed on purpose...
        {450, -1, 250},                       // ...and kept
    };
    for (const auto& c : cases) {
        if (c.anchored >= 0) splitter->SetAnchoredPos(c.anchored);
        RECT bounds = Rect(c.width, 200);
        splitter->SetBounds(&bounds);
        const int position = c.width - metrics.bar - c.secondWidth;
        EXPECT_EQ(splitter->GetPosition(), position) << c.width;
        ExpectPlacement(right->GetHwnd(), RECT{position + metrics.bar, 0, c.width, 200});
    }
}

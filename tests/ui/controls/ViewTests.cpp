// Views: edges and background, relayout of top views, reflection of child
// notifications and forwarding of tool-tip requests.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "../TestSurface.h"
#include "ControlTestWindows.h"

namespace {

// Builds small trees of views and test controls with real windows, sends them the messages Windows
// would send, and checks the pixels, placements and answers that come back. Children are mostly
// added before the root is created, so their windows appear together with it. Relayout is deferred
// through a posted message, so those tests look into the queue first and pump it afterwards. The
// reflection tests share a fixture in which a recording child and a command handler show who
// received each message.
constexpr COLORREF kBackground = RGB(10, 200, 30);

struct EdgeCase {
    int inner;
    int outer;
    int inset;      // pixels the layout area keeps off each side
    bool drawn;     // whether the corner pixel is an edge
};

class ViewEdges : public ::testing::TestWithParam<EdgeCase> {};

// Each case is checked twice: by the area left for layout and by the pixels painted when the
// background is erased.
TEST_P(ViewEdges, ShrinkTheLayoutAreaAndDrawTheEdge)
{
    const EdgeCase edge = GetParam();
    TestRoot root;
    auto* view = new CVxlView;
    view->m_innerEdgeStyle.SetFromInt(edge.inner);
    view->m_outerEdgeStyle.SetFromInt(edge.outer);
    // The themed background is turned off so that the view paints the known colour, which the
    // pixel checks rely on.
    view->SetThemedBackground(false);
    view->SetBackgroundColor(kBackground);
    root.AddChild(view);
    root.Create();
    RECT bounds{0, 0, 100, 60};
    view->SetBounds(&bounds);

    RECT area{};
    ASSERT_TRUE(view->GetLayoutableItem()->GetClientRect(&area));
    EXPECT_EQ(area.left, edge.inset);
    EXPECT_EQ(area.top, edge.inset);
    EXPECT_EQ(area.right, 100 - edge.inset);
    EXPECT_EQ(area.bottom, 60 - edge.inset);

    Surface surface(100, 60);
    surface.Fill(RGB(0, 0, 0), {0, 0, 100, 60});
    // An answer of 1 tells Windows that the background has been erased.
    EXPECT_EQ(SendMessageW(view->GetHwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(surface.Dc()), 0), 1);
    EXPECT_EQ(surface.Pixel(0, 0) != kBackground, edge.drawn);
    EXPECT_EQ(surface.Pixel(99, 59) != kBackground, edge.drawn);
    // With the widest inset of 2, pixel (2, 2) is the first one inside the edges, so it must show
    // the background in every case.
    EXPECT_EQ(surface.Pixel(2, 2), kBackground);
    EXPECT_EQ(surface.Pixel(50, 30), kBackground);
}

// Each of the two edges that is on takes one pixel from every side, so both together give an inset
// of 2. In the last case the inset is 1 although the corner keeps the background colour, which is
// why inset and drawn are separate values.
INSTANTIATE_TEST_SUITE_P(Styles, ViewEdges,
                         ::testing::Values(EdgeCase{0, 0, 0, false}, EdgeCase{2, 0, 1, true},
                                           EdgeCase{0, 1, 1, true}, EdgeCase{2, 2, 2, true},
                                           EdgeCase{7, 0, 1, false}));

TEST(View, PaintsItsColourWhereNoParentBackgroundCanShow)
{
    // With visual styles on, views borrow their parent's background; the
    // chain ends at a view without a parent window, which must paint.
    TestViewRoot top(100, 60);
    top.SetBackgroundColor(kBackground);
    auto* inner = new CVxlView;
    top.AddChild(inner);
    top.Create();
    RECT bounds{0, 0, 100, 60};
    inner->SetBounds(&bounds);
    // Only the top view was given the colour, so the inner one can show it only by way of its
    // parent. The casts give both pointers one type, which the list in the loop needs.
    for (IVxlWindow* view : {static_cast<IVxlWindow*>(&top), static_cast<IVxlWindow*>(inner)}) {
        Surface surface(100, 60);
        surface.Fill(RGB(0, 0, 0), {0, 0, 100, 60});
        SendMessageW(view->GetHwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(surface.Dc()), 0);
        EXPECT_EQ(surface.Pixel(50, 30), kBackground);
    }
}

bool RelayoutQueued(HWND hwnd)
{
    MSG message;
    // PM_NOREMOVE leaves the message in the queue, so a later PumpMessages still delivers it and
    // the layout takes place.
    return PeekMessageW(&message, hwnd, kMsgRelayout, kMsgRelayout, PM_NOREMOVE) != FALSE;
}

TEST(View, TopViewLaysItsChildrenOutAgainWhenResized)
{
    TestViewRoot top(200, 100);
    auto* child = new TestControl;
    child->m_alignX.SetFromInt(3);
    child->m_alignY.SetFromInt(3);
    child->m_stretchX.SetFromInt(1);
    child->m_stretchY.SetFromInt(1);
    top.AddChild(child);
    top.Create();
    // The first layout has to be finished here, or the placement taken as the starting point would
    // be out of date.
    PumpMessages();
    const RECT before = PlacementOf(child->GetHwnd());
    EXPECT_GT(before.right, before.left);

    top.SetWindowPos(nullptr, 0, 0, 260, 140, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(RelayoutQueued(top.GetHwnd()));
    PumpMessages();
    const RECT after = PlacementOf(child->GetHwnd());
    EXPECT_EQ(after.left, before.left);
    // The view grows from 200 x 100 to 260 x 140. The child is stretched both ways, so its right
    // edge moves by 60 and its bottom edge by 40 while its left edge stays.
    EXPECT_EQ(after.right - before.right, 60);
    EXPECT_EQ(after.bottom - before.bottom, 40);
}

TEST(View, ViewInsideAContainerLeavesTheLayoutToIt)
{
    TestRoot root;
    auto* view = new CVxlView;
    root.AddChild(view);
    root.Create();
    // Emptying the queue first makes sure that a relayout message left from the creation isn't
    // taken for one caused by the resize.
    PumpMessages();
    view->SetWindowPos(nullptr, 0, 0, 90, 70, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_FALSE(RelayoutQueued(view->GetHwnd()));
}

struct ReflectionFixture : ::testing::Test {
    TestViewRoot top;
    TestRecorder* child = new TestRecorder;
    TestActionHandler handler;

    void SetUp() override
    {
        // The child must be added before Create, so that its window is made along with the view's
        // and the parent notification checked below arrives.
        top.AddChild(child);
        top.SetActionHandler(&handler);
        top.Create();
        ASSERT_NE(child->GetHwnd(), nullptr);
        // The child's own creation was reflected to it.
        ASSERT_EQ(child->seen.size(), 1u);
        EXPECT_EQ(child->seen[0].message, static_cast<UINT>(WM_PARENTNOTIFY));
        // The creation message is dropped so that each test counts only what it sends itself.
        child->seen.clear();
    }
};

TEST_F(ReflectionFixture, ChildNotificationsGoBackToTheChild)
{
    HWND view = top.GetHwnd();
    HWND control = child->GetHwnd();
    child->answer = 7;
    NMHDR header{control, 5, static_cast<UINT>(NM_CLICK)};
    // The view must pass on the child's answer as its own result, so the 7 comes back to the
    // sender. The same holds for the colour request below.
    EXPECT_EQ(SendMessageW(view, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header)), 7);
    SendMessageW(view, WM_COMMAND, MAKEWPARAM(5, EN_CHANGE), reinterpret_cast<LPARAM>(control));
    HDC dc = GetDC(view);
    EXPECT_EQ(SendMessageW(view, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)),
              7);
    ReleaseDC(view, dc);

    ASSERT_EQ(child->seen.size(), 3u);
    EXPECT_EQ(child->seen[0].message, static_cast<UINT>(WM_NOTIFY));
    EXPECT_EQ(child->seen[0].lParam, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(child->seen[1].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(child->seen[1].wParam, MAKEWPARAM(5, EN_CHANGE));
    EXPECT_EQ(child->seen[2].message, static_cast<UINT>(WM_CTLCOLORSTATIC));
    // A notification with a code is no command.
    EXPECT_TRUE(handler.seen.empty());
}

TEST_F(ReflectionFixture, AClickIsACommandFirstAndReflectedWhenNobodyTakesIt)
{
    HWND control = child->GetHwnd();
    handler.accepted = {31};
    // BN_CLICKED is 0, the code a menu command has too, so the click is offered to the handler
    // first. It takes 31, and the child hears nothing. It refuses 32, so that click goes back to
    // the child.
    SendMessageW(top.GetHwnd(), WM_COMMAND, MAKEWPARAM(31, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    EXPECT_TRUE(child->seen.empty());
    SendMessageW(top.GetHwnd(), WM_COMMAND, MAKEWPARAM(32, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    ASSERT_EQ(child->seen.size(), 1u);
    EXPECT_EQ(child->seen[0].wParam, MAKEWPARAM(32, BN_CLICKED));
    // Both clicks reached the handler, each once and in order, including the one it refused.
    EXPECT_EQ(handler.seen, (std::vector<int>{31, 32}));
}

TEST_F(ReflectionFixture, ToolTipRequestsGoToTheWindowTheToolTipNames)
{
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, 0, 0, 0, 0, top.GetHwnd(), nullptr, nullptr,
                               nullptr);
    ASSERT_NE(tip, nullptr);
    NMTTDISPINFOW info{};
    info.hdr = NMHDR{tip, 42, static_cast<UINT>(TTN_GETDISPINFOW)};

    // A tool tip that names no window: the request is reflected to it and
    // reaches nobody of ours.
    SendMessageW(top.GetHwnd(), WM_NOTIFY, 42, reinterpret_cast<LPARAM>(&info));
    EXPECT_TRUE(child->seen.empty());

    // Nor one whose user data (its maker's, for anything) holds a handle.
    SetWindowLongPtrW(tip, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(child->GetHwnd()));
    SendMessageW(top.GetHwnd(), WM_NOTIFY, 42, reinterpret_cast<LPARAM>(&info));
    EXPECT_TRUE(child->seen.empty());

    SetToolTipOwner(tip, child->GetHwnd());
    child->answer = 3;
    // Once the owner is set, the child gets the request as kMsgToolTipText with the id and the
    // same structure, so it can fill in the text in place. Its answer 3 returns to the sender.
    EXPECT_EQ(SendMessageW(top.GetHwnd(), WM_NOTIFY, 42, reinterpret_cast<LPARAM>(&info)), 3);
    ASSERT_EQ(child->seen.size(), 1u);
    EXPECT_EQ(child->seen[0].message, kMsgToolTipText);
    EXPECT_EQ(child->seen[0].wParam, 42u);
    EXPECT_EQ(child->seen[0].lParam, reinterpret_cast<LPARAM>(&info));
    DestroyWindow(tip);
}

TEST(View, FocusGoesToTheFirstChildThatTakesIt)
{
    TestViewRoot top;
    auto* inner = new CVxlView;
    top.AddChild(inner);
    top.Create();
    EXPECT_EQ(inner->SetFocus(), inner->GetHwnd());   // nothing inside: itself

    auto* child = new TestControl;
    inner->AddChild(child);
    // The child joins after the view has its window, and the same call that gave the view's own
    // handle before must now give the child's.
    EXPECT_EQ(inner->SetFocus(), child->GetHwnd());
}

} // namespace

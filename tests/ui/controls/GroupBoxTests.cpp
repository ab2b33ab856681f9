// The group box: a frame drawn by a group-box button whose controls live in
// the frame's parent window, laid out inside the frame, above it in the
// z-order, and destroyed with it.

#include <gtest/gtest.h>

#include <memory>

#include "ControlHost.h"
#include "DialogTestWindows.h"
#include "UiTestWindows.h"
#include "ui/controls/VxlGroupBox.h"
#include "ui/window/CtrlFactory.h"
#include "ui/window/VxlPanel.h"

namespace {

// Recalculates before reading, so the result covers the children and margins set up to this call
// and nothing remembered from an earlier one.
SIZE DefaultSizeOf(IVxlLayoutableItem& item)
{
    item.CalcDefaultSize();
    SIZE size{};
    item.GetDefaultSize(&size);
    return size;
}

TEST(VxlGroupBox, AsksForItsChildrenAndTheFrame)
{
    CVxlGroupBox group;
    // Mode 0 keeps the container's own margins out of the sum, so what is added to the child's
    // size comes from the frame alone.
    group.m_marginMode.SetFromInt(0);
    group.AddChild(SizedControl(200, 100));
    const SIZE size = DefaultSizeOf(group);
    // The frame takes 8 pixels at the left, right and bottom and 22 at the top, where the caption
    // sits: 200 + 8 + 8 = 216 and 100 + 22 + 8 = 130.
    EXPECT_EQ(216, size.cx);
    EXPECT_EQ(130, size.cy);

    // With the container's own margins the frame adds the same.
    CVxlGroupBox margined;
    // A plain panel with the same two children is the yardstick, so the test holds whatever the
    // default margins and gaps come to.
    CVxlPanel panel;
    margined.AddChild(SizedControl(120, 40));
    margined.AddChild(SizedControl(60, 20, 1, 1));
    panel.AddChild(SizedControl(120, 40));
    panel.AddChild(SizedControl(60, 20, 1, 1));
    const SIZE inner = DefaultSizeOf(panel);
    const SIZE outer = DefaultSizeOf(margined);
    EXPECT_EQ(inner.cx + 16, outer.cx);
    EXPECT_EQ(inner.cy + 30, outer.cy);
}

TEST(VxlGroupBox, ChildrenAreSiblingsOfTheFrameInsideItAndAboveIt)
{
    ControlHost host(400, 300, true);
    auto* group = host.Add(new CVxlGroupBox);
    group->m_marginMode.SetFromInt(0);
    group->m_alignX.SetFromInt(3);
    group->m_alignY.SetFromInt(3);
    group->m_stretchX.SetFromInt(1);
    group->m_stretchY.SetFromInt(1);
    group->SetLabel(L"Save");
    TestControl* child = SizedControl(80, 24);
    group->AddChild(child);
    ASSERT_NE(nullptr, host.Show());

    HWND frame = group->GetFrameHwnd();
    ASSERT_NE(nullptr, frame);
    // The group answers with the host's window as its own, which is how its children come to be
    // created beside the frame and not in it. The frame itself is reached through GetFrameHwnd.
    EXPECT_EQ(host.GetHwnd(), group->GetHwnd());
    EXPECT_EQ(host.GetHwnd(), GetParent(frame));
    ASSERT_NE(nullptr, child->GetHwnd());
    EXPECT_EQ(host.GetHwnd(), GetParent(child->GetHwnd()));

    wchar_t className[32] = {}, caption[32] = {};
    GetClassNameW(frame, className, 32);
    GetWindowTextW(frame, caption, 32);
    EXPECT_STREQ(L"Save", caption);
    const LONG_PTR style = GetWindowLongPtrW(frame, GWL_STYLE);
    // The button type is a number in the low style bits, not a flag, so it has to be masked out
    // and compared as a whole.
    EXPECT_EQ(BS_GROUPBOX, style & BS_TYPEMASK);
    const LONG_PTR exStyle = GetWindowLongPtrW(frame, GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_TRANSPARENT);
    EXPECT_TRUE(exStyle & WS_EX_NOPARENTNOTIFY);
    // GW_HWNDLAST gives the lowest sibling, so equality means the child lies above the frame.
    EXPECT_EQ(frame, GetWindow(frame, GW_HWNDLAST));   // at the bottom

    const RECT outer = PlacementOf(frame);
    const RECT inner = PlacementOf(child->GetHwnd());
    EXPECT_EQ(outer.left + 8, inner.left);
    EXPECT_EQ(outer.top + 22, inner.top);
    RECT client{};
    // This rectangle is in the host's coordinates, like the placements above, and does not start
    // at 0,0 as a window's own client rectangle would.
    ASSERT_TRUE(group->GetClientRect(&client));
    EXPECT_EQ(outer.right - 8, client.right);
    EXPECT_EQ(outer.bottom - 8, client.bottom);

    // A click inside the child lands on the child, not on the frame.
    POINT middle{(inner.left + inner.right) / 2, (inner.top + inner.bottom) / 2};
    // The point lies in both the frame and the child, and the search runs from the top of the
    // z-order down, so the order alone decides the answer.
    EXPECT_EQ(child->GetHwnd(), ChildWindowFromPointEx(host.GetHwnd(), middle, CWP_SKIPINVISIBLE));

    // Destroying the frame's window takes the children's windows with it.
    HWND childWindow = child->GetHwnd();
    DestroyWindow(frame);
    EXPECT_FALSE(IsWindow(childWindow));
    EXPECT_EQ(nullptr, child->GetHwnd());
    EXPECT_EQ(nullptr, group->GetFrameHwnd());
}

TEST(VxlGroupBox, OnlyTheFirstRadioButtonStartsTheGroup)
{
    ControlHost host;
    auto* group = host.Add(new CVxlGroupBox);
    TestRadio* radios[3];
    for (int i = 0; i < 3; ++i) {
        radios[i] = new TestRadio;
        radios[i]->m_y.SetFromInt(i);
        group->AddChild(radios[i]);
    }
    host.Show();
    for (int i = 0; i < 3; ++i) {
        // WS_GROUP opens a group that lasts until the next control carrying it. A second one among
        // these radio buttons would split them into separate groups.
        const bool grouped = (GetWindowLongPtrW(radios[i]->GetHwnd(), GWL_STYLE) & WS_GROUP) != 0;
        EXPECT_EQ(i == 0, grouped) << i;
    }
    group->DestroyWindow();
    // Destroying the windows leaves the control objects alive, so they can still be asked for
    // their handles.
    for (TestRadio* radio : radios) EXPECT_EQ(nullptr, radio->GetHwnd());
}

TEST(VxlGroupBox, PlacedByHandItLaysOutItsChildrenWhenSized)
{
    ControlHost host;
    host.Show();
    CVxlGroupBox group;
    group.m_marginMode.SetFromInt(0);
    TestControl* child = SizedControl(40, 20);
    group.AddChild(child);
    // No container holds this group, so it must be told its parent before Create.
    group.SetParentHwnd(host.GetHwnd());
    ASSERT_NE(nullptr, group.Create());
    ::SetWindowPos(group.GetFrameHwnd(), nullptr, 50, 60, 200, 120, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(PumpUntil([&] {
        const RECT inner = PlacementOf(child->GetHwnd());
        // The frame was put at 50,60, and its 8 and 22 pixel insets bring the child to 58,82.
        return inner.left == 58 && inner.top == 82;
    }));
    group.DestroyWindow();
}

TEST(VxlGroupBox, LayoutsCreateItByName)
{
    CVxlCtrlFactoryImpl factory;
    IVxlWindow* window = factory.CreateWindow("CVxlGroupBox");
    ASSERT_NE(nullptr, window);
    EXPECT_NE(nullptr, dynamic_cast<CVxlGroupBox*>(window));
    EXPECT_TRUE(window->IsContainer());
    window->Delete();
}

} // namespace

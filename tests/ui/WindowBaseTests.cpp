// Framework windows with real Win32 windows: properties and their change
// reactions, parents and containers, panels, layout, focus and the message
// handling every windowed framework class shares.

#include <gtest/gtest.h>

#include "TestResources.h"
#include "UiTestWindows.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "ui/controls/VxlCustom.h"
#include "ui/window/VxlPanel.h"

namespace {

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

::testing::AssertionResult PlacedAt(HWND hwnd, RECT expected)
{
    // PlacementOf gives coordinates in the Win32 parent's client area, so a child of a panel is
    // measured from the window around the panel.
    const RECT actual = PlacementOf(hwnd);
    if (SameRect(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "window at (" << actual.left << "," << actual.top << "," << actual.right
                                         << "," << actual.bottom << "), expected (" << expected.left << ","
                                         << expected.top << "," << expected.right << "," << expected.bottom << ")";
}

// x and y are a column and a row of the grid, cx and cy are pixels. The control comes from new and
// is deleted by the container it is added to.
TestControl* NewControl(int x, int y, int cx, int cy)
{
    auto* control = new TestControl;
    control->m_x.SetFromInt(x);
    control->m_y.SetFromInt(y);
    control->m_defaultCX.SetFromInt(cx);
    control->m_defaultCY.SetFromInt(cy);
    return control;
}

TEST(VxlWindow, DefaultsAndStyles)
{
    TestControl window;
    EXPECT_EQ(window.GetSpanX(), 1);
    EXPECT_EQ(window.GetSpanY(), 1);
    EXPECT_EQ(window.m_tabSizeX.GetValue(), 8);
    EXPECT_EQ(window.m_tabSizeY.GetValue(), 8);
    EXPECT_EQ(window.m_defaultCX.GetValue(), 10);
    EXPECT_EQ(window.m_defaultCY.GetValue(), 10);
    EXPECT_EQ(window.GetBackgroundColor(), 0xF8F8F8u);
    EXPECT_TRUE(window.IsVisible());
    EXPECT_TRUE(window.IsEnabled());
    EXPECT_EQ(window.GetFlags(), 6u);
    EXPECT_EQ(window.GetHwnd(), nullptr);
    // WS_CHILD, WS_VISIBLE and WS_CLIPSIBLINGS: 0x40000000 + 0x10000000 + 0x04000000.
    EXPECT_EQ(window.GetWndStyle(), 0x54000000u);
    EXPECT_EQ(window.GetWndExStyle(), 0u);

    window.m_indentX.SetFromInt(2);
    // An indent counts in tab sizes: 2 * 8 = 16 pixels.
    EXPECT_EQ(window.GetIndentX(), 16);

    window.GetPropertyMap().Find("Visible")->SetFromInt(0);
    window.GetPropertyMap().Find("Enabled")->SetFromString("0");
    // Properties found by name take text too; "0" counts as false and "yes" as true.
    window.GetPropertyMap().Find("TabStop")->SetFromString("yes");
    // WS_VISIBLE has gone, WS_DISABLED (0x08000000) and WS_TABSTOP (0x00010000) have come in. The
    // window has no handle yet, so the style is worked out from the properties.
    EXPECT_EQ(window.GetWndStyle(), 0x4C010000u);
    window.GetPropertyMap().Find("ClientEdge")->SetFromInt(1);
    window.GetPropertyMap().Find("Transparent")->SetFromInt(1);
    // WS_EX_CLIENTEDGE (0x200) and WS_EX_TRANSPARENT (0x20).
    EXPECT_EQ(window.GetWndExStyle(), 0x220u);
    // Property names are matched with their case, so a misspelt one yields null and must not be
    // used unchecked.
    EXPECT_EQ(window.GetPropertyMap().Find("visible"), nullptr);

    CVxlContainer container;
    EXPECT_EQ(container.m_defaultCX.GetValue(), 0);
    EXPECT_EQ(container.m_defaultCY.GetValue(), 0);
    EXPECT_EQ(container.m_marginMode.GetValue(), 0x30u);
    EXPECT_EQ(container.m_marginSize.GetValue(), 4);
    EXPECT_TRUE(container.IsContainer());
    EXPECT_FALSE(window.IsContainer());
    // A plain window cannot hold children and answers -1. It does not take over the container
    // either, which lives on the stack here.
    EXPECT_EQ(window.AddChild(&container), -1);
}

TEST(VxlWindow, BackgroundColourAndBrush)
{
    CVxlContainer parent;
    parent.SetBackgroundColor(RGB(10, 20, 30));
    auto* child = new TestControl;
    parent.AddChild(child);
    // A transparent window reports its parent's colour as its own background.
    child->m_transparent.SetFromInt(1);
    EXPECT_EQ(child->GetBackgroundColor(), RGB(10, 20, 30));   // inherited

    // The brush is the window's own colour, not the inherited one.
    HDC screen = GetDC(nullptr);
    platform::DC memory;
    memory.CreateCompatibleDC(screen);
    platform::Bitmap bitmap;
    bitmap.CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = memory.SelectObject(bitmap);
    RECT all{0, 0, 4, 4};
    // The brush is tested by what it paints: it fills a small bitmap, and one pixel is read back.
    FillRect(memory, &all, child->GetBackgroundBrush());
    EXPECT_EQ(memory.GetPixel(1, 1), 0xF8F8F8u);

    // Giving a colour of its own ends the inheritance: both the inherit flag and the transparent
    // property are cleared, or the parent's colour would still be reported.
    child->SetBackgroundColor(RGB(200, 0, 0));
    EXPECT_FALSE(child->GetInheritBackground());
    EXPECT_FALSE(child->m_transparent.GetValue());
    EXPECT_EQ(child->GetBackgroundColor(), RGB(200, 0, 0));
    FillRect(memory, &all, child->GetBackgroundBrush());
    EXPECT_EQ(memory.GetPixel(1, 1), RGB(200, 0, 0));
    // The bitmap was declared after the DC and is destroyed before it, so it has to be deselected
    // first; GDI does not delete a selected bitmap.
    memory.SelectObject(old);
}

TEST(VxlWindow, LabelFontAndStylesFollowTheProperties)
{
    TestRoot root;
    auto* control = new TestControl;
    // Set before any window exists, by the id of a string resource; the window is then created
    // with the string as its text.
    control->GetPropertyMap().Find("Label")->SetFromInt(IDS_TEST_NAME);
    root.AddChild(control);
    ASSERT_NE(root.Create(), nullptr);
    HWND hwnd = control->GetHwnd();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(control->GetWindowText(), L"&Name :");
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), control->m_font.GetHandle());
    EXPECT_EQ(control->m_font.GetHandle(), static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    // The upper half of a style holds the general window bits; the lower half belongs to the
    // window class and is left out of the compare.
    EXPECT_EQ(control->GetStyle() & 0xFFFF0000u, 0x54000000u);

    control->SetLabel(L"Changed");
    EXPECT_EQ(control->GetWindowText(), L"Changed");
    // A new text can need more room, so the remembered default size must be marked for another
    // measurement.
    EXPECT_TRUE(control->IsDefaultSizeStale());
    // By name the value changes silently: the live window keeps its text.
    control->GetPropertyMap().Find("Label")->SetFromString("Silent");
    EXPECT_EQ(control->GetWindowText(), L"Changed");

    control->SetVisible(false);
    EXPECT_FALSE(control->GetStyle() & WS_VISIBLE);
    control->SetVisible(true);
    EXPECT_TRUE(control->GetStyle() & WS_VISIBLE);
    // Assigning to the property member reacts on the live window at once, unlike the change by
    // name above. The lines below rely on this for each style bit and for the font.
    control->m_tabStop = true;
    EXPECT_TRUE(control->GetStyle() & WS_TABSTOP);
    control->m_clientEdge = true;
    EXPECT_TRUE(control->GetExStyle() & WS_EX_CLIENTEDGE);
    control->m_clientEdge = false;
    EXPECT_FALSE(control->GetExStyle() & WS_EX_CLIENTEDGE);
    control->m_transparent = true;
    EXPECT_TRUE(control->GetExStyle() & WS_EX_TRANSPARENT);

    control->m_font = SYSTEM_FONT;
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));

    // hwnd keeps the old handle, as the control forgets its own when the window goes.
    control->DestroyWindow();
    EXPECT_EQ(control->GetHwnd(), nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_NE(control->Create(), nullptr);   // made again
    // The properties outlive the window, so the label that was changed silently shows up in the
    // new one.
    EXPECT_EQ(control->GetWindowText(), L"Silent");
}

TEST(VxlWindow, ParentsAndWin32Parents)
{
    TestRoot first;
    TestRoot second;
    first.Create();
    second.Create();
    auto* control = new TestControl;
    // AddChild returns the index of the child, and since the container already has a window, the
    // control gets its own straight away.
    EXPECT_EQ(first.AddChild(control), 0);
    EXPECT_EQ(first.AddChild(new TestControl), 1);
    HWND original = control->GetHwnd();
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(GetParent(original), first.GetHwnd());

    // Moving to another container: destroyed by the removal, made again there.
    EXPECT_EQ(second.AddChild(control), 0);
    EXPECT_FALSE(IsWindow(original));
    EXPECT_EQ(first.GetChildCount(), 1);
    EXPECT_EQ(control->GetParent(), &second);
    ASSERT_NE(control->GetHwnd(), nullptr);
    EXPECT_EQ(GetParent(control->GetHwnd()), second.GetHwnd());

    // A window outside the framework's tree, moved between Win32 parents.
    second.RemoveChild(control);
    EXPECT_EQ(control->GetParent(), nullptr);
    EXPECT_EQ(control->GetHwnd(), nullptr);
    control->SetParentHwnd(first.GetHwnd());
    ASSERT_NE(control->Create(), nullptr);
    EXPECT_EQ(GetParent(control->GetHwnd()), first.GetHwnd());
    // Without a Win32 parent the window cannot remain a child, so WS_CHILD is exchanged for
    // WS_POPUP; the next SetParent exchanges them back.
    control->SetParentHwnd(nullptr);
    EXPECT_TRUE(control->GetStyle() & WS_POPUP);
    EXPECT_FALSE(control->GetStyle() & WS_CHILD);
    control->SetParent(&second);
    EXPECT_TRUE(control->GetStyle() & WS_CHILD);
    EXPECT_EQ(GetParent(control->GetHwnd()), second.GetHwnd());
    control->SetParent(nullptr);
    // SetParent did not put the control into a container's list of children, so no container
    // deletes it and the test has to.
    delete control;
}

TEST(VxlWindow, DeletedChildLeavesItsContainer)
{
    auto* root = new TestRoot;
    root->Create();
    auto* a = NewControl(0, 0, 20, 10);
    auto* b = NewControl(1, 0, 30, 10);
    root->AddChild(a);
    root->AddChild(b);
    // Kept because a is freed by Delete and cannot be asked for its handle afterwards.
    HWND hwnd = a->GetHwnd();
    a->Delete();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(root->GetChildCount(), 1);
    EXPECT_EQ(root->GetChild(0), b);
    root->UpdateLayout();
    // The layout holds items of its own beside the container's children; an entry left for the
    // deleted control would point to freed memory.
    EXPECT_EQ(root->GetLayout()->GetItems().size(), 1u);

    // Nested containers go with their root, children first.
    auto* group = new TestGroup;
    group->AddChild(NewControl(0, 0, 5, 5));
    // The group and its child have no windows until this call. Adding the group creates its
    // window, whose OnCreate then creates the child's.
    root->AddChild(group);
    HWND groupChild = static_cast<TestControl*>(group->GetChild(0))->GetHwnd();
    EXPECT_NE(groupChild, nullptr);
    root->Delete();
    EXPECT_FALSE(IsWindow(groupChild));
}

// A control that tells whether its own destroy handler ran, and with which
// handle.
class DestroyWatcher final : public CVxlWindowImpl<DestroyWatcher, CVxlWindow> {
public:
    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"UiTests.DestroyWatcher";
        return info;
    }
    // Keeps a reference, so the log must outlive the window: entries are written while the window
    // is being destroyed.
    explicit DestroyWatcher(std::vector<HWND>& log) : m_log(log) {}
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        // Recorded before the base handler runs, so the entry shows the handle as the derived
        // class finds it.
        m_log.push_back(m_hWnd);
        return CVxlWindowImpl::OnDestroy(message, wParam, lParam, handled);
    }

private:
    std::vector<HWND>& m_log;
};

// Deleting a framework window destroys its Win32 window while the object is
// whole: the derived class's destroy handler runs and still sees its handle,
// whether the window is deleted alone or with its container.
TEST(VxlWindow, DeleteRunsTheDerivedDestroyHandler)
{
    auto* root = new TestRoot;
    root->Create();
    std::vector<HWND> log;
    auto* alone = new DestroyWatcher(log);
    auto* inContainer = new DestroyWatcher(log);
    root->AddChild(alone);
    root->AddChild(inContainer);
    const HWND aloneHwnd = alone->GetHwnd();
    const HWND containedHwnd = inContainer->GetHwnd();
    ASSERT_NE(aloneHwnd, nullptr);
    ASSERT_NE(containedHwnd, nullptr);

    // Were the window destroyed in a base class destructor, the derived part would be gone by then
    // and virtual calls would not reach DestroyWatcher::OnDestroy.
    alone->Delete();
    // Exactly one entry, so the handler ran once.
    EXPECT_EQ(log, std::vector<HWND>{aloneHwnd});
    root->Delete();
    // Deleting the root adds the contained window and does not repeat the one that left earlier.
    EXPECT_EQ(log, (std::vector<HWND>{aloneHwnd, containedHwnd}));
    EXPECT_FALSE(IsWindow(containedHwnd));
}

// Each private message means one thing whichever window receives it.
TEST(VxlWindow, PrivateMessagesHaveValuesOfTheirOwn)
{
    const UINT messages[] = {kMsgAcceleratorQuery, kMsgToolTipText, kMsgRelayout, kMsgFirstFill, kMsgRebuildTabs,
                             kMsgOfferDefaultButton};
    for (size_t i = 0; i < std::size(messages); ++i) {
        // The range from WM_APP upwards is for an application's own messages; values from WM_USER
        // up to there can clash with those of control classes.
        EXPECT_GE(messages[i], static_cast<UINT>(WM_APP)) << i;
        // Starting at i + 1 compares each pair once and no message with itself.
        for (size_t j = i + 1; j < std::size(messages); ++j) {
            EXPECT_NE(messages[i], messages[j]) << "messages " << i << " and " << j << " share 0x" << std::hex
                                                << messages[i];
        }
    }
}

TEST(VxlWindow, EnablingAContainerSetsEveryChild)
{
    TestRoot root;
    auto* a = new TestControl;
    auto* b = new TestControl;
    // Disabled before its window exists, so the window must be created disabled.
    b->m_enabled.SetFromInt(0);
    root.AddChild(a);
    root.AddChild(b);
    root.Create();
    EXPECT_FALSE(IsWindowEnabled(b->GetHwnd()));
    root.SetEnabled(false);
    EXPECT_FALSE(a->IsEnabled());
    EXPECT_FALSE(IsWindowEnabled(a->GetHwnd()));
    root.SetEnabled(true);
    // Enabling the container overrides the child's own setting: b was disabled before the
    // container ever was, and this earlier state is not restored.
    EXPECT_TRUE(b->IsEnabled());
    EXPECT_TRUE(IsWindowEnabled(b->GetHwnd()));
    // SetFocus returns the window that got the focus, and null when the control is disabled.
    EXPECT_EQ(b->SetFocus(), b->GetHwnd());
    b->SetEnabled(false);
    EXPECT_EQ(b->SetFocus(), nullptr);
}

TEST(VxlWindow, FocusOfContainers)
{
    TestRoot root;
    // Added first but placed in column 1, so the order of adding and the order in the grid differ.
    auto* first = NewControl(1, 0, 10, 10);
    auto* second = NewControl(0, 0, 10, 10);
    root.AddChild(first);
    root.AddChild(second);
    root.Create();
    // Row by row, column by column: column 0 first.
    EXPECT_EQ(root.SetFocus(), second->GetHwnd());
    EXPECT_EQ(GetFocus(), second->GetHwnd());
    EXPECT_TRUE(root.ContainsFocus());

    auto* hidden = new TestControl;
    root.AddChild(hidden);
    // From here the named child decides. It is then disabled, and the container does not fall back
    // to second, which could take the focus.
    root.SetFocusChild(hidden);
    hidden->SetEnabled(false);
    EXPECT_EQ(root.SetFocus(), nullptr);   // the focus child's answer, even none
}

TEST(VxlWindow, ContainersArrangeTheirChildren)
{
    // Two controls side by side, the default margins of a container.
    TestRoot root(300, 200);
    auto* left = NewControl(0, 0, 50, 20);
    auto* right = NewControl(1, 0, 80, 20);
    root.AddChild(left);
    root.AddChild(right);
    root.Create();
    root.UpdateLayout();
    SIZE size{};
    root.GetDefaultSize(&size);
    // 50 + 4 + 4 + 80 = 138. Margins count between neighbours and not at the outer edges, so the
    // height is just 20.
    EXPECT_EQ(size.cx, 138);
    EXPECT_EQ(size.cy, 20);
    EXPECT_TRUE(PlacedAt(left->GetHwnd(), {0, 0, 50, 20}));
    EXPECT_TRUE(PlacedAt(right->GetHwnd(), {58, 0, 138, 20}));

    // Stretching the first column takes the surplus of the 300 pixels.
    left->m_stretchX.SetFromInt(1);
    // With this alignment the control fills its cell, so its width follows the stretched column.
    left->m_alignX.SetFromInt(3);
    root.UpdateLayout();
    // The column receives what the other one leaves: 300 - 80 - 8 = 212.
    EXPECT_TRUE(PlacedAt(left->GetHwnd(), {0, 0, 212, 20}));
    EXPECT_TRUE(PlacedAt(right->GetHwnd(), {220, 0, 300, 20}));

    // A container's least size.
    CVxlContainer empty;
    empty.m_defaultCX.SetFromInt(40);
    empty.m_border.SetFromInt(3);
    empty.CalcDefaultSize();
    empty.GetDefaultSize(&size);
    // The default size is a lower bound for the whole and is not added to the border: the width is
    // 40 because 3 + 3 is less, and the height is 3 + 3 = 6 because the default is 0.
    EXPECT_EQ(size.cx, 40);
    EXPECT_EQ(size.cy, 6);
}

TEST(VxlPanel, ChildrenLiveInTheParentsWindow)
{
    TestRoot root(300, 200);
    auto* panel = new CVxlPanel;
    auto* a = NewControl(0, 0, 30, 10);
    auto* b = NewControl(0, 1, 30, 10);
    panel->AddChild(a);
    panel->AddChild(b);
    EXPECT_EQ(panel->GetHwnd(), nullptr);
    root.AddChild(panel);
    root.Create();
    root.UpdateLayout();
    // A panel has no window of its own and answers with its parent's handle. That is why its
    // children are placed in the root's coordinates.
    EXPECT_EQ(panel->GetHwnd(), root.GetHwnd());
    ASSERT_NE(a->GetHwnd(), nullptr);
    EXPECT_EQ(GetParent(a->GetHwnd()), root.GetHwnd());
    // With a borrowed handle, GetHwnd says nothing about the panel's own state; this flag does.
    EXPECT_TRUE(panel->GetFlags() & CVxlWindow::kPanelCreated);

    RECT bounds{40, 50, 140, 150};
    panel->SetBounds(&bounds);
    EXPECT_TRUE(panel->GetFlags() & CVxlWindow::kPanelBoundsSet);
    RECT client{};
    EXPECT_TRUE(panel->GetClientRect(&client));
    EXPECT_TRUE(SameRect(client, bounds));
    // Rows of 10 with the default margins between them (4 below, 4 above).
    EXPECT_TRUE(PlacedAt(a->GetHwnd(), {40, 50, 70, 60}));
    // 50 + 10 for the first row + 8 of margins = 68.
    EXPECT_TRUE(PlacedAt(b->GetHwnd(), {40, 68, 70, 78}));
    RECT moved{0, 0, 100, 100};
    panel->SetBounds(&moved);
    // SetBounds arranges the children by itself, with no UpdateLayout in between: 0 + 10 + 8 = 18.
    EXPECT_TRUE(PlacedAt(b->GetHwnd(), {0, 18, 30, 28}));

    // Added to a panel whose parent window exists: created at once.
    auto* late = NewControl(1, 0, 5, 5);
    panel->AddChild(late);
    EXPECT_NE(late->GetHwnd(), nullptr);

    // The children lose their windows and the panel its flag, but the child objects stay and can
    // still be asked.
    panel->DestroyWindow();
    EXPECT_EQ(a->GetHwnd(), nullptr);
    EXPECT_FALSE(panel->GetFlags() & CVxlWindow::kPanelCreated);
}

TEST(VxlPanel, OnlyTheFirstRadioButtonStartsAGroup)
{
    TestRoot root;
    auto* panel = new CVxlPanel;
    TestRadio* radios[3];
    // An ordinary control goes first, so that the first child and the first radio button are not
    // the same window.
    panel->AddChild(new TestControl);
    for (int i = 0; i < 3; ++i) {
        radios[i] = new TestRadio;
        radios[i]->m_y.SetFromInt(i + 1);
        panel->AddChild(radios[i]);
    }
    root.AddChild(panel);
    root.Create();
    // WS_GROUP starts a group that runs to the next window with that style. A second radio button
    // carrying it would split the set, and two could be checked at once.
    EXPECT_TRUE(radios[0]->GetStyle() & WS_GROUP);
    EXPECT_FALSE(radios[1]->GetStyle() & WS_GROUP);
    EXPECT_FALSE(radios[2]->GetStyle() & WS_GROUP);
    EXPECT_FALSE(static_cast<TestControl*>(panel->GetChild(0))->GetStyle() & WS_GROUP);
}

// A command is offered to a window's menu handler, then to its action handler, then to the parent
// in the same order, until one accepts it. The seen lists record who was asked, the accepted lists
// decide who stops it.
TEST(VxlWindowImpl, CommandsGoUpThroughMenuAndActionHandlers)
{
    TestRoot root;
    auto* group = new TestGroup;
    auto* control = new TestControl;
    group->AddChild(control);
    root.AddChild(group);
    root.Create();
    TestMenuHandler controlMenu;
    TestActionHandler controlActions, groupActions, rootActions;
    TestMenuHandler rootMenu;
    control->SetMenuHandler(&controlMenu);
    control->SetActionHandler(&controlActions);
    group->SetActionHandler(&groupActions);
    root.SetActionHandler(&rootActions);
    root.SetMenuHandler(&rootMenu);
    controlMenu.accepted = {100};
    groupActions.accepted = {200};
    rootMenu.accepted = {300};
    rootActions.accepted = {300, 400};

    HWND hwnd = control->GetHwnd();
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(100, 0), 0);
    EXPECT_EQ(controlMenu.seen, (std::vector<int>{100}));
    EXPECT_TRUE(controlActions.seen.empty());

    // The high word 1 marks a command from an accelerator, which takes the same way up as one from
    // a menu.
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(200, 1), 0);   // an accelerator
    EXPECT_EQ(controlActions.seen, (std::vector<int>{200}));
    EXPECT_EQ(groupActions.seen, (std::vector<int>{200}));
    EXPECT_TRUE(rootActions.seen.empty());

    // Both root handlers accept 300, so the result shows which of them is asked first.
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(300, 0), 0);
    EXPECT_EQ(rootMenu.seen, (std::vector<int>{300}));
    EXPECT_TRUE(rootActions.seen.empty());                    // the menu handler came first

    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(999, 0), 0);     // nobody: default handling
    EXPECT_EQ(rootActions.seen, (std::vector<int>{999}));

    // From a child control: a click (code 0) is routed with the control's id,
    // other notifications are not.
    HWND button = CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD, 0, 0, 10, 10, group->GetHwnd(),
                                  reinterpret_cast<HMENU>(400), nullptr, nullptr);
    // EN_CHANGE is a notification code other than 0, so the command must not travel up although
    // its id, 400, is one the root accepts.
    SendMessageW(group->GetHwnd(), WM_COMMAND, MAKEWPARAM(400, EN_CHANGE), reinterpret_cast<LPARAM>(button));
    EXPECT_EQ(groupActions.seen, (std::vector<int>{200, 300, 999}));
    SendMessageW(group->GetHwnd(), WM_COMMAND, MAKEWPARAM(400, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    // The group is asked and declines 400, then the root accepts it.
    EXPECT_EQ(groupActions.seen.back(), 400);
    EXPECT_EQ(rootActions.seen.back(), 400);

    // Menus that open are announced to the menu handler.
    HMENU menu = CreatePopupMenu();
    SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    EXPECT_EQ(controlMenu.opened, (std::vector<HMENU>{menu}));
    // The menu belongs to no window, so nothing else would destroy it.
    DestroyMenu(menu);
}

TEST(VxlWindowImpl, AcceleratorQueryAnswersTwoWhenTranslated)
{
    TestRoot root;
    auto* control = new TestControl;
    root.AddChild(control);
    root.Create();
    MSG key{control->GetHwnd(), WM_KEYDOWN, 'C', 0, 0, {}};
    // Without an action handler the query answers 1, and 2 is kept for a key that was translated.
    // The MSG travels as a pointer, which works because SendMessageW returns after the window has
    // answered.
    EXPECT_EQ(SendMessageW(control->GetHwnd(), kMsgAcceleratorQuery, reinterpret_cast<WPARAM>(&key), 0), 1);
    TestActionHandler actions;
    control->SetActionHandler(&actions);
    // The handler is asked now but declines, which looks the same to the sender as having none.
    EXPECT_EQ(SendMessageW(control->GetHwnd(), kMsgAcceleratorQuery, reinterpret_cast<WPARAM>(&key), 0), 1);
    actions.translate = true;
    EXPECT_EQ(SendMessageW(control->GetHwnd(), kMsgAcceleratorQuery, reinterpret_cast<WPARAM>(&key), 0), 2);
    // Two calls for three queries, as the first came before the handler was set.
    EXPECT_EQ(actions.translated, 2);
}

// Keeps the order of the calls, but window, flags and point of just the latest one, so these have
// to be checked before the next message is sent.
struct MouseLog {
    std::vector<std::string> calls;
    IVxlWindow* window = nullptr;
    POINT point{};
    UINT flags = 0;
    int OnDown(IVxlWindow* w, UINT f, POINT p) { return Record("down", w, f, p); }
    int OnUp(IVxlWindow* w, UINT f, POINT p) { return Record("up", w, f, p); }
    int OnDouble(IVxlWindow* w, UINT f, POINT p) { return Record("double", w, f, p); }
    int OnMenu(IVxlWindow* w, POINT p) { return Record("menu", w, 0, p); }
    int Record(const char* what, IVxlWindow* w, UINT f, POINT p)
    {
        calls.push_back(what);
        window = w;
        flags = f;
        point = p;
        return 0;
    }
};

TEST(VxlWindowImpl, MouseAndContextMenuHandlers)
{
    TestRoot root;
    auto* custom = new CVxlCustom;
    root.AddChild(custom);
    root.Create();
    HWND hwnd = custom->GetHwnd();
    wchar_t className[32] = {};
    GetClassNameW(hwnd, className, 32);
    EXPECT_STREQ(className, L"VxlCustom");
    // CS_DBLCLKS is what makes Windows send double click messages to a class; the redraw styles
    // repaint the whole window when its size changes.
    EXPECT_EQ(GetClassLongW(hwnd, GCL_STYLE) & (CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS),
              DWORD(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS));

    MouseLog log;
    // With no handler set, the click must pass without a call or a crash.
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));   // no handler yet
    EXPECT_TRUE(log.calls.empty());
    custom->SetLButtonDownHandler(MakeMouseHandler(&log, &MouseLog::OnDown));
    custom->SetLButtonUpHandler(MakeMouseHandler(&log, &MouseLog::OnUp));
    custom->SetLButtonDblClkHandler(MakeMouseHandler(&log, &MouseLog::OnDouble));
    custom->SetContextMenuHandler(MakeContextMenuHandler(&log, &MouseLog::OnMenu));
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(3, 4));
    EXPECT_EQ(log.window, custom);
    EXPECT_EQ(log.flags, UINT(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(log.point.x, 3);
    EXPECT_EQ(log.point.y, 4);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 6));
    SendMessageW(hwnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 6));
    // Screen coordinates can be negative on a monitor left of the main one. The words must be read
    // as signed, or -20 would arrive as 65516.
    SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-20, 30));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"down", "up", "double", "menu"}));
    EXPECT_EQ(log.point.x, -20);
    EXPECT_EQ(log.point.y, 30);

    // A reflected notification nobody handled gets the default handling of
    // the original message.
    HDC dc = GetDC(hwnd);
    // Compared with what DefWindowProcW answers for the plain message and the same DC, since the
    // reflected number itself means nothing to the system.
    EXPECT_EQ(SendMessageW(hwnd, OCM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)),
              DefWindowProcW(hwnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    ReleaseDC(hwnd, dc);
}

} // namespace

// The gallery's layout of the list controls builds real controls by class
// name and they work together in it.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <typeinfo>

#include "ControlTestWindows.h"
#include "ui/window/CtrlFactory.h"
#include "ui/window/UiFileLoader.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlSwitchPanel.h"
#include "ui/controls/VxlTabPanel.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/controls/VxlToolBarButton.h"

namespace {

// Makes the list controls by class name, then works a whole layout of them with mouse messages.
// The toolbar button, the column and the rows are given to the controls before the top window is
// created, so the counts and states read afterwards show that creation carried them over. Click
// points come from the controls' own item rectangles and are sent straight to their windows. Find
// gives null both for a name the layout lacks and for a control of another class, so one assertion
// covers both.
template <class T>
T* Find(CUiFileLoader& loader, const char* name)
{
    return dynamic_cast<T*>(loader.FindControl(name));
}

TEST(GalleryLists, LayoutsNameEachListControl)
{
    struct Case {
        const char* name;
        // A reference, as type_info cannot be copied; the objects typeid refers to live as long as
        // the program.
        const std::type_info& type;
    };
    const Case cases[] = {{"CVxlView", typeid(CVxlView)},
                          {"CVxlSwitchPanel", typeid(CVxlSwitchPanel)},
                          {"CVxlTabPanel", typeid(CVxlTabPanel)},
                          {"CVxlListView", typeid(CVxlListView)},
                          {"CVxlToolBar", typeid(CVxlToolBar)}};
    for (const Case& c : cases) {
        IVxlWindow* window = GetCtrlFactory()->CreateWindow(c.name);
        ASSERT_NE(window, nullptr) << c.name;
        // Compares the exact class, so a derived class fails here, where a dynamic_cast would
        // accept it.
        EXPECT_TRUE(typeid(*window) == c.type) << c.name;
        window->Delete();
    }
}

// True when the window exists and its own visible bit is set. Hidden parents are not considered,
// so a control on a hidden page still counts as shown.
bool Shown(IVxlWindow* window)
{
    return window->GetHwnd() && (GetWindowLongPtrW(window->GetHwnd(), GWL_STYLE) & WS_VISIBLE);
}

TEST(GalleryLists, TheLayoutBuildsWorkingListControls)
{
    TestViewRoot top(500, 400);
    CUiFileLoader loader(L"gallery-lists.ui", &top);
    auto* tools = Find<CVxlToolBar>(loader, "Tools");
    auto* pages = Find<CVxlTabPanel>(loader, "Pages");
    auto* channels = Find<CVxlListView>(loader, "Channels");
    auto* choices = Find<CVxlSwitchPanel>(loader, "Choices");
    ASSERT_TRUE(tools && pages && channels && choices);
    EXPECT_EQ(pages->GetChildCount(), 2);
    EXPECT_EQ(choices->GetChildCount(), 2);
    EXPECT_EQ(choices->GetActivePanel(), loader.FindControl("Sunken"));

    TestChainHandler handler;
    ActionCounter runs;
    top.SetActionHandler(&handler);
    CVxlAction* add = handler.GetActions()->AddAction(70, -1, 0);
    add->SetLabel(L"Add");
    add->OnExecute.SetOwned(MakeActionEvent(&runs, &ActionCounter::Run));
    tools->AddButton(std::make_unique<CVxlToolBarButton>(add, false, false));

    channels->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(L"Channel", CVxlListViewColumn::kFixed, 80));
    CVxlListViewItems rows;
    rows.push_back(std::make_unique<CVxlListViewItem>(L"Speed", -1, nullptr, true));
    rows.push_back(std::make_unique<CVxlListViewItem>(L"Throttle", -1, nullptr, false));
    channels->SetItems(&rows);

    top.Create();
    PumpMessages();
    EXPECT_EQ(channels->GetItemCount(), 2);
    // Speed was made with true, which appears as state image 2, the ticked box; image 1 is the
    // empty one. The macro shifts the index into the state bits: 2 << 12 is 0x2000.
    EXPECT_EQ(channels->GetItemState(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    EXPECT_FALSE(channels->GetStyle() & LVS_NOCOLUMNHEADER);
    EXPECT_TRUE(channels->GetExtendedListViewStyle() & LVS_EX_GRIDLINES);
    EXPECT_EQ(tools->SendMessage(TB_BUTTONCOUNT), 1);
    EXPECT_TRUE(Shown(channels));

    // The list fills its page, and its column the list.
    RECT list{};
    channels->platform::Window::GetClientRect(&list);
    EXPECT_GT(list.right, 200);
    EXPECT_EQ(channels->GetColumnWidth(0), 80);   // no stretch: the fixed width

    RECT tab{};
    pages->GetItemRect(1, &tab);
    // The centre of the second tab, in the client coordinates that mouse messages carry.
    const LPARAM point = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
    SendMessageW(pages->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(pages->m_hWnd, WM_LBUTTONUP, 0, point);
    EXPECT_EQ(pages->GetActivePage(), loader.FindControl("SwitchPage"));
    // Asks for the page and not the list, whose own visible bit stays set when its parent is
    // hidden.
    EXPECT_FALSE(Shown(channels->GetParent()));
    EXPECT_TRUE(Shown(choices->GetPanel(0)));
    EXPECT_FALSE(Shown(choices->GetPanel(1)));

    RECT button{};
    tools->GetItemRect(0, &button);
    const LPARAM at = MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    SendMessageW(tools->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    // A toolbar button acts on release, and only if the pointer is still over it, so both messages
    // carry the same point.
    SendMessageW(tools->m_hWnd, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(runs.runs, 1);
    // Ends the windows while handler and runs still exist. Both are declared after top, so they
    // would otherwise be destroyed before it.
    top.DestroyWindow();
}

} // namespace

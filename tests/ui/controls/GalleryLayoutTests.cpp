// The basic controls' gallery layout: every control kind created by its
// class name from the compiled layout, shown and laid out in its row.

#include <gtest/gtest.h>

#include <string>

#include "ControlHost.h"
#include "UiTestWindows.h"
#include "ui/window/CtrlFactory.h"
#include "ui/window/UiFileLoader.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlComboBoxOwnerDrawn.h"
#include "ui/controls/VxlFloatSpinEdit.h"
#include "ui/controls/VxlHorizontalRule.h"
#include "ui/controls/VxlIntSpinEdit.h"
#include "ui/controls/VxlPathEdit.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"
#include "ui/controls/VxlTree.h"

namespace {

// Checks the basic controls twice: made singly by the factory from a class name, then built
// together from one layout. Both tests run over a table whose entries pair a name with an instance
// of Is, which fixes the class to cast to while the loop stays the same for all. Objects fresh
// from the factory have no window yet, whereas the layout's windows are read after the host is
// shown. As Is relies on dynamic_cast, a class derived from the expected one passes too, and a
// null window does not.
template <class T>
bool Is(IVxlWindow* window)
{
    return dynamic_cast<T*>(window) != nullptr;
}

TEST(CtrlFactory, MakesTheBasicControlsByName)
{
    struct Case {
        const char* name;
        bool (*is)(IVxlWindow*);
    };
    const Case cases[] = {
        {"CVxlButton", Is<CVxlButton>},
        {"CVxlBitmapButton", Is<CVxlBitmapButton>},
        {"CVxlCheckBox", Is<CVxlCheckBox>},
        {"CVxlRadioButton", Is<CVxlRadioButton>},
        {"CVxlEdit", Is<CVxlEdit>},
        {"CVxlFloatEdit", Is<CVxlFloatEdit>},
        {"CVxlIntEdit", Is<CVxlIntEdit>},
        {"CVxlFloatSpinEdit", Is<CVxlFloatSpinEdit>},
        {"CVxlIntSpinEdit", Is<CVxlIntSpinEdit>},
        {"CVxlPathEdit", Is<CVxlPathEdit>},
        {"CVxlComboBox", Is<CVxlComboBox>},
        {"CVxlComboBoxOwnerDrawn", Is<CVxlComboBoxOwnerDrawn>},
        {"CVxlTree", Is<CVxlTree>},
        {"CVxlStatic", Is<CVxlStatic>},
        {"CVxlHorizontalRule", Is<CVxlHorizontalRule>},
    };
    CVxlCtrlFactoryImpl registry;
    for (const Case& c : cases) {
        IVxlWindow* window = registry.CreateWindow(c.name);
        ASSERT_NE(window, nullptr) << c.name;
        EXPECT_TRUE(c.is(window)) << c.name;
        // Making a control by name creates the object alone; its window comes later.
        EXPECT_EQ(window->GetHwnd(), nullptr) << c.name;
        // The caller owns what the factory returns and ends it with Delete, which has to work
        // without a window.
        window->Delete();
    }
    // The factory answers null for a name it does not make, so callers must check the result.
    EXPECT_EQ(registry.CreateWindow("CVxlCheckableButton"), nullptr);
}

TEST(GalleryLayout, BuildsEveryBasicControl)
{
    ControlHost host(420, 560);
    CUiFileLoader loader(L"gallery-basic.ui", &host);
    host.Show();
    struct Case {
        const char* name;
        bool (*is)(IVxlWindow*);
        int row;
    };
    // Entries stand in the layout's order from top to bottom, because the loop requires each
    // control to lie lower than the one before. A new control has to be entered at its place.
    const Case cases[] = {
        {"PushButton", Is<CVxlButton>, 0},          {"ImageButton", Is<CVxlBitmapButton>, 1},
        {"CheckBox", Is<CVxlCheckBox>, 2},          {"RadioDistance", Is<CVxlRadioButton>, 3},
        {"TextEdit", Is<CVxlEdit>, 4},              {"FloatEdit", Is<CVxlFloatEdit>, 5},
        {"IntEdit", Is<CVxlIntEdit>, 6},            {"FloatSpinEdit", Is<CVxlFloatSpinEdit>, 7},
        {"IntSpinEdit", Is<CVxlIntSpinEdit>, 8},    {"PathEdit", Is<CVxlPathEdit>, 9},
        {"ComboBox", Is<CVxlComboBox>, 10},         {"DrawnComboBox", Is<CVxlComboBoxOwnerDrawn>, 11},
        {"Rule", Is<CVxlHorizontalRule>, 12},       {"Tree", Is<CVxlTree>, 13},
    };
    // Starts at -1 so that a first control placed at 0 passes the strict comparison.
    LONG previousTop = -1;
    for (const Case& c : cases) {
        IVxlWindow* window = loader.FindControl(c.name);
        ASSERT_NE(window, nullptr) << c.name;
        EXPECT_TRUE(c.is(window)) << c.name;
        ASSERT_NE(window->GetHwnd(), nullptr) << c.name;
        // Reads the window's own style bit; IsWindowVisible would also depend on its parents.
        EXPECT_NE(GetWindowLongPtrW(window->GetHwnd(), GWL_STYLE) & WS_VISIBLE, 0) << c.name;
        const RECT placed = PlacementOf(window->GetHwnd());
        EXPECT_GT(placed.top, previousTop) << c.name << " lies below the row before";
        previousTop = placed.top;
    }

    auto* button = dynamic_cast<CVxlButton*>(loader.FindControl("PushButton"));
    EXPECT_EQ(button->GetId(), 1001);
    wchar_t text[32] = {};
    GetWindowTextW(button->GetHwnd(), text, 32);
    EXPECT_STREQ(text, L"Apply");
    // WS_GROUP marks the first control of a group, which bounds the arrow keys and the automatic
    // clearing of the other radio buttons.
    EXPECT_NE(GetWindowLongPtrW(loader.FindControl("RadioTime")->GetHwnd(), GWL_STYLE) & WS_GROUP, 0);
    // Asks the edit window itself, so the layout's limit of 40 characters must have reached it and
    // not just the wrapper.
    EXPECT_EQ(SendMessageW(loader.FindControl("TextEdit")->GetHwnd(), EM_GETLIMITTEXT, 0, 0), 40);

    // The rule spans the label column and the control column.
    const RECT rule = PlacementOf(loader.FindControl("Rule")->GetHwnd());
    const RECT label = PlacementOf(loader.FindControl("PathLabel")->GetHwnd());
    const RECT edit = PlacementOf(loader.FindControl("PathEdit")->GetHwnd());
    // The comparisons allow the rule to reach beyond both columns but not to stop short of either.
    EXPECT_LE(rule.left, label.left);
    EXPECT_GE(rule.right, edit.right);
    EXPECT_EQ(rule.bottom - rule.top, 2);
}

} // namespace

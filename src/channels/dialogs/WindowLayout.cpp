/*
 * Builds the shared dialog body of a label, a main control and a column of buttons as nested
 * panels on a grid.
 */
#include "channels/WindowLayout.h"

#include "core/tstring.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlStatic.h"
#include "ui/window/VxlPanel.h"

namespace channels_layout {

void BuildListWithButtons(CVxlPanel* root, unsigned label, CVxlWindow* main, std::initializer_list<ColumnButton> buttons)
{
    auto* panel = new CVxlPanel;
    FillCell(panel);
    auto* title = new CVxlStatic;
    title->SetLabel(LoadResourceString(label).c_str());
    panel->AddChild(title);
    // The label stays in cell 0, 0, the main control goes below it, and the button column stands
    // at 1, 1 beside the main control.
    main->m_y.Assign(1);
    FillCell(main);
    panel->AddChild(main);
    auto* column = new CVxlPanel;
    column->m_x.Assign(1);
    column->m_y.Assign(1);
    column->m_alignX.Assign(kFill);
    column->m_alignY.Assign(kFill);
    // Stretches only downwards, so spare width goes to the main control.
    column->m_stretchY.Assign(1);
    for (const ColumnButton& entry : buttons) {
        entry.button->m_y.Assign(entry.row);
        entry.button->m_alignX.Assign(kFill);
        entry.button->SetLabel(LoadResourceString(entry.label).c_str());
        column->AddChild(entry.button);
    }
    panel->AddChild(column);
    root->AddChild(panel);
}

} // namespace channels_layout

#pragma once
// Layout settings the channel views and dialogs share.

#include <initializer_list>

#include "ui/window/VxlWindow.h"

class CVxlButton;
class CVxlPanel;

namespace channels_layout {

// The alignment that fills the cell.
constexpr int kFill = 3;

// The window fills its cell and takes a share of the spare room both ways.
inline void FillCell(CVxlWindow* window)
{
    window->m_alignX.Assign(kFill);
    window->m_alignY.Assign(kFill);
    window->m_stretchX.Assign(1);
    window->m_stretchY.Assign(1);
}

// A button of a dialog's button column: its label's string and its row (a
// skipped row leaves a gap).
struct ColumnButton {
    CVxlButton* button;
    unsigned label;
    int row;
};

// A dialog's body in its root panel: a label over the main control, which
// takes the spare room, and the column of buttons to its right.
void BuildListWithButtons(CVxlPanel* root, unsigned label, CVxlWindow* main, std::initializer_list<ColumnButton> buttons);

} // namespace channels_layout

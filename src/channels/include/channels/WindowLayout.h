#pragma once
// Layout settings the channel views and dialogs share.

#include "ui/window/VxlWindow.h"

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

} // namespace channels_layout

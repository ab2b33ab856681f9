#pragma once
// What the graphs' pages do to controls their layout may lack: a missing
// button reads unchecked and takes no check, a missing window no state.
#include "ui/controls/VxlCheckableButton.h"

namespace graphpages {

inline bool Checked(CVxlCheckableButton* button)
{
    return button && button->GetCheck();
}

inline void Check(CVxlCheckableButton* button, bool checked)
{
    if (button) button->SetCheck(checked);
}

inline void Enable(IVxlWindow* window, bool enabled)
{
    if (window) window->SetEnabled(enabled);
}

} // namespace graphpages

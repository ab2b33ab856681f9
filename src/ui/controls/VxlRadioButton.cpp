/*
 * Gives a radio button its default size and accepts focus only while it is checked.
 */
#include "ui/controls/VxlRadioButton.h"

CVxlRadioButton::CVxlRadioButton()
{
    m_defaultCX.SetFromInt(80);
    m_defaultCY.SetFromInt(17);
}

HWND CVxlRadioButton::SetFocus()
{
    if (!GetCheck()) return nullptr;
    return CVxlCheckableButton::SetFocus();
}

void CVxlRadioButton::CalcDefaultSize()
{
    MeasureLabel();
}

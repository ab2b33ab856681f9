/*
 * Gives a check box its default size, measured from its label.
 */
#include "ui/controls/VxlCheckBox.h"

CVxlCheckBox::CVxlCheckBox()
{
    m_defaultCX.SetFromInt(80);
    m_defaultCY.SetFromInt(17);
}

void CVxlCheckBox::CalcDefaultSize()
{
    MeasureLabel();
}

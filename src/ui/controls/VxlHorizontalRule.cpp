/*
 * Makes a thin sunken line by adding frame and edge styles to the base ones, with a default height
 * of 2.
 */
#include "ui/controls/VxlHorizontalRule.h"

CVxlHorizontalRule::CVxlHorizontalRule()
{
    m_alignX.SetFromInt(3);
    m_defaultCY.SetFromInt(2);
    m_stretchY.SetFromInt(0);
}

DWORD CVxlHorizontalRule::GetWndStyle()
{
    return CVxlWindow::GetWndStyle() | SS_BLACKFRAME | SS_SUNKEN;
}

DWORD CVxlHorizontalRule::GetWndExStyle()
{
    return CVxlWindow::GetWndExStyle() | WS_EX_STATICEDGE | WS_EX_CLIENTEDGE;
}

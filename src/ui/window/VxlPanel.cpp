/*
 * Places a group of children through a layout inside m_bounds, a stored rectangle that also serves
 * as the client area and is arranged anew on each SetBounds.
 */
#include "ui/window/VxlPanel.h"

HWND CVxlPanel::Create()
{
    CreateChildren();
    MarkRadioGroup();
    // Passed once until DestroyWindow clears the flag, whereas the children are visited on every
    // call.
    if (!(m_flags & kPanelCreated)) {
        CreateHwnd();
        m_flags |= kPanelCreated;
        m_flags &= ~kPanelBoundsSet;
    }
    return nullptr;
}

void CVxlPanel::DestroyWindow()
{
    m_flags &= ~(kPanelCreated | kPanelBoundsSet);
    DestroyChildren();
}

void CVxlPanel::UpdateLayout()
{
    CalcDefaultSize();
    m_layout->Arrange(m_bounds);
}

bool CVxlPanel::GetClientRect(RECT* rect)
{
    *rect = m_bounds;
    return true;
}

void CVxlPanel::SetBounds(const RECT* rect)
{
    m_bounds = *rect;
    m_flags |= kPanelBoundsSet;
    m_layout->Arrange(m_bounds);
}

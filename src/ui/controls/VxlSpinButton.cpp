/*
 * Looks after the up-down control that stands beside an edit and changes its number. Create makes
 * and sets up the window, and calls made while there is none leave the control alone.
 */
#include "ui/controls/VxlSpinButton.h"

#include <climits>

#include "core/NumberHelpers.h"

bool CVxlSpinButton::Create(HWND edit, HWND parent, DWORD style, int lower, int upper, std::optional<int> position)
{
    if (m_upDown.m_hWnd) return true;
    if (!m_upDown.Create(UPDOWN_CLASSW, parent, nullptr, nullptr, style, 0, 0)) return false;
    m_upDown.SetBuddy(edit);
    // The range comes before the position, because the control forces a position into the range it
    // has at that moment.
    m_upDown.SetRange32(lower, upper);
    if (position) m_upDown.SetPos32(*position);
    m_hook.SubclassWindow(m_upDown);
    return true;
}

void CVxlSpinButton::Destroy()
{
    if (m_upDown.m_hWnd) m_upDown.DestroyWindow();
    m_upDown.m_hWnd = nullptr;
}

void CVxlSpinButton::SetRange(int lower, int upper)
{
    if (m_upDown.m_hWnd) m_upDown.SetRange32(lower, upper);
}

void CVxlSpinButton::SetPos(int position)
{
    if (m_upDown.m_hWnd) m_upDown.SetPos32(position);
}

RECT CVxlSpinButton::Place(const RECT& cell)
{
    RECT edit = cell;
    edit.right -= kWidth;
    // One pixel stays free between the two: with a right edge of 200 and a kWidth of 16, the edit
    // would end at 184 and the spin start at 185, 15 wide.
    if (m_upDown.m_hWnd) m_upDown.MoveWindow(edit.right + 1, edit.top, kWidth - 1, edit.bottom - edit.top, true);
    return edit;
}

void CVxlSpinButton::Show(bool visible)
{
    if (!m_upDown.m_hWnd) return;
    m_upDown.ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
    m_upDown.Invalidate();
}

void CVxlSpinButton::Enable(bool enabled)
{
    if (!m_upDown.m_hWnd) return;
    m_upDown.EnableWindow(enabled);
    m_upDown.Invalidate();
}

int CVxlSpinButton::ToPosition(double scaled)
{
    // The whole float range scaled by the decimals does not fit 32 bits.
    const double rounded = RoundToNearest(scaled);
    // Written as a negation so that NaN also ends here; casting it, or a value such as 3e9, to int
    // would be undefined.
    if (!(rounded > INT_MIN)) return INT_MIN;
    if (!(rounded < INT_MAX)) return INT_MAX;
    return static_cast<int>(rounded);
}

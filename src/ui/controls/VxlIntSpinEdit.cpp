/*
 * Pairs an integer edit with an up-down control beside it that acts on it as its buddy. Value,
 * range, visibility and enabled state go to the edit first and then to the spin. The spin's window
 * is made in OnCreate, once the edit's own window stands, and is destroyed again in OnDestroy.
 */
#include "ui/controls/VxlIntSpinEdit.h"

namespace {

// The control writes its position into the edit; without digit grouping,
// which the edit's character check would refuse from 1000 on.
constexpr DWORD kSpinStyle =
    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_NOTHOUSANDS;

} // namespace

CVxlIntSpinEdit::CVxlIntSpinEdit() : m_spin(this) {}

void CVxlIntSpinEdit::SetValue(int value)
{
    CVxlIntEdit::SetValue(value);
    m_spin.SetPos(value);
}

void CVxlIntSpinEdit::SetRange(int minimum, int maximum)
{
    CVxlIntEdit::SetRange(minimum, maximum);
    m_spin.SetRange(minimum, maximum);
}

void CVxlIntSpinEdit::OnVisibleChanged()
{
    CVxlIntEdit::OnVisibleChanged();
    m_spin.Show(m_visible.GetValue());
}

void CVxlIntSpinEdit::OnEnabledChanged()
{
    CVxlIntEdit::OnEnabledChanged();
    m_spin.Enable(m_hWnd && IsWindowEnabled());
}

void CVxlIntSpinEdit::CalcDefaultSize()
{
    CVxlIntEdit::CalcDefaultSize();
    m_defaultSize.cx += CVxlSpinButton::kWidth;
}

void CVxlIntSpinEdit::SetBounds(const RECT* rect)
{
    // Place keeps a strip at the right for the spin and returns what is left for the edit.
    const RECT edit = m_spin.Place(*rect);
    CVxlIntEdit::SetBounds(&edit);
}

LRESULT CVxlIntSpinEdit::OnCreate(UINT, WPARAM, LPARAM, bool& handled)
{
    handled = true;
    const LRESULT result = DefWindowProc();
    if (result == -1) return result;
    // Empty text starts the spin at 0 and "12" starts it at 12. Text that ReadInt refuses leaves
    // no position, so nothing is written over it.
    std::optional<int> position = 0;
    int value = 0;
    if (!m_text.empty()) {
        position.reset();
        if (ReadInt(m_text, value)) position = value;
    }
    m_spin.Create(m_hWnd, GetParentHwnd(), kSpinStyle, m_minimum, m_maximum, position);
    return result;
}

LRESULT CVxlIntSpinEdit::OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    m_spin.Destroy();
    return CVxlIntEdit::OnDestroy(message, wParam, lParam, handled);
}

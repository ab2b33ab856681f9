/*
 * Couples the float edit with an up-down button that counts in whole positions, one per unit of
 * the last decimal place. Values set by code go to both the text and the button. An arrow click
 * comes back as UDN_DELTAPOS, is turned into a new value by OnDeltaPos, and reaches listeners
 * through OnTextChanged and SpinEvent. m_setBySpin tells OnTextChanged which side started the
 * change.
 */
#include "ui/controls/VxlFloatSpinEdit.h"

#include <cmath>

namespace {

constexpr DWORD kSpinStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | UDS_ARROWKEYS;

} // namespace

CVxlFloatSpinEdit::CVxlFloatSpinEdit() : CVxlFloatEdit(3), m_spin(this) {}

int CVxlFloatSpinEdit::ToPosition(double value) const
{
    // With 3 decimal places, 1.25 becomes position 1250.
    return CVxlSpinButton::ToPosition(value * std::pow(10.0, m_decimalPlaces));
}

void CVxlFloatSpinEdit::SetValue(float value)
{
    CVxlFloatEdit::SetValue(value);
    m_spin.SetPos(ToPosition(value));
}

void CVxlFloatSpinEdit::SetRange(float minimum, float maximum)
{
    CVxlFloatEdit::SetRange(minimum, maximum);
    m_spin.SetRange(ToPosition(minimum), ToPosition(maximum));
}

void CVxlFloatSpinEdit::SetStep(float step)
{
    m_stepSet = true;
    // Kept in positions, so 0.5 at 3 places is 500. Until a step is set, the button's own delta
    // applies.
    m_step = ToPosition(step);
}

void CVxlFloatSpinEdit::OnVisibleChanged()
{
    CVxlFloatEdit::OnVisibleChanged();
    m_spin.Show(m_visible.GetValue());
}

void CVxlFloatSpinEdit::OnEnabledChanged()
{
    CVxlFloatEdit::OnEnabledChanged();
    m_spin.Enable(m_enabled.GetValue());
}

void CVxlFloatSpinEdit::CalcDefaultSize()
{
    CVxlFloatEdit::CalcDefaultSize();
    m_defaultSize.cx += CVxlSpinButton::kWidth;
}

void CVxlFloatSpinEdit::SetBounds(const RECT* rect)
{
    const RECT edit = m_spin.Place(*rect);
    CVxlFloatEdit::SetBounds(&edit);
}

LRESULT CVxlFloatSpinEdit::OnCreate(UINT, WPARAM, LPARAM, bool& handled)
{
    handled = true;
    // The edit sets itself up first (its text among it).
    const LRESULT result = DefWindowProc();
    // Without an edit window there is nothing to attach a button to.
    if (result == -1) return result;
    // An empty text is 0; a text that is no number leaves the control's own.
    std::optional<int> position = 0;
    float value = 0.0f;
    if (!m_text.empty()) {
        position.reset();
        if (ReadFloat(m_text, value)) position = ToPosition(value);
    }
    m_spin.Create(m_hWnd, GetParentHwnd(), kSpinStyle, ToPosition(m_minimum), ToPosition(m_maximum), position);
    return result;
}

LRESULT CVxlFloatSpinEdit::OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    m_spin.Destroy();
    return CVxlFloatEdit::OnDestroy(message, wParam, lParam, handled);
}

bool CVxlFloatSpinEdit::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                             DWORD mapId)
{
    if (mapId == CVxlSpinButton::kMapId) {
        // Other messages from the button are left unhandled.
        if (message != OCM_NOTIFY || platform::NotifyHeader(lParam)->code != UDN_DELTAPOS) return false;
        OnDeltaPos(reinterpret_cast<NMUPDOWN*>(lParam));
        result = 0;
        return true;
    }
    return CVxlFloatEdit::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

void CVxlFloatSpinEdit::OnDeltaPos(NMUPDOWN* change)
{
    // Set before SetValue, whose text change runs OnTextChanged, where the flag is read and
    // cleared.
    m_setBySpin = true;
    // A set step takes only its direction from iDelta. From position 1250 with a step of 500, up
    // gives 1750, which is 1.75 at 3 places.
    const int delta = m_stepSet ? (change->iDelta < 0 ? -m_step : m_step) : change->iDelta;
    auto value = static_cast<float>((static_cast<double>(change->iPos) + delta) / std::pow(10.0, m_decimalPlaces));
    if (value <= m_minimum) {
        value = m_minimum;
    } else if (value >= m_maximum) {
        value = m_maximum;
    }
    SetValue(value);
    // The control would add its own step to the position just set.
    change->iDelta = 0;
    SpinEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
}

void CVxlFloatSpinEdit::OnTextChanged()
{
    // CheckChangedText may change the text itself; the flag stops that from starting a second
    // round.
    if (m_checkingChange) return;
    m_checkingChange = true;
    CheckChangedText();
    float value = 0.0f;
    if (!ReadFloat(m_lastValidText, value)) value = 0.0f;
    // A step of the up-down control is the user's, though it sets the text.
    const INT_PTR origin = m_setBySpin ? kUserChange : ChangeOrigin();
    // After a button step SetValue moves the position itself, so only other changes need this.
    if (!m_setBySpin) m_spin.SetPos(ToPosition(value));
    m_setBySpin = false;
    // Both flags are reset before the event fires, so a handler that sets the text again is
    // processed normally.
    m_checkingChange = false;
    ChangeEvent.Fire(reinterpret_cast<INT_PTR>(this), origin, 0);
}

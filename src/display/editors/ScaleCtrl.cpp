/*
 * Edits the minimum and maximum of a scale together with its mode. The setters and Refresh bring
 * values to the controls, and ControlsToValues reads them back when a mode is picked or an edit
 * loses the focus. Outside the manual mode the limits are not worked out here: Refresh fires
 * AutoCalcRequested, and a listener can answer through SetMinimum and SetMaximum. Validate only
 * reads the edits and changes none of the stored values.
 */
#include "display/editors/ScaleCtrl.h"

#include "EditorResources.h"
#include "core/CachedTexts.h"
#include "display/editors/EditValues.h"
#include "display/editors/EditorAction.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlStatic.h"

CScaleCtrl::CScaleCtrl()
    : CEditorPanel(L"scalectrl.ui"), m_modeCombo(Control<CVxlComboBox>("ModeCombo")),
      m_minLabel(Find<CVxlStatic>("MinLabel")), m_minEdit(Control<CVxlFloatEdit>("MinEdit")),
      m_maxLabel(Find<CVxlStatic>("MaxLabel")), m_maxEdit(Control<CVxlFloatEdit>("MaxEdit")),
      m_autoCalc(Control<CVxlButton>("AutoCalcBtn"))
{
    m_alignX.Assign(3);
    m_stretchX.Assign(0);
    // Property pages print a scale's mode from the shared names.
    ScaleModeText(kChannelOrAuto);
    // The order of the items matters: Refresh, ControlsToValues and Validate take index 1 as
    // manual and 0 as the rest.
    m_modeCombo->AddItem(LoadResourceString(IDS_SCALE_CHANNEL_AUTO), nullptr);
    m_modeCombo->AddItem(LoadResourceString(IDS_SCALE_MANUAL), nullptr);
    m_modeCombo->SelChangeEvent.AppendHandler(MakeAction(this, &CScaleCtrl::OnModePicked));
    m_minEdit->KillFocusEvent.AppendHandler(MakeAction(this, &CScaleCtrl::OnEditLeft));
    m_maxEdit->KillFocusEvent.AppendHandler(MakeAction(this, &CScaleCtrl::OnEditLeft));
    WhenClicked(m_autoCalc, this, &CScaleCtrl::OnAutoCalc);
}

void CScaleCtrl::Fire(CEvent& event)
{
    event.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
}

void CScaleCtrl::EndUpdate(bool refresh)
{
    // Only Refresh is held back while suspended; SetMinimum and SetMaximum still write their edits
    // and fire ValuesChanged.
    m_suspended = false;
    if (refresh) Refresh();
}

void CScaleCtrl::SetScaleMode(int mode)
{
    if (mode == m_mode) return;
    m_mode = mode;
    Refresh();
}

void CScaleCtrl::SetMinimum(float value, bool significantDigits)
{
    const bool significant = significantDigits && m_mode != kManual;
    // An equal value changes only the number format and fires nothing, which ends the round when a
    // listener sets the same limit again.
    if (value == m_minimum) {
        m_minEdit->SetSignificantDigits(significant);
        return;
    }
    // Stored before the event, so that a listener reading the minimum gets the new one.
    m_minimum = value;
    ShowValue(m_minEdit, value, significant);
    Fire(ValuesChanged);
}

void CScaleCtrl::SetMaximum(float value, bool significantDigits)
{
    const bool significant = significantDigits && m_mode != kManual;
    if (value == m_maximum) {
        m_maxEdit->SetSignificantDigits(significant);
        return;
    }
    m_maximum = value;
    ShowValue(m_maxEdit, value, significant);
    Fire(ValuesChanged);
}

void CScaleCtrl::SetPrecision(int decimals)
{
    if (decimals == m_precision) return;
    m_precision = decimals;
    // Set here as well, because Refresh returns early while suspended or before the edit has a
    // window.
    m_minEdit->SetDecimalPlaces(decimals);
    m_maxEdit->SetDecimalPlaces(decimals);
    Refresh();
}

void CScaleCtrl::OnInitControls()
{
    Refresh();
}

void CScaleCtrl::Refresh()
{
    // Values set before the windows exist are only stored here; OnInitControls shows them later.
    if (m_suspended || !m_minEdit->GetHwnd()) return;
    m_minEdit->SetDecimalPlaces(m_precision);
    m_maxEdit->SetDecimalPlaces(m_precision);
    m_modeCombo->SetCurSel(m_mode == kManual ? 1 : 0);
    UpdateEnabledStates();
    m_minEdit->SetValue(m_minimum);
    m_maxEdit->SetValue(m_maximum);
    // Fired last, so that limits a listener sets in answer replace the stored ones just shown.
    if (m_mode == kChannelOrAuto || m_mode == kAuto) Fire(AutoCalcRequested);
}

void CScaleCtrl::OnEnabledChanged()
{
    CEditorPanel::OnEnabledChanged();
    UpdateEnabledStates();
}

void CScaleCtrl::UpdateEnabledStates()
{
    const bool enabled = IsEnabled();
    const bool manual = m_mode == kManual;
    m_modeCombo->SetEnabled(enabled);
    m_autoCalc->SetEnabled(enabled && manual);
    m_minEdit->SetSignificantDigits(!manual);
    m_maxEdit->SetSignificantDigits(!manual);
    for (CVxlWindow* control : {static_cast<CVxlWindow*>(m_minLabel), static_cast<CVxlWindow*>(m_minEdit),
                                static_cast<CVxlWindow*>(m_maxLabel), static_cast<CVxlWindow*>(m_maxEdit)}) {
        // The labels come from Find and may be null.
        if (control) control->SetEnabled(enabled && manual);
    }
}

void CScaleCtrl::ControlsToValues()
{
    const int picked = static_cast<int>(m_modeCombo->GetCurSel());
    // With nothing selected the mode stays. Index 0 gives kChannelOrAuto, so a mode of kAuto does
    // not survive being read back.
    if (picked >= 0) m_mode = picked == 1 ? kManual : kChannelOrAuto;
    ReadFiniteValue(m_minEdit, m_minimum);
    ReadFiniteValue(m_maxEdit, m_maximum);
}

void CScaleCtrl::OnModePicked()
{
    ControlsToValues();
    // In the automatic mode this fires AutoCalcRequested, so the limits may change before
    // ModeChanged goes out.
    Refresh();
    Fire(ModeChanged);
}

void CScaleCtrl::OnEditLeft()
{
    ControlsToValues();
    Fire(ValuesChanged);
}

void CScaleCtrl::OnAutoCalc()
{
    Fire(AutoCalcRequested);
}

void CScaleCtrl::Warn(unsigned textId, CVxlFloatEdit* focus, bool focusOnError)
{
    ::MessageBoxW(GetHwnd(), LoadResourceString(textId).c_str(), LoadResourceString(IDS_SCALE_ERROR).c_str(),
                  MB_OK | MB_ICONWARNING);
    // Done after the message box has closed, since the box takes the focus while it is open.
    if (focusOnError && focus) focus->SetFocus();
}

bool CScaleCtrl::Validate(bool force, bool focusOnError)
{
    // Unless forced, the limits are checked only when the user can type them, that is with manual
    // picked.
    const bool manualShown = m_modeCombo->GetHwnd() && m_modeCombo->GetCurSel() == 1;
    if (!force && !manualShown) return true;
    float minimum = 0, maximum = 0;
    if (!ReadFiniteValue(m_minEdit, minimum)) {
        Warn(IDS_SCALE_NO_MINIMUM, m_minEdit, focusOnError);
        return false;
    }
    if (!ReadFiniteValue(m_maxEdit, maximum)) {
        Warn(IDS_SCALE_NO_MAXIMUM, m_maxEdit, focusOnError);
        return false;
    }
    // Equal limits fail as well: with 5 and 5 the test 5 > 5 is false and the warning appears.
    if (!(maximum > minimum)) {
        Warn(IDS_SCALE_MIN_NOT_BELOW_MAX, m_minEdit, focusOnError);
        return false;
    }
    return true;
}

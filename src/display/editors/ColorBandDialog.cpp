/*
 * Edits the borders, visibility and colour of one band. The caller fills m_values through
 * GetValues before running the dialog; OnInitDialog copies them to the controls, and ApplyChanges
 * copies them back after ValidateChanges has passed. The constructor's flags decide which parts
 * the user may change, and values whose part is locked stay as the caller gave them.
 */
#include "display/editors/ColorBandDialog.h"

#include "EditorResources.h"
#include "display/editors/EditValues.h"
#include "display/editors/EditorAction.h"
#include "display/editors/LayoutControl.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlColor.h"
#include "ui/controls/VxlFloatEdit.h"

namespace {

constexpr int kDialogWidth = 200;

} // namespace

CColorBandDialog::CColorBandDialog(bool rangeEditable, bool lowerEditable, bool upperEditable, bool colorEditable,
                                   int precision)
    : CVxlLayoutDialog(L"colorbanddlg.ui"),
      m_useMin(LayoutControl<CVxlCheckBox>(FindControl("UseMinChk"), GetContentPanel())),
      m_minEdit(LayoutControl<CVxlFloatEdit>(FindControl("MinEdit"), GetContentPanel())),
      m_useMax(LayoutControl<CVxlCheckBox>(FindControl("UseMaxChk"), GetContentPanel())),
      m_maxEdit(LayoutControl<CVxlFloatEdit>(FindControl("MaxEdit"), GetContentPanel())),
      m_visible(LayoutControl<CVxlCheckBox>(FindControl("VisCheckBox"), GetContentPanel())),
      m_color(LayoutControl<CVxlColor>(FindControl("ColorEdit"), GetContentPanel())),
      m_rangeEditable(rangeEditable), m_lowerEditable(lowerEditable), m_upperEditable(upperEditable),
      m_colorEditable(colorEditable), m_precision(precision)
{
    m_label.Assign(IDS_BAND_DIALOG_CAPTION);
    m_defaultCX.Assign(kDialogWidth);
}

bool CColorBandDialog::OnInitDialog()
{
    const bool result = CVxlLayoutDialog::OnInitDialog();
    m_useMin->SetCheck(m_values.useMin);
    m_useMax->SetCheck(m_values.useMax);
    m_minEdit->SetDecimalPlaces(m_precision);
    m_maxEdit->SetDecimalPlaces(m_precision);
    m_minEdit->SetValue(m_values.min);
    m_maxEdit->SetValue(m_values.max);
    m_visible->SetCheck(m_values.visible);
    m_color->m_color = m_values.color;
    UpdateEnabledStates();
    // Attached after the boxes have been set, so filling the dialog does not run the handler.
    for (CVxlCheckBox* box : {m_useMin, m_useMax, m_visible})
        WhenClicked(box, this, &CColorBandDialog::UpdateEnabledStates);
    return result;
}

void CColorBandDialog::UpdateEnabledStates()
{
    m_useMin->SetEnabled(m_lowerEditable);
    m_useMax->SetEnabled(m_upperEditable);
    // An edit field needs both an editable range and its box ticked. The box may itself be locked:
    // if it is ticked and locked, the border can be changed but not switched off.
    m_minEdit->SetEnabled(m_rangeEditable && m_useMin->GetCheck());
    m_maxEdit->SetEnabled(m_rangeEditable && m_useMax->GetCheck());
    // A hidden band's colour cannot be changed until the band is made visible again.
    m_color->SetEnabled(m_colorEditable && m_visible->GetCheck());
}

bool CColorBandDialog::ValidateChanges()
{
    if (!CVxlLayoutDialog::ValidateChanges()) return false;
    if (!m_rangeEditable) return true;
    // Only receives the number for the test; m_values stays untouched until ApplyChanges.
    float value = 0;
    // A border that is switched off keeps its value when its text is no
    // number; one that is used must be a number.
    for (CVxlFloatEdit* edit : {m_minEdit, m_maxEdit}) {
        if (!edit->IsEnabled() || ReadFiniteValue(edit, value)) continue;
        ::MessageBoxW(m_hWnd, LoadResourceString(IDS_BAND_VALUE_INVALID).c_str(), GetLabel(), MB_OK | MB_ICONWARNING);
        edit->SetFocus();
        return false;
    }
    return true;
}

void CColorBandDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    if (m_rangeEditable) {
        // Reads both fields even when a border is switched off, so a valid number typed earlier is
        // kept for when it is switched on again.
        ReadFiniteValue(m_minEdit, m_values.min);
        ReadFiniteValue(m_maxEdit, m_values.max);
    }
    if (m_lowerEditable) m_values.useMin = m_useMin->GetCheck();
    if (m_upperEditable) m_values.useMax = m_useMax->GetCheck();
    // Visibility has no editable flag, so it is always taken over.
    m_values.visible = m_visible->GetCheck();
    if (m_colorEditable) m_values.color = m_color->m_color.GetValue();
}

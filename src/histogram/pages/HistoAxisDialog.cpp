/*
 * Edits the scale mode and limits of the histogram's bin axis in a dialog of its own. It copies
 * the page's scale into its own control on opening and copies it back in ApplyChanges, so the
 * page's scale stays unchanged in between. The automatic calculation is done by the page, on the
 * dialog's scale.
 */
#include "histogram/pages/HistoAxisDialog.h"

#include <cfloat>

#include "display/editors/EditorAction.h"
#include "display/editors/ScaleCtrl.h"
#include "histogram/pages/HistoChannelsPP.h"
#include "display/pages/ScaleGroup.h"
#include "ui/controls/VxlComboBox.h"

namespace {
constexpr UINT kCaption = 12882;
} // namespace

CHistoAxisDialog::CHistoAxisDialog(CHistoChannelsPP* page) : m_page(page), m_options(page->GetAutoScaleOptions())
{
    m_label.Assign(kCaption);
    BuildControls();
}

void CHistoAxisDialog::BuildControls()
{
    m_scale = AddScaleGroup(GetRootPanel(), m_page->GetBinDecimals(), 0);
    m_scale->AutoCalcRequested.AppendHandler(MakeAction(this, &CHistoAxisDialog::OnAutoCalculate));
}

bool CHistoAxisDialog::OnInitDialog()
{
    CVxlOkCancelDialog::OnInitDialog();
    LoadFromPage();
    // Since the focus is set here, the function returns false, the Windows convention that keeps
    // the dialog from moving it again.
    if (m_scale->GetModeCombo() && m_scale->GetModeCombo()->m_hWnd) ::SetFocus(m_scale->GetModeCombo()->m_hWnd);
    return false;
}

void CHistoAxisDialog::LoadFromPage()
{
    CScaleCtrl* source = m_page->GetScaleCtrl();
    m_scale->BeginUpdate();
    m_scale->SetScaleMode(source->GetScaleMode());
    // Limits carry meaning in Manual alone; in the other modes they are worked out from the data.
    if (source->GetScaleMode() == CScaleCtrl::kManual) {
        m_scale->SetMinimum(source->GetMinimum(), false);
        m_scale->SetMaximum(source->GetMaximum(), false);
    }
    m_scale->EndUpdate(true);
}

// The page answers a Manual scale with the limits already typed, so the scale is switched to Auto
// for the calculation and then put back.
void CHistoAxisDialog::OnAutoCalculate()
{
    // The inverted start lets the first range found replace both ends.
    float minimum = FLT_MAX, maximum = -FLT_MAX;
    // In Manual the range still comes from the data; the mode stays.
    const int mode = m_scale->GetScaleMode();
    if (mode == CScaleCtrl::kManual) {
        m_scale->BeginUpdate();
        m_scale->SetScaleMode(CScaleCtrl::kAuto);
        m_scale->EndUpdate(false);
    }
    // Without a range the inverted start values must not reach the edits, so both limits become 0.
    if (!m_page->CalcBinRangeFor(minimum, maximum, m_scale, m_options)) minimum = maximum = 0;
    if (mode == CScaleCtrl::kManual) {
        m_scale->BeginUpdate();
        m_scale->SetScaleMode(mode);
        m_scale->EndUpdate(false);
    }
    m_scale->SetMinimum(minimum, false);
    m_scale->SetMaximum(maximum, false);
}

bool CHistoAxisDialog::ValidateChanges()
{
    return CVxlOkCancelDialog::ValidateChanges() && m_scale->Validate(false, true);
}

void CHistoAxisDialog::ApplyChanges()
{
    CVxlOkCancelDialog::ApplyChanges();
    SaveToPage();
}

void CHistoAxisDialog::SaveToPage()
{
    CScaleCtrl* target = m_page->GetScaleCtrl();
    target->SetScaleMode(m_scale->GetScaleMode());
    // The page's limits are left alone unless the mode is Manual.
    if (m_scale->GetScaleMode() != CScaleCtrl::kManual) return;
    target->SetMinimum(m_scale->GetMinimum(), false);
    target->SetMaximum(m_scale->GetMaximum(), false);
}

/*
 * Edits the y scale of the axis page in a small dialog: mode and limits are read from the page on
 * opening and written back to it by ApplyChanges, and an auto-calculate request fills the limit
 * fields from the ranges of the page's channels.
 */
#include "scatter/pages/PlotAxisDialog.h"

#include <cfloat>

#include "display/editors/EditorAction.h"
#include "display/editors/ScaleCtrl.h"
#include "scatter/data/PlotData.h"
#include "scatter/pages/PlotAxisPP.h"
#include "display/pages/ScaleGroup.h"

namespace {
constexpr UINT kCaption = 12882;
} // namespace

CPlotAxisDialog::CPlotAxisDialog(CPlotAxisPP* page)
    : m_page(page), m_scale(AddScaleGroup(GetRootPanel(), page->GetDecimals(), 2))
{
    m_label.Assign(kCaption);
    m_scale->AutoCalcRequested.AppendHandler(MakeAction(this, &CPlotAxisDialog::OnAutoCalc));
}

bool CPlotAxisDialog::OnInitDialog()
{
    CVxlOkCancelDialog::OnInitDialog();
    int mode = 0;
    float minimum = 0, maximum = 0;
    m_page->GetYScale(mode, minimum, maximum);
    m_scale->BeginUpdate();
    m_scale->SetScaleMode(mode);
    // Limits are loaded only in manual mode; in the others the page's stored numbers are not in
    // force.
    if (mode == scatter::kScaleManual) {
        m_scale->SetMinimum(minimum, false);
        m_scale->SetMaximum(maximum, false);
    }
    m_scale->EndUpdate(true);
    return true;
}

bool CPlotAxisDialog::ValidateChanges()
{
    return CVxlOkCancelDialog::ValidateChanges() && m_scale->Validate(false, true);
}

void CPlotAxisDialog::ApplyChanges()
{
    CVxlOkCancelDialog::ApplyChanges();
    m_page->SetYScale(m_scale->GetScaleMode(), m_scale->GetMinimum(), m_scale->GetMaximum());
}

void CPlotAxisDialog::OnAutoCalc()
{
    // CalcAxisRange only widens what it is given, so it starts from an inverted range; if no
    // channel has a range, both fields become 0 instead.
    float minimum = FLT_MAX, maximum = -FLT_MAX;
    const int mode = m_scale->GetScaleMode();
    // In Manual the range still comes from the data; the mode stays.
    const int rangeMode = mode == scatter::kScaleManual ? scatter::kScaleData : mode;
    if (!m_page->CalcAxisRange(rangeMode, minimum, maximum)) minimum = maximum = 0;
    m_scale->SetMinimum(minimum, false);
    m_scale->SetMaximum(maximum, false);
}

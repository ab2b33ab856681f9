#include "scatter/pages/PlotAxisDialog.h"

#include <cfloat>

#include "display/editors/EditorAction.h"
#include "display/editors/ScaleCtrl.h"
#include "scatter/data/PlotData.h"
#include "scatter/pages/PlotAxisPP.h"
#include "ui/controls/VxlGroupBox.h"
#include "ui/controls/VxlStatic.h"

namespace {
constexpr UINT kCaption = 12882;
constexpr UINT kScaleGroup = 12850;
constexpr UINT kModeLabel = 12883;
} // namespace

CPlotAxisDialog::CPlotAxisDialog(CPlotAxisPP* page) : m_page(page), m_scale(new CScaleCtrl)
{
    m_label.Assign(kCaption);
    auto* group = new CVxlGroupBox;
    group->SetLabel(LoadResourceString(kScaleGroup).c_str());
    group->m_alignX.Assign(3);
    group->m_alignY.Assign(3);
    group->m_stretchX.Assign(1);
    group->m_stretchY.Assign(1);
    auto* mode = new CVxlStatic;
    mode->SetLabel(LoadResourceString(kModeLabel).c_str());
    mode->m_alignY.Assign(2);
    m_scale->m_x.Assign(1);
    m_scale->m_alignX.Assign(3);
    m_scale->m_stretchX.Assign(1);
    m_scale->SetPrecision(page->GetDecimals());
    m_scale->AutoCalcRequested.AppendHandler(MakeAction(this, &CPlotAxisDialog::OnAutoCalc));
    group->AddChild(mode);
    group->AddChild(m_scale);
    GetRootPanel()->AddChild(group);
}

bool CPlotAxisDialog::OnInitDialog()
{
    CVxlOkCancelDialog::OnInitDialog();
    int mode = 0;
    float minimum = 0, maximum = 0;
    m_page->GetYScale(mode, minimum, maximum);
    m_scale->BeginUpdate();
    m_scale->SetScaleMode(mode);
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
    float minimum = FLT_MAX, maximum = -FLT_MAX;
    const int mode = m_scale->GetScaleMode();
    // In Manual the range still comes from the data; the mode stays.
    const int rangeMode = mode == scatter::kScaleManual ? scatter::kScaleData : mode;
    if (!m_page->CalcAxisRange(rangeMode, minimum, maximum)) minimum = maximum = 0;
    m_scale->SetMinimum(minimum, false);
    m_scale->SetMaximum(maximum, false);
}

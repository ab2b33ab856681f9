/*
 * Edits one graph pane: its place in the plot, its scale, and its zero, minimum and maximum lines.
 * The controls are bound and filled from the pane, checked by ValidateChanges, and written back by
 * SaveToPane, so the pane stays untouched until the changes are applied. A tiled pane is described
 * by its height alone, an overlapped one by a low and a high edge. The boxes show percent, while
 * the pane stores positions from 0 to 1000 that are converted both ways.
 */
#include "histogram/panes/XYGraphDialog.h"

#include <algorithm>
#include <cfloat>

#include "core/NumberHelpers.h"
#include "data/ChannelDescriptor.h"
#include "display/editors/EditorAction.h"
#include "display/editors/LayoutControl.h"
#include "display/editors/ScaleCtrl.h"
#include "display/window/CustomControl.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/SizerPosition.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlColor.h"
#include "ui/controls/VxlFloatSpinEdit.h"
#include "ui/controls/VxlStatic.h"

namespace {

constexpr int kIdsGroupProperties = 12792;
constexpr int kIdsSize = 12794;
// The full plot is 1000 units, so one unit is 0.1 percent, matching the single decimal of the edit
// boxes.
constexpr int kFullScale = 1000;
// Each pane keeps separate bound pairs for the two arrangements. Editing one pair leaves the other
// as it was.
constexpr int kTiledPair = 0;
constexpr int kOverlappedPair = 1;
constexpr int kZeroLine = 0, kMinLine = 1, kMaxLine = 2;

// The pane's scale mode and the scale control's, one to one.
int ControlMode(int paneMode)
{
    if (paneMode == tdgraph::kScaleAuto) return CScaleCtrl::kAuto;
    if (paneMode == tdgraph::kScaleManual) return CScaleCtrl::kManual;
    // A mode that is neither automatic nor manual ends up here, as it does in PaneMode.
    return CScaleCtrl::kChannelOrAuto;
}

int PaneMode(int controlMode)
{
    if (controlMode == CScaleCtrl::kManual) return tdgraph::kScaleManual;
    if (controlMode == CScaleCtrl::kAuto) return tdgraph::kScaleAuto;
    return tdgraph::kScaleChannelAuto;
}

int ToPosition(float percent)
{
    // Percent to position: 12.5 becomes 125. Rounding comes before the cast, which would otherwise
    // cut a value just under a whole number down by one.
    return static_cast<int>(RoundToNearest(percent * 10.0));
}

// The union of the pane's traces' ranges as the channels (flag 1) or the
// data give them; false when no trace gives one.
bool PaneRange(CXYGraph* pane, bool fromChannels, double* min, double* max)
{
    bool any = false;
    for (CXYTrace* trace : pane->GetTraces()) {
        double lo = FLT_MAX, hi = -FLT_MAX;
        int flags = 0;
        if (fromChannels) {
            float dmin = 0, dmax = 0;
            if (!GetChannelDisplayRange(trace->GetChannel(), &dmin, &dmax, &flags)) {
                // The channel gave no full range, so the data is scanned. A trace whose data gives
                // none is skipped, even if the channel supplied one end.
                if (!trace->CalcValueRange(lo, hi, flags)) continue;
                // Bit 4 replaces the data's low end with the channel's, and bit 8 does the same
                // for the high end.
                if (flags & 4) lo = dmin;
                if (flags & 8) hi = dmax;
            } else {
                lo = dmin;
                hi = dmax;
            }
        } else if (!trace->CalcValueRange(lo, hi, flags)) {
            continue;
        }
        *min = std::min(*min, lo);
        *max = std::max(*max, hi);
        any = true;
    }
    return any;
}

} // namespace

// The pane must not be null: binding the controls already reads its traces.
CXYGraphDialog::CXYGraphDialog(CXYGraph* pane) : CVxlLayoutDialog(L"xygraphdlg.ui"), m_pane(pane)
{
    m_label.Assign(kIdsGroupProperties);
    BindControls();
}

void CXYGraphDialog::BindControls()
{
    CVxlPanel* panel = GetContentPanel();
    m_loLabel = LayoutControl<CVxlStatic>(FindControl("Lo"), panel);
    m_hiLabel = LayoutControl<CVxlStatic>(FindControl("Hi"), panel);
    m_lo = LayoutControl<CVxlFloatSpinEdit>(FindControl("LoEdit"), panel);
    m_hi = LayoutControl<CVxlFloatSpinEdit>(FindControl("HiEdit"), panel);
    m_scales = LayoutControl<CScaleCtrl>(FindControl("Scales"), panel);
    m_zeroLine = LayoutControl<CVxlCheckBox>(FindControl("ZeroLine"), panel);
    m_minLine = LayoutControl<CVxlCheckBox>(FindControl("MinLine"), panel);
    m_maxLine = LayoutControl<CVxlCheckBox>(FindControl("MaxLine"), panel);
    m_minColor = LayoutControl<CVxlColor>(FindControl("MinLineColor"), panel);
    m_maxColor = LayoutControl<CVxlColor>(FindControl("MaxLineColor"), panel);
    m_minValue = LayoutControl<CVxlFloatEdit>(FindControl("MinLineValue"), panel);
    m_maxValue = LayoutControl<CVxlFloatEdit>(FindControl("MaxLineValue"), panel);
    for (CVxlFloatSpinEdit* edit : {m_lo, m_hi}) {
        edit->SetDecimalPlaces(1);
        edit->SetRange(0, 100);
    }
    int decimals = 0;
    // The scale shows as many decimals as the most precise trace needs. Traces with 1 and 3
    // decimals give 3, and a pane without traces gives 0.
    for (CXYTrace* trace : m_pane->GetTraces()) decimals = std::max(decimals, trace->GetDisplayDPS());
    m_scales->SetPrecision(std::clamp(decimals, 0, 10));
    m_scales->AutoCalcRequested.AppendHandler(MakeEventHandler(this, &CXYGraphDialog::OnAutoCalculate));
    m_scales->ModeChanged.AppendHandler(MakeAction(this, &CXYGraphDialog::UpdateLineControls));
    WhenClicked(m_minLine, this, &CXYGraphDialog::OnLineChecked);
    WhenClicked(m_maxLine, this, &CXYGraphDialog::OnLineChecked);
    panel->SetFocusChild(m_scales);
}

bool CXYGraphDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    // A tiled pane needs one number, so the high box becomes its size and the low box is hidden.
    // m_tiled must have its final value before this point.
    if (m_tiled) {
        m_hiLabel->m_label.Assign(kIdsSize);
        m_loLabel->SetVisible(false);
        m_lo->SetVisible(false);
    }
    LoadFromPane();
    // Has to follow LoadFromPane, as it reads the line check boxes set there.
    UpdateLineControls();
    m_scales->Refresh();
    return false;
}

void CXYGraphDialog::LoadFromPane()
{
    if (m_tiled) {
        // The height is end minus start: positions 200 and 500 show as 30 percent.
        m_hi->SetValue((m_pane->GetBoundEnd(kTiledPair).GetPosition() - m_pane->GetBoundStart(kTiledPair).GetPosition()) / 10.0f);
    } else {
        // Positions count from the top and the boxes from the bottom, hence the subtraction. Start
        // 100 and end 600 show as high 90 and low 40.
        m_hi->SetValue((kFullScale - m_pane->GetBoundStart(kOverlappedPair).GetPosition()) / 10.0f);
        m_lo->SetValue((kFullScale - m_pane->GetBoundEnd(kOverlappedPair).GetPosition()) / 10.0f);
    }
    m_scales->BeginUpdate();
    m_scales->SetScaleMode(ControlMode(m_pane->GetScaleMode()));
    // Limits are loaded only for the manual mode; in the others the limits are not taken from the
    // pane.
    if (m_pane->GetScaleMode() == tdgraph::kScaleManual) {
        float min = 0, max = 0;
        m_pane->GetScaleRange(min, max);
        m_scales->SetMinimum(min, false);
        m_scales->SetMaximum(max, false);
    }
    m_scales->EndUpdate(false);
    const CXYScaleLine& zero = m_pane->GetScaleLine(kZeroLine);
    const CXYScaleLine& minLine = m_pane->GetScaleLine(kMinLine);
    const CXYScaleLine& maxLine = m_pane->GetScaleLine(kMaxLine);
    m_zeroLine->SetCheck(zero.enabled);
    m_minLine->SetCheck(minLine.enabled);
    m_maxLine->SetCheck(maxLine.enabled);
    m_minColor->m_color.Assign(minLine.color);
    m_maxColor->m_color.Assign(maxLine.color);
    m_minValue->SetValue(minLine.value);
    m_maxValue->SetValue(maxLine.value);
}

bool CXYGraphDialog::ValidateChanges()
{
    if (!CVxlLayoutDialog::ValidateChanges()) return false;
    if (!m_scales->Validate(false, true)) return false;
    float lo = 0, hi = 0;
    // Reading a box throws if its text is not a number, which counts as a failed check and keeps
    // bad text from reaching SaveToPane.
    try {
        hi = m_hi->GetValue();
        // The hidden low box is not read for a tiled pane.
        lo = m_tiled ? 0 : m_lo->GetValue();
    } catch (const tstring::bad_format_exception&) {
        return false;
    }
    // A pane must keep some height and stay inside the plot.
    bool sound = hi > 0 && hi <= 100;
    // A tiled pane keeps its start, so its size must fit below it: from 800, 20 percent ends at
    // 1000 and passes, while 30 percent would end at 1100 and is refused. An overlapped pane needs
    // its low edge at 0 or above and under the high one.
    if (m_tiled)
        sound = sound && m_pane->GetBoundStart(kTiledPair).GetPosition() + ToPosition(hi) <= kFullScale;
    else
        sound = sound && lo >= 0 && lo < hi;
    if (sound) return true;
    ::MessageBeep(MB_ICONWARNING);
    (m_tiled || hi <= 0 ? static_cast<CVxlFloatEdit*>(m_hi) : m_lo)->SetFocus();
    return false;
}

void CXYGraphDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    SaveToPane();
}

void CXYGraphDialog::SaveToPane()
{
    if (m_tiled) {
        // Only the end moves; the start stays where the pane lies in the stack.
        CXYSizerPosition& top = m_pane->GetBoundStart(kTiledPair);
        m_pane->GetBoundEnd(kTiledPair).SetPosition(top.GetPosition() + ToPosition(m_hi->GetValue()));
    } else {
        // The reverse of the conversion in LoadFromPane: high 90 gives start 100, and low 40 gives
        // end 600.
        m_pane->GetBoundStart(kOverlappedPair).SetPosition(kFullScale - ToPosition(m_hi->GetValue()));
        m_pane->GetBoundEnd(kOverlappedPair).SetPosition(kFullScale - ToPosition(m_lo->GetValue()));
        // Sorting waits until both bounds hold their new positions. A pane may have no container,
        // in which case there is nothing to sort.
        if (CXYGraphContainer* container = m_pane->GetContainer()) container->SortGraphs(1);
    }
    const int mode = PaneMode(m_scales->GetScaleMode());
    // Outside the manual mode the pane's stored range is not overwritten with the limits on
    // display.
    if (mode == tdgraph::kScaleManual) m_pane->SetScaleRange(m_scales->GetMinimum(), m_scales->GetMaximum());
    m_pane->SetScaleMode(mode);
    // These are references into the pane, so the assignments below take effect directly.
    CXYScaleLine& zero = m_pane->GetScaleLine(kZeroLine);
    CXYScaleLine& minLine = m_pane->GetScaleLine(kMinLine);
    CXYScaleLine& maxLine = m_pane->GetScaleLine(kMaxLine);
    zero.enabled = m_zeroLine->GetCheck();
    // Value and colour are saved even for a line that is off, so they are still there when it is
    // turned on again.
    minLine.enabled = m_minLine->GetCheck();
    minLine.value = m_minValue->GetValue();
    minLine.color = m_minColor->m_color.GetValue();
    maxLine.enabled = m_maxLine->GetCheck();
    maxLine.value = m_maxValue->GetValue();
    maxLine.color = m_maxColor->m_color.GetValue();
}

// A line's value and colour can be edited only while the line is on. This runs after loading, on
// each click of the two line boxes and when the scale mode changes.
void CXYGraphDialog::UpdateLineControls()
{
    const bool minOn = m_minLine->GetCheck(), maxOn = m_maxLine->GetCheck();
    m_minValue->SetEnabled(minOn);
    m_minColor->SetEnabled(minOn);
    m_maxValue->SetEnabled(maxOn);
    m_maxColor->SetEnabled(maxOn);
}

int CXYGraphDialog::OnAutoCalculate(INT_PTR, INT_PTR, INT_PTR)
{
    double min = FLT_MAX, max = -FLT_MAX;
    // Channel ranges are used only in the channel-or-auto mode. If no trace gives a range, the
    // limits become 0 and 0, since the starting values of FLT_MAX and -FLT_MAX must not reach the
    // boxes.
    if (!PaneRange(m_pane, m_scales->GetScaleMode() == CScaleCtrl::kChannelOrAuto, &min, &max)) min = max = 0;
    m_scales->SetMinimum(static_cast<float>(min), true);
    m_scales->SetMaximum(static_cast<float>(max), true);
    return 0;
}

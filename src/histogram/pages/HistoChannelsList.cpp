// The channels page's list, its handlers, its channels and its apply.
#include "histogram/pages/HistoChannelsPP.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "HistoChannelsRows.h"
#include "channels/controls/ChannelEditText.h"
#include "channels/dialogs/ChannelSelectDialog.h"
#include "data/ChannelDescriptor.h"
#include "display/editors/ScaleCtrl.h"
#include "histogram/pages/HistoColorPP.h"
#include "tdgraph/traces/XYTrace.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlIntEdit.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"

namespace {

constexpr UINT kDefaultGroup = 12901;
constexpr UINT kScaleModeNames = 6634; // three in a row
// The two unit strings match unit modes 1 and 2; any other mode shows no unit.
constexpr UINT kPercentUnits = 12854;
constexpr UINT kSecondsUnits = 12855;
constexpr int kCentred = 2;

// An edit's number; the fallback while its text is not one.
template <class T>
T EditValue(CVxlEdit* edit, T fallback)
{
    try {
        // The casts find the edit's own number type. A null pointer or an edit of neither kind
        // falls through to the fallback, as bad text does.
        if (auto* number = dynamic_cast<CVxlFloatEdit*>(edit)) return static_cast<T>(number->GetValue());
        if (auto* number = dynamic_cast<CVxlIntEdit*>(edit)) return static_cast<T>(number->GetValue());
    } catch (const tstring::bad_format_exception&) {
    }
    return fallback;
}

// The edit the user types in keeps its text: writing it again would move
// the caret under the fingers.
bool IsBeingTyped(CVxlEdit* edit)
{
    // The window test matters: GetFocus may return null, and an edit without a window would then
    // pass for the focused one.
    return edit->GetHwnd() && ::GetFocus() == edit->GetHwnd();
}

} // namespace
// ---- list ----

void CHistoChannelsPP::FillList()
{
    // Rebuilds the whole list from m_traces and then refreshes the settings that depend on it.
    // Before the list has a window there is nothing to fill.
    if (!m_list->m_hWnd) return;
    // Deleting, inserting and selecting items can raise list events. This flag makes
    // OnListItemChanged and OnCheckChanged return at once, so they never act on a half-built list.
    m_filling = true;
    m_list->SetRedraw(false);
    // The items hold raw pointers to the rows, so they have to go before m_rows is cleared.
    m_list->DeleteAllItems();
    m_rows.clear();
    // The columns are created on the first fill and kept for the later ones.
    if (m_list->GetColumns()->GetCount() == 0) {
        auto title = std::make_unique<CVxlListViewColumn>(L"", CVxlListViewColumn::kFixed, 100);
        title->SetStretch(1);
        m_list->GetColumns()->AddColumn(std::move(title));
        for (const auto& [name, width] : {std::pair{L"Scale Mode", 90}, {L"Min", 50}, {L"Max", 50}}) {
            auto column = std::make_unique<CVxlListViewColumn>(name, CVxlListViewColumn::kFixed, width);
            column->SetFormat(kCentred);
            m_list->GetColumns()->AddColumn(std::move(column));
        }
        m_list->UpdateColumns();
    }
    const int decimals = GetBinDecimals();
    // CalcBinRange widens the range it is given, so it has to start inverted. It returns false if
    // no trace has a range.
    float overallMin = FLT_MAX, overallMax = -FLT_MAX;
    const bool overall = CalcBinRange(overallMin, overallMax);
    const int mode = m_scale->GetScaleMode();
    // The axis row is always item 0, which puts trace i at item i + 1. Rows are added to m_rows in
    // the same order.
    m_rows.push_back(std::make_unique<CHistoAxisRow>(this));
    m_list->InsertItem(0, LoadResourceString(kDefaultGroup).c_str(), reinterpret_cast<LPARAM>(m_rows.back().get()));
    // The clamp keeps the string id within the three mode names.
    m_list->SetItemText(0, 1, LoadResourceString(kScaleModeNames + std::clamp(mode, 0, 2)).c_str());
    CGraphChannelsListView::CRangeCells cells(m_list, decimals, overall, overallMin, overallMax);
    // With manual limits the range belongs to the axis and appears in its row; in the other modes
    // each channel shows its own.
    if (mode == CScaleCtrl::kManual) cells.ShowOverall(0);
    // Item 0, the axis row, is selected if m_current is null or no longer among the traces.
    int selected = 0;
    for (size_t i = 0; i < m_traces.size(); ++i) {
        CHistoTrace* trace = m_traces[i].get();
        auto row = std::make_unique<CHistoTraceRow>(this, trace);
        const int item = static_cast<int>(i) + 1;
        // The cast to CRow comes before the one to LPARAM, because the pointer is read back as a
        // CRow and a base class need not share the address of the derived object.
        m_list->InsertItem(item, trace->GetTitle().c_str(),
                           reinterpret_cast<LPARAM>(static_cast<CGraphChannelsListView::CRow*>(row.get())));
        float low = FLT_MAX, high = -FLT_MAX;
        int flags = 0;
        // A channel without a range keeps its range cells empty.
        if (mode != CScaleCtrl::kManual && CalcTraceBinRange(trace, low, high, flags))
            cells.ShowChannel(item, row.get(), low, high, flags);
        if (trace == m_current) selected = item;
        m_rows.push_back(std::move(row));
    }
    // Done while m_filling is still set, so restoring the selection does not run the row's Select
    // again.
    m_list->SelectItem(selected);
    m_list->SetRedraw(true);
    m_list->Invalidate();
    m_list->SizeColumns(true);
    m_filling = false;
    // Must precede ShowBinSettings, which shows the width and count the axis holds for this range.
    // Without any range the axis keeps its former one.
    if (overall) m_binAxis->SetDataRange(overallMin, overallMax);
    ShowBinSettings(decimals);
    ShowLabelStep();
    ShowValueAxis();
}

// Shows both bin width and bin count from the axis whichever mode is active, so a change to one is
// seen in the other. The edit with the focus is skipped.
void CHistoChannelsPP::ShowBinSettings(int decimals)
{
    m_binWidth->SetCheck(m_binAxis->GetBandMode() == 0);
    m_binCount->SetCheck(m_binAxis->GetBandMode() == 1);
    m_bandWidthEdit->SetDecimalPlaces(decimals);
    if (!IsBeingTyped(m_bandWidthEdit)) m_bandWidthEdit->SetValue(m_binAxis->GetBandWidth());
    if (!IsBeingTyped(m_binCountEdit)) m_binCountEdit->SetValue(m_binAxis->GetRegularBandCount());
    m_centerBins->SetCheck(m_binAxis->GetCentredBands());
}

// A negative m_labelStep means automatic, and the edit then shows the calculated step. Zero and
// above are manual steps.
void CHistoChannelsPP::ShowLabelStep()
{
    const bool automatic = m_labelStep < 0;
    m_autoLabel->SetCheck(automatic);
    m_manualLabel->SetCheck(!automatic);
    if (!IsBeingTyped(m_labelStepEdit)) m_labelStepEdit->SetValue(automatic ? GetAutoLabelStep() : m_labelStep);
    // The label and units are optional in the layout and may be null, hence the test in the loop.
    for (IVxlWindow* window : std::initializer_list<IVxlWindow*>{m_labelStepEdit, m_labelStepLabel, m_labelStepUnits})
        if (window) window->SetEnabled(!automatic);
}

void CHistoChannelsPP::ShowValueAxis()
{
    m_percentMode->SetCheck(m_unitMode == 1);
    m_timeMode->SetCheck(m_unitMode == 2);
    m_autoScale->SetCheck(m_autoValueScale);
    m_manualScale->SetCheck(!m_autoValueScale);
    m_allowOverridesCheck->SetCheck(m_allowOverlays);
    m_excludeUntrustedCheck->SetCheck(m_excludeUntrusted);
    // Calculated before the edit is written, so an automatic scale is never shown with its old
    // value.
    if (m_autoValueScale) CalcAutoValueScale();
    m_scaleEdit->SetDecimalPlaces(0);
    if (!IsBeingTyped(m_scaleEdit)) m_scaleEdit->SetValue(m_scaleValue);
    m_scaleUnits->SetLabel(m_unitMode == 1   ? LoadResourceString(kPercentUnits).c_str()
                           : m_unitMode == 2 ? LoadResourceString(kSecondsUnits).c_str()
                                             : L"");
    m_allowOverridesCheck->SetEnabled(m_autoValueScale);
    m_excludeUntrustedCheck->SetEnabled(m_autoValueScale);
    m_scaleEdit->SetEnabled(!m_autoValueScale);
}

CGraphChannelsListView::CRow* CHistoChannelsPP::SelectedRow() const
{
    return m_list->GetSelectedRow();
}

// Sets enable states and leaves the values alone, so handlers can call it after any change.
void CHistoChannelsPP::UpdateControls()
{
    CGraphChannelsListView::EnableRowButtons(SelectedRow(), {m_remove, m_edit, m_moveUp, m_moveDown});
    m_bandWidthEdit->SetEnabled(m_binWidth->GetCheck());
    m_binCountEdit->SetEnabled(m_binCount->GetCheck());
    for (IVxlWindow* window : std::initializer_list<IVxlWindow*>{m_labelStepEdit, m_labelStepLabel, m_labelStepUnits})
        if (window) window->SetEnabled(m_labelStep >= 0);
    m_allowOverridesCheck->SetEnabled(m_autoValueScale);
    m_excludeUntrustedCheck->SetEnabled(m_autoValueScale);
    m_scaleEdit->SetEnabled(!m_autoValueScale);
    const bool gating = m_gatingCheck->GetCheck();
    m_gatingLabel->SetEnabled(gating);
    m_gatingChannel->SetEnabled(gating);
    // Comes last, once the enable states are settled and it is known which controls are disabled.
    m_list->TakeFocusFromDisabled();
}

// ---- handlers ----

int CHistoChannelsPP::OnListItemChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_filling) return 0;
    if (CGraphChannelsListView::CRow* row = SelectedRow()) row->Select();
    UpdateControls();
    return 0;
}

int CHistoChannelsPP::OnCheckChanged(INT_PTR, INT_PTR item, INT_PTR)
{
    if (m_filling) return 0;
    m_list->ToggleChecked(static_cast<int>(item));
    UpdateControls();
    return 0;
}

int CHistoChannelsPP::OnListDoubleClick(INT_PTR, INT_PTR, INT_PTR)
{
    OnEdit();
    return 0;
}

// Follows every successful list action. FillList destroys the old rows, so a row pointer held by a
// caller is invalid afterwards, and Select has to run before it. Add and Remove pass false:
// AddChannels has already chosen m_current, and after a removal the selected row may stand for a
// trace that is gone.
void CHistoChannelsPP::AfterRowChange(bool select)
{
    if (select) {
        if (CGraphChannelsListView::CRow* row = SelectedRow()) row->Select();
    }
    FillList();
    UpdateControls();
    NotifyColorPage();
}

void CHistoChannelsPP::OnEdit()
{
    CGraphChannelsListView::CRow* row = SelectedRow();
    // The tests run from cheap to visible: a row exists, it allows editing, and the edit was
    // accepted. Otherwise the list is not rebuilt.
    if (row && row->CanDo(CGraphChannelsListView::kEdit) && row->Edit(m_hWnd)) AfterRowChange(true);
}

void CHistoChannelsPP::OnAdd()
{
    if (AddChannels()) AfterRowChange(false);
}

void CHistoChannelsPP::OnRemove()
{
    CGraphChannelsListView::CRow* row = SelectedRow();
    if (row && row->CanDo(CGraphChannelsListView::kRemove) && row->Remove()) AfterRowChange(false);
}

void CHistoChannelsPP::OnMoveUp()
{
    CGraphChannelsListView::CRow* row = SelectedRow();
    if (row && row->MoveUp()) AfterRowChange(true);
}

void CHistoChannelsPP::OnMoveDown()
{
    CGraphChannelsListView::CRow* row = SelectedRow();
    if (row && row->MoveDown()) AfterRowChange(true);
}

void CHistoChannelsPP::NotifyColorPage()
{
    // The colour page follows the first trace, so moving or removing that one can change its
    // colour.
    if (m_colorPage) m_colorPage->UpdateTraceColor(GetTraceColor(0));
}

void CHistoChannelsPP::OnBinModeClicked()
{
    // Band mode 0 divides by width, 1 by count.
    m_binAxis->SetBandMode(m_binWidth->GetCheck() ? 0 : 1);
    UpdateControls();
}

// Sends both numbers to the axis, count first. Text that is not a number is replaced by the axis's
// current value, so it changes nothing. The values are then shown again, as the axis may have
// altered the other one.
void CHistoChannelsPP::OnBinValueChanged()
{
    m_binAxis->SetBandCount(EditValue<int>(m_binCountEdit, m_binAxis->GetRegularBandCount()));
    m_binAxis->SetBandWidth(EditValue<float>(m_bandWidthEdit, m_binAxis->GetBandWidth()));
    ShowBinSettings(GetBinDecimals());
    UpdateAutoValueScale();
    UpdateControls();
}

void CHistoChannelsPP::OnCenterBinsClicked()
{
    m_binAxis->SetCentredBands(m_centerBins->GetCheck());
    ShowBinSettings(GetBinDecimals());
    UpdateAutoValueScale();
}

// Carries the limits of the bin axis back into the scale, so both describe the same range.
void CHistoChannelsPP::OnBinOptionsChanged()
{
    m_scale->SetMinimum(m_binAxis->GetDataMin(), false);
    m_scale->SetMaximum(m_binAxis->GetDataMax(), false);
    // A manual step does not depend on the axis and needs no refresh.
    if (m_labelStep < 0) ShowLabelStep();
    UpdateAutoValueScale();
}

void CHistoChannelsPP::OnLabelStepChanged()
{
    // Automatic is stored as -1. A manual step is kept at 0 or above so it cannot be mistaken for
    // that: -4 becomes 0, and so does text that is not a number.
    m_labelStep = m_manualLabel->GetCheck() ? std::max(0, EditValue<int>(m_labelStepEdit, 0)) : -1;
    ShowLabelStep();
}

void CHistoChannelsPP::OnGatingChanged()
{
    UpdateControls();
    UpdateAutoValueScale();
}

void CHistoChannelsPP::ReadValueAxisControls()
{
    // With neither box checked the unit mode is 0. If both are, percent wins.
    m_unitMode = m_percentMode->GetCheck() ? 1 : m_timeMode->GetCheck() ? 2 : 0;
    m_autoValueScale = m_autoScale->GetCheck();
    m_allowOverlays = m_allowOverridesCheck->GetCheck();
    m_excludeUntrusted = m_excludeUntrustedCheck->GetCheck();
    // Unreadable text keeps the previous scale.
    m_scaleValue = EditValue<float>(m_scaleEdit, m_scaleValue);
}

// The controls are read into the members before they are shown again, and ShowValueAxis replaces
// the scale if it is automatic.
void CHistoChannelsPP::OnValueAxisChanged()
{
    ReadValueAxisControls();
    ShowValueAxis();
}

// ---- channels ----

bool CHistoChannelsPP::AddChannels()
{
    CChannelSelectDialog dialog(true);
    dialog.SetChannelProfile(m_control->GetChannelProfile());
    // A cancelled dialog returns false, so OnAdd leaves the list as it is.
    if (dialog.DoModal(m_hWnd) != IDOK) return false;
    std::vector<CChannel*> channels;
    dialog.GetSelectedChannels(channels);
    CHistoTrace* first = nullptr;
    for (CChannel* channel : channels) {
        if (!channel) continue;
        const CQualifiedName name(tdgraph::StoredChannelName(channel->GetId()).c_str());
        auto trace = std::make_unique<CHistoTrace>(m_control, name);
        // A new trace starts with the plot's main range, ready for the range calculations.
        trace->SetRange(m_control->GetMainRange(), true);
        if (!first) first = trace.get();
        m_traces.push_back(std::move(trace));
    }
    // The first new trace becomes current, and FillList then selects it. If no usable channel was
    // chosen, m_current stays.
    if (first) m_current = first;
    return first != nullptr;
}

bool CHistoChannelsPP::RemoveTrace(CHistoTrace* trace)
{
    const int index = FindTrace(trace);
    if (index < 0) return false;
    // Cleared before the erase destroys the trace, so m_current never points at a deleted object.
    // The trace's row still exists here and goes with the next FillList.
    if (m_current == trace) m_current = nullptr;
    m_traces.erase(m_traces.begin() + index);
    return true;
}

bool CHistoChannelsPP::MoveTraceUp(CHistoTrace* trace)
{
    const int index = FindTrace(trace);
    // Index 0 has nowhere to go, and -1 means the trace is not in the list.
    if (m_traces.size() < 2 || index <= 0) return false;
    std::swap(m_traces[index], m_traces[index - 1]);
    // The swap exchanges owning pointers, so the trace keeps its address and stays selected after
    // the refill.
    m_current = trace;
    return true;
}

bool CHistoChannelsPP::MoveTraceDown(CHistoTrace* trace)
{
    const int index = FindTrace(trace);
    // With three traces, index 2 is the last and is refused, while index 1 moves to 2.
    if (m_traces.size() < 2 || index < 0 || index >= GetTraceCount() - 1) return false;
    std::swap(m_traces[index], m_traces[index + 1]);
    m_current = trace;
    return true;
}

// ---- apply ----

void CHistoChannelsPP::ApplyToControl()
{
    CVxlPagedDialogLayoutPage::ApplyChanges();
    // Takes in values still standing in the controls before they are written to the settings.
    ReadValueAxisControls();
    // The traces go to the plot: no row may draw them from here on.
    if (m_list->m_hWnd) m_list->DeleteAllItems();
    m_rows.clear();
    m_current = nullptr;
    CHistoControl::TraceList traces;
    // Each trace moves to the control, leaving null pointers in m_traces. The clear below removes
    // them before other methods can follow one.
    for (auto& trace : m_traces) traces.push_back(std::move(trace));
    m_traces.clear();
    m_control->SetTraces(std::move(traces));
    CHistoSettings& settings = m_control->GetSettings();
    settings.SetXScaleMode(m_scale->GetScaleMode());
    m_control->GetBinAxis()->CopyFrom(*m_binAxis);
    // Read from the controls again, not from m_labelStep, with the same rule as
    // OnLabelStepChanged.
    settings.SetBinLabelStep(m_manualLabel->GetCheck() ? std::max(0, EditValue<int>(m_labelStepEdit, 0)) : -1);
    settings.SetYUnitMode(m_unitMode);
    settings.SetYScaleMode(m_autoValueScale);
    settings.SetYAllowOverrides(m_allowOverlays);
    settings.SetYExcludeUntrusted(m_excludeUntrusted);
    settings.SetYScale(m_scaleValue);
    // Called after the axis and settings have been stored, so the plot reacts to the complete new
    // state.
    m_control->OnAxisChanged();
    // Clearing first means that an unchecked box or an invalid name leaves the plot without
    // gating.
    m_control->ClearGatingChannel();
    CQualifiedName gating;
    if (GetGatingChannelName(gating) && gating.IsValid()) m_control->SetGatingChannelName(gating);
}

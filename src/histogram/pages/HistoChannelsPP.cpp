/*
 * Backs the property page for a histogram's channels, bins, labels, value axis and gating: it
 * binds the controls, loads the plot's state and calculates ranges. The constructor copies
 * settings, traces and bin axis and finds the controls; OnInitPage then fills them, and
 * ApplyToControl hands the edited state back. The range methods end in one routine that takes
 * scale and options as arguments, so the axis dialog can ask about a scale it has not saved. List
 * rows point at the page's traces and must be gone before those are.
 */
#include "histogram/pages/HistoChannelsPP.h"

#include "HistoChannelsRows.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "channels/controls/ChannelEditText.h"
#include "channels/dialogs/ChannelSelectDialog.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "display/bands/ManagedBandAxis.h"
#include "display/colors/ColorScheme.h"
#include "display/editors/BandOptionsCtrl.h"
#include "display/editors/EditorAction.h"
#include "display/editors/LayoutControl.h"
#include "display/editors/ScaleCtrl.h"
#include "histogram/PlotTraceHelpers.h"
#include "histogram/pages/HistoAxisDialog.h"
#include "histogram/pages/HistoColorPP.h"
#include "histogram/pages/HistoPageRanges.h"
#include "tdgraph/traces/XYTrace.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlIntEdit.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"
#include "ui/window/Callbacks.h"

namespace {

constexpr wchar_t kLayout[] = L"histoprops_channels.ui";
constexpr UINT kChannelsTab = 1024;

// A member function of the page as a list event's handler.
class CPageHandler : public CEventHandler {
public:
    CPageHandler(CHistoChannelsPP* page, int (CHistoChannelsPP::*handler)(INT_PTR, INT_PTR, INT_PTR))
        : m_page(page), m_handler(handler)
    {}
    // Adapts the list's three-argument events to page methods. The page is held by a plain pointer
    // and has to outlive any event.
    int Invoke(INT_PTR a, INT_PTR b, INT_PTR c) override { return (m_page->*m_handler)(a, b, c); }

private:
    CHistoChannelsPP* m_page; // not owned
    int (CHistoChannelsPP::*m_handler)(INT_PTR, INT_PTR, INT_PTR);
};

} // namespace

// ---- page ----

CHistoChannelsPP::CHistoChannelsPP(CHistoControl* control)
    : CVxlPagedDialogLayoutPage(kLayout, new CComponentFactory(this)), m_control(control),
      m_binAxis(std::make_unique<CEvenWidthBandAxis>()), m_scale(std::make_unique<CScaleCtrl>())
{
    // These settings, the traces and the bin axis are copies, so edits on the page do not reach
    // the plot before ApplyToControl.
    const CHistoSettings& settings = control->GetSettings();
    m_labelStep = settings.GetBinLabelStep();
    m_unitMode = settings.GetYUnitMode();
    m_autoValueScale = settings.GetYScaleMode();
    m_allowOverlays = settings.GetYAllowOverrides();
    m_excludeUntrusted = settings.GetYExcludeUntrusted();
    m_scaleValue = static_cast<float>(settings.GetYScale());
    m_options = control->GetAutoScaleOptions();
    m_label.Assign(kChannelsTab);
    for (const auto& trace : control->GetTraces()) {
        // The copy starts with the same channel name and takes over the rest through CopyFrom. The
        // plot keeps its own trace.
        auto copy = std::make_unique<CHistoTrace>(control, trace->GetChannelName());
        copy->CopyFrom(trace.get());
        m_traces.push_back(std::move(copy));
    }
    m_binAxis->CopyFrom(*control->GetBinAxis());
    FindControls();
}

// Clearing them here keeps the order independent of how the members are declared.
CHistoChannelsPP::~CHistoChannelsPP()
{
    // The rows point at the traces: they go first.
    m_rows.clear();
}

// Binds members to the layout by name and hooks the handlers that are needed for the page's whole
// life. Called once, from the constructor, so no handler is attached twice.
void CHistoChannelsPP::FindControls()
{
    auto find = [this](const char* name) { return FindControl(name); };
    m_list = dynamic_cast<CGraphChannelsListView*>(find("Channels"));
    // If the layout yields no list of the right type, one is created and added as a child, so the
    // code below can rely on m_list.
    if (!m_list) {
        m_list = new CHistoChannelsListView(this);
        AddChild(m_list);
    }
    m_add = LayoutControl<CVxlButton>(find("AddButton"), this);
    m_remove = LayoutControl<CVxlButton>(find("RemoveButton"), this);
    m_edit = LayoutControl<CVxlButton>(find("EditButton"), this);
    m_moveUp = LayoutControl<CVxlButton>(find("MoveUpButton"), this);
    m_moveDown = LayoutControl<CVxlButton>(find("MoveDownButton"), this);
    m_binWidth = LayoutControl<CVxlRadioButton>(find("BinWidth"), this);
    m_binCount = LayoutControl<CVxlRadioButton>(find("BinCount"), this);
    m_bandWidthEdit = LayoutControl<CVxlFloatEdit>(find("BandWidthEdit"), this);
    m_binCountEdit = LayoutControl<CVxlIntEdit>(find("BinCountEdit"), this);
    m_centerBins = LayoutControl<CVxlCheckBox>(find("CenterBins"), this);
    m_bandOptions = LayoutControl<CBandOptionsCtrl>(find("BandOptions"), this);
    m_autoLabel = LayoutControl<CVxlRadioButton>(find("AutoLabel"), this);
    m_manualLabel = LayoutControl<CVxlRadioButton>(find("ManualLabel"), this);
    // This label and the units below are looked up with a plain cast and may be null.
    // ShowLabelStep and UpdateControls test for that.
    m_labelStepLabel = dynamic_cast<CVxlStatic*>(find("LabelStepLBL"));
    m_labelStepEdit = LayoutControl<CVxlIntEdit>(find("LabelStepEDT"), this);
    m_labelStepUnits = dynamic_cast<CVxlStatic*>(find("LabelStepUnitsLBL"));
    m_percentMode = LayoutControl<CVxlRadioButton>(find("PercentMode"), this);
    m_timeMode = LayoutControl<CVxlRadioButton>(find("TimeMode"), this);
    m_autoScale = LayoutControl<CVxlRadioButton>(find("AutoScale"), this);
    m_manualScale = LayoutControl<CVxlRadioButton>(find("ManualScale"), this);
    m_allowOverridesCheck = LayoutControl<CVxlCheckBox>(find("YAllowOverrideChk"), this);
    m_excludeUntrustedCheck = LayoutControl<CVxlCheckBox>(find("YExcludeUntrustedChk"), this);
    m_scaleEdit = LayoutControl<CVxlFloatEdit>(find("ScaleEdit"), this);
    m_scaleUnits = LayoutControl<CVxlStatic>(find("ScaleUnitsLabel"), this);
    m_gatingCheck = LayoutControl<CVxlCheckBox>(find("GatingCheck"), this);
    m_gatingLabel = LayoutControl<CVxlStatic>(find("GatingChanLabel"), this);
    m_gatingChannel = LayoutControl<CChannelEditText>(find("GatingChannel"), this);

    m_list->SetPageStyle();
    m_list->m_showColumns.Assign(true);
    // Enter edits the selected row, Delete removes it.
    m_list->SetDefaultButton(m_edit);
    m_list->SetDeleteButton(m_remove);
    m_list->ItemCheckedEvent.AppendHandler(std::make_unique<CPageHandler>(this, &CHistoChannelsPP::OnCheckChanged));
    m_list->ItemChangedEvent.AppendHandler(std::make_unique<CPageHandler>(this, &CHistoChannelsPP::OnListItemChanged));
    m_list->DoubleClickEvent.AppendHandler(std::make_unique<CPageHandler>(this, &CHistoChannelsPP::OnListDoubleClick));
    WhenClicked(m_add, this, &CHistoChannelsPP::OnAdd);
    WhenClicked(m_remove, this, &CHistoChannelsPP::OnRemove);
    WhenClicked(m_edit, this, &CHistoChannelsPP::OnEdit);
    WhenClicked(m_moveUp, this, &CHistoChannelsPP::OnMoveUp);
    WhenClicked(m_moveDown, this, &CHistoChannelsPP::OnMoveDown);
    WhenClicked(m_binWidth, this, &CHistoChannelsPP::OnBinModeClicked);
    WhenClicked(m_binCount, this, &CHistoChannelsPP::OnBinModeClicked);
    // Width and count share one handler, which sends both values to the axis.
    WhenEdited(m_bandWidthEdit, this, &CHistoChannelsPP::OnBinValueChanged);
    WhenEdited(m_binCountEdit, this, &CHistoChannelsPP::OnBinValueChanged);
    WhenClicked(m_centerBins, this, &CHistoChannelsPP::OnCenterBinsClicked);
    WhenClicked(m_autoLabel, this, &CHistoChannelsPP::OnLabelStepChanged);
    WhenClicked(m_manualLabel, this, &CHistoChannelsPP::OnLabelStepChanged);
    WhenEdited(m_labelStepEdit, this, &CHistoChannelsPP::OnLabelStepChanged);
}

// Loads the scale and gating first, since FillList calculates ranges from both. The value-axis
// handlers are hooked at the end, when their controls already show the plot's values.
void CHistoChannelsPP::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    // The band options work directly on the page's own axis, so their changes arrive in m_binAxis
    // without copying.
    m_bandOptions->SetBandAxis(m_binAxis.get());
    // Mode and limits are set as one update. The limits come from the bin axis, the mode from the
    // settings.
    m_scale->BeginUpdate();
    m_scale->SetScaleMode(m_control->GetSettings().GetXScaleMode());
    m_scale->SetMinimum(m_binAxis->GetDataMin(), false);
    m_scale->SetMaximum(m_binAxis->GetDataMax(), false);
    m_scale->EndUpdate(false);
    const CQualifiedName& gating = m_control->GetGatingChannelName();
    // The box starts checked exactly when the plot has a valid gating channel.
    m_gatingCheck->SetCheck(gating.IsValid());
    m_gatingChannel->SetChannelProfile(m_control->GetChannelProfile());
    m_gatingChannel->SetChannelName(gating);
    WhenClicked(m_gatingCheck, this, &CHistoChannelsPP::OnGatingChanged);
    m_gatingChannel->ChangedEvent.AppendHandler(MakeAction(this, &CHistoChannelsPP::OnGatingChanged));
    FillList();
    UpdateControls();
    // Hooked after the first fill, which itself sets the data range of the axis.
    m_bandOptions->Modified.AppendHandler(MakeAction(this, &CHistoChannelsPP::OnBinOptionsChanged));
    for (CVxlCheckableButton* button : std::initializer_list<CVxlCheckableButton*>{
             m_percentMode, m_timeMode, m_autoScale, m_manualScale, m_allowOverridesCheck, m_excludeUntrustedCheck})
        WhenClicked(button, this, &CHistoChannelsPP::OnValueAxisChanged);
    WhenEdited(m_scaleEdit, this, &CHistoChannelsPP::OnValueAxisChanged);
}

// Code 1 asks for the list to be rebuilt, and its value is not used. Every other code goes to the
// base class.
void CHistoChannelsPP::OnDialogNotify(INT_PTR code, INT_PTR value)
{
    if (code == 1)
        FillList();
    else
        CVxlPagedDialogLayoutPage::OnDialogNotify(code, value);
}

// An index outside the list gives null, so GetTraceColor can ask for trace 0 even when there are
// no traces.
CHistoTrace* CHistoChannelsPP::GetTrace(int index) const
{
    return index >= 0 && index < GetTraceCount() ? m_traces[index].get() : nullptr;
}

// Compares addresses, not channel names, so two traces of the same channel are told apart. Returns
// -1 if the trace is not in the list.
int CHistoChannelsPP::FindTrace(const CHistoTrace* trace) const
{
    for (size_t i = 0; i < m_traces.size(); ++i) {
        if (m_traces[i].get() == trace) return static_cast<int>(i);
    }
    return -1;
}

COLORREF CHistoChannelsPP::GetTraceColor(int index) const
{
    CHistoTrace* trace = GetTrace(index);
    return plot::MainTraceColor(m_control, trace ? trace->GetChannel() : nullptr, 0);
}

// Returns whether gating is switched on, not whether the name is valid; ApplyToControl checks that
// separately. With the box unchecked the name passed in is left untouched.
bool CHistoChannelsPP::GetGatingChannelName(CQualifiedName& name) const
{
    if (!m_gatingCheck->GetCheck()) return false;
    name = m_gatingChannel->GetChannelName();
    return true;
}

// The calculations take a default-constructed name when gating is off.
CQualifiedName CHistoChannelsPP::GatingName() const
{
    CQualifiedName name;
    return GetGatingChannelName(name) ? name : CQualifiedName();
}

// Uses the page's axis, so the step fits bin changes that have not been applied.
int CHistoChannelsPP::GetAutoLabelStep() const
{
    return m_control->GetAutoBinLabelStep(*m_binAxis);
}

// Takes the largest count among the channels, so none loses digits: 1 and 3 give 3. With no
// channel or descriptor it is 0, and a stored 14 is cut to 10.
int CHistoChannelsPP::GetBinDecimals() const
{
    int decimals = 0;
    for (const auto& trace : m_traces) {
        CChannel* channel = trace->GetChannel();
        if (channel && channel->GetDescriptor()) decimals = std::max(decimals, channel->GetDescriptor()->GetDisplayDPS());
    }
    // As the plot labels its bins: a stored count of decimals may be absurd.
    return std::clamp(decimals, 0, 10);
}

// ---- ranges ----

bool CHistoChannelsPP::CalcChannelScaleRange(CHistoTrace* trace, double& minimum, double& maximum,
                                             std::pair<BYTE, BYTE> options, int& flags)
{
    // The fixed 0 stands where CalcTraceBinRangeFor passes the scale's mode in its Auto branch.
    return histo::ChannelScaleRange(m_control, trace->GetChannelName(), 0, options.second != 0, GatingName(), minimum,
                                    maximum, flags);
}

// The range under the page's own scale and options, as the list shows it.
bool CHistoChannelsPP::CalcTraceBinRange(CHistoTrace* trace, float& minimum, float& maximum, int& flags)
{
    return CalcTraceBinRangeFor(trace, minimum, maximum, m_scale.get(), m_options, flags);
}

bool CHistoChannelsPP::CalcTraceBinRangeFor(CHistoTrace* trace, float& minimum, float& maximum, CScaleCtrl* scale,
                                            std::pair<BYTE, BYTE> options, int& flags)
{
    // Worked out in double and narrowed to float at the end. The inverted start means any real
    // value replaces it.
    double low = DBL_MAX, high = -DBL_MAX;
    const int mode = scale->GetScaleMode();
    bool found = false;
    // Manual limits hold for every trace, whatever its data, so this always counts as found.
    if (mode == CScaleCtrl::kManual) {
        low = scale->GetMinimum();
        high = scale->GetMaximum();
        found = true;
    } else if (mode == CScaleCtrl::kAuto) {
        found = histo::ChannelScaleRange(m_control, trace->GetChannelName(), mode, options.second != 0, GatingName(), low,
                                         high, flags);
    } else {
        found = CalcChannelScaleRange(trace, low, high, options, flags);
    }
    // The first option brings in the reference and overlay ranges. Manual limits are the user's
    // and are not widened.
    if (options.first && mode != CScaleCtrl::kManual) {
        // The compared laps widen only the ends that came from the data.
        std::vector<std::unique_ptr<CHistoTrace>> others;
        if (CRange* reference = m_control->GetReferenceRange()) {
            // These traces exist just for the calculation and are freed when the function returns.
            // Each follows the given trace but covers another range.
            others.push_back(std::make_unique<CHistoRefTrace>(m_control, trace));
            others.back()->SetRange(reference, true);
        }
        if (CRangeList* overlays = m_control->GetOverlayRanges()) {
            for (CRange* range : *overlays) {
                others.push_back(std::make_unique<CHistoOverlayTrace>(m_control, trace));
                others.back()->SetRange(range, true);
            }
        }
        for (auto& other : others) {
            double otherLow = 0, otherHigh = 0;
            // A range without usable data is skipped, so its zeros cannot pull the limits towards
            // 0.
            if (!histo::TraceDataRange(other.get(), options.second != 0, GatingName(), otherLow, otherHigh)) continue;
            // Bit 1 marks the low end as open to widening, bit 2 the high end. With flags 1, a
            // range of 10 to 50 and a compared 5 to 80 give 5 to 50.
            if (flags & 1) low = std::min(low, otherLow);
            if (flags & 2) high = std::max(high, otherHigh);
        }
    }
    // The trace's own range decides: without one, the compared ranges do not count and the
    // caller's values stay as they were.
    if (!found) return false;
    minimum = static_cast<float>(low);
    maximum = static_cast<float>(high);
    return true;
}

// Merges the ranges of all traces into the values passed in, so callers start with FLT_MAX and
// -FLT_MAX. Traces of 10 to 50 and 20 to 90 give 10 to 90. If none has a range it returns false
// and leaves both values alone.
bool CHistoChannelsPP::CalcBinRangeFor(float& minimum, float& maximum, CScaleCtrl* scale,
                                       std::pair<BYTE, BYTE> options)
{
    bool any = false;
    for (const auto& trace : m_traces) {
        float low = FLT_MAX, high = -FLT_MAX;
        int flags = 0;
        if (!CalcTraceBinRangeFor(trace.get(), low, high, scale, options, flags)) continue;
        minimum = std::min(minimum, low);
        maximum = std::max(maximum, high);
        any = true;
    }
    return any;
}

bool CHistoChannelsPP::CalcBinRange(float& minimum, float& maximum)
{
    return CalcBinRangeFor(minimum, maximum, m_scale.get(), m_options);
}

// Gives the scale's limits to the bin axis, then shows the band count and width the axis holds for
// them.
void CHistoChannelsPP::ApplyAxisScale()
{
    m_binAxis->SetDataRange(m_scale->GetMinimum(), m_scale->GetMaximum());
    m_binCountEdit->SetValue(m_binAxis->GetRegularBandCount());
    m_bandWidthEdit->SetValue(m_binAxis->GetBandWidth());
}

// Calculates from the page's pending traces, bins and options and stores the result in
// m_scaleValue. Showing it is left to the caller.
void CHistoChannelsPP::CalcAutoValueScale()
{
    m_scaleValue = static_cast<float>(histo::AutoValueScale(m_control, m_traces, *m_binAxis, m_unitMode,
                                                            m_allowOverlays, m_excludeUntrusted, GatingName()));
}

// A manual scale belongs to the user and is left alone. Otherwise the value is recalculated and
// shown, so handlers can call this after any change to bins or gating.
void CHistoChannelsPP::UpdateAutoValueScale()
{
    if (!m_autoValueScale) return;
    CalcAutoValueScale();
    m_scaleEdit->SetDecimalPlaces(0);
    m_scaleEdit->SetValue(m_scaleValue);
}


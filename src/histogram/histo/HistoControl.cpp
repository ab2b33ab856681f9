/*
 * Runs the histogram control: it owns the main traces, a companion trace at the same index for
 * each of them that splits its counts by colour band, and overlay traces for the reference and
 * overlay ranges. Most changes do not count samples at once; they raise flags through Changed, and
 * UpdateLayout later turns the pending flags into work. That work has a fixed order, because
 * ranges set the bins, bins set the counts, and counts set the value scale, ticks and legends.
 * Companions and overlays are built on raw pointers to main traces, so they are dropped before the
 * traces they refer to. Mouse and key input on the colour legend changes band visibility on the
 * shared colour axis, which needs a repaint but no new count.
 */
#include "histogram/histo/HistoControl.h"

#include <algorithm>
#include <cfloat>

#include "core/CachedTexts.h"
#include "core/chunks/ChunkNameTable.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/IDataArray.h"
#include "data/markers/Range.h"
#include "data/markers/RangeList.h"
#include "display/bands/BandAxisLegend.h"
#include "histogram/PlotTraceHelpers.h"
#include "histogram/histo/HistoTextView.h"
#include "display/colors/ColorScheme.h"
#include "display/controls/ControlFactory.h"
#include "display/ports/DataPort.h"
#include "platform/com/ComPtr.h"
#include "platform/window/Reflection.h"
#include "tdgraph/traces/XYTrace.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"
#include "ui/window/BackBuffer.h"

namespace {

constexpr int kBinMaxBands = 500;
constexpr int kColorMaxBands = 50;

CQualifiedName NameOf(const tstring& text)
{
    return CQualifiedName(text.c_str());
}

// Compares the name alone and ignores the qualifier, so two channels that differ just in qualifier
// count as the same trace in FindTrace. Callers for which the qualifier matters, such as
// SetColorChannelName, compare it separately.
bool SameNamePart(const CQualifiedName& a, const CQualifiedName& b)
{
    return IsSameName(a.GetNameA(), b.GetNameA());
}

} // namespace

void CHistoControl::ResetBinAxis()
{
    m_binAxis.SetBandMode(1);
    m_binAxis.SetBandCount(50);
}

void CHistoControl::ResetColorAxis()
{
    m_colorAxis.SetBandMode(1);
    m_colorAxis.SetBandCount(10);
}

CHistoControl::CHistoControl()
    : CChannelPlotCtrl(true, kHistoControlSubjectType), m_settings([this] { Changed(kHistoSettings); }),
      m_backBuffer(new CBackBuffer())
{
    AddBackBuffer(m_backBuffer);
    m_binAxis.SetMaxBandCount(kBinMaxBands);
    ResetBinAxis();
    m_colorAxis.SetMaxBandCount(kColorMaxBands);
    ResetColorAxis();
    m_colorAxis.SetColor1(RGB(64, 64, 255));
    m_colorAxis.SetColor2(RGB(255, 64, 64));
    SetLinkZoom(true);
    SetTileActiveChannel(true);
}

CHistoControl::~CHistoControl()
{
    ClearTraces();
}

// Destroys dependents before the traces they point to. It raises no flag and leaves the active
// index alone, which suits the destructor; RemoveAllTraces is the variant for a live control.
void CHistoControl::ClearTraces()
{
    m_legends.clear();
    m_overlays.clear();
    m_seconds.clear();
    m_traces.clear();
}

tstring CHistoControl::GetTypeDisplayName()
{
    return ComponentDisplayName(ComponentHistogram);
}

tstring CHistoControl::GetDefaultNameFormat()
{
    return ComponentNameFormat(ComponentHistogram);
}

void CHistoControl::Initialise()
{
    CTiledGraphCtrl::Initialise();
    CActionList* actions = GetActions();
    // The cycle action doubles as the marker that both actions are registered, so a second call
    // adds no duplicates.
    if (!actions || actions->FindAction(kCmdCycleHistoStyle)) return;
    CVxlAction* cycle = actions->AddAction(kCmdCycleHistoStyle, -1, 0);
    cycle->SetKey(VK_F4);
    cycle->SetModifiers(CVxlAction::kVirtualKey);
    cycle->OnExecute.SetOwned(MakeActionEvent(this, &CHistoControl::OnCycleStyle));
    CVxlAction* exporter = actions->AddAction(kCmdExportHistoData, -1, 0);
    exporter->OnExecute.SetOwned(MakeActionEvent(this, &CHistoControl::OnExportData));
}

// The default gives a trace one colour whatever the bin. DrawBarPlot still asks bin by bin for the
// main trace, while overlays take their own colour directly.
COLORREF CHistoControl::GetBarColor(CHistoTrace* trace, int, int output)
{
    return trace->GetColor(output);
}

void CHistoControl::OnOverlaysChanged()
{
    Changed(kHistoOverlays | kHistoSettings);
}

void CHistoControl::OnAutoScaleOptionsChanged()
{
    if (m_settings.GetXScaleMode() != 1) Changed(kHistoSettings);
}

// ---- channels ----

int CHistoControl::FindTrace(const tstring& name)
{
    const CQualifiedName wanted = NameOf(name);
    if (!wanted.IsValid()) return -1;
    for (size_t i = 0; i < m_traces.size(); ++i) {
        if (SameNamePart(m_traces[i]->GetChannelName(), wanted)) return static_cast<int>(i);
    }
    return -1;
}

// Adds a trace and its companion together so that m_traces and m_seconds keep matching indexes.
// The companion gets a raw pointer to the trace; it stays good when the vector grows, because the
// vector moves the owning pointers and not the traces themselves.
void CHistoControl::AddTrace(const CQualifiedName& name)
{
    m_traces.push_back(std::make_unique<CHistoTrace>(this, name));
    m_seconds.push_back(std::make_unique<CHistoSecondTrace>(this, m_colorChannel, m_traces.back().get()));
}

// A channel that is already present counts as success and changes nothing, not even the active
// trace. False means that the name was invalid. A new channel becomes the active one.
bool CHistoControl::AddChannel(const tstring& name)
{
    if (HasChannel(name)) return true;
    const CQualifiedName qualified = NameOf(name);
    if (!qualified.IsValid()) return false;
    AddTrace(qualified);
    // Bound now rather than at the next update, so that properties opened
    // before it already find the channel (and its decimals).
    m_traces.back()->SetRange(GetMainRange(), GetLinkZoom());
    m_seconds.back()->SetRange(GetMainRange(), GetLinkZoom());
    SetActiveTrace(GetTraceCount() - 1);
    Changed(kHistoRecount);
    return true;
}

bool CHistoControl::RemoveChannel(const tstring& name)
{
    const int index = FindTrace(name);
    if (index < 0) return false;
    // Overlays follow their main trace: they go first.
    m_overlays.clear();
    m_legends.clear();
    // Companion and trace leave at the same index to keep the two lists paired, the companion
    // first because it refers to the trace.
    m_seconds.erase(m_seconds.begin() + index);
    m_traces.erase(m_traces.begin() + index);
    SetActiveTrace(m_traces.empty() ? -1 : 0);
    Changed(kHistoRecount);
    return true;
}

// Takes ownership of a new list of traces, rebuilds the companions to match it, and keeps the
// active channel by name if the new list still has it. Otherwise the first trace becomes active,
// or -1 for an empty list.
void CHistoControl::SetTraces(TraceList traces)
{
    // The name is copied now because the old active trace is destroyed by the assignment to
    // m_traces below.
    CQualifiedName active;
    if (CHistoTrace* trace = GetActiveTraceObject()) active = trace->GetChannelName();
    m_overlays.clear();
    m_legends.clear();
    m_seconds.clear();
    m_traces = std::move(traces);
    for (auto& trace : m_traces)
        m_seconds.push_back(std::make_unique<CHistoSecondTrace>(this, m_colorChannel, trace.get()));
    int index = -1;
    for (size_t i = 0; active.IsValid() && i < m_traces.size() && index < 0; ++i) {
        if (SameNamePart(m_traces[i]->GetChannelName(), active)) index = static_cast<int>(i);
    }
    if (index < 0) index = m_traces.empty() ? -1 : 0;
    SetActiveTrace(index);
    Changed(kHistoRecount);
}

void CHistoControl::RemoveAllTraces()
{
    m_overlays.clear();
    m_legends.clear();
    m_seconds.clear();
    m_traces.clear();
    SetActiveTrace(-1);
    Changed(kHistoRecount);
}

tstring CHistoControl::GetTraceName(int index)
{
    if (!IsTraceIndex(index)) return tstring();
    return tdgraph::StoredChannelName(m_traces[index]->GetChannelName());
}

tstring CHistoControl::GetTraceKeyText(int index)
{
    return IsTraceIndex(index) ? m_traces[index]->GetTitle() : tstring();
}

// The companions receive the colour channel when they are constructed, so a new channel means new
// companions. These have no range yet; the kHistoRecount flag makes UpdateLayout bind them before
// it counts. Setting the same name and qualifier again costs nothing.
void CHistoControl::SetColorChannelName(const CQualifiedName& name)
{
    if (SameNamePart(name, m_colorChannel) && name.GetQualifier() == m_colorChannel.GetQualifier()) return;
    m_colorChannel = name;
    m_legends.clear();
    for (size_t i = 0; i < m_seconds.size(); ++i)
        m_seconds[i] = std::make_unique<CHistoSecondTrace>(this, m_colorChannel, m_traces[i].get());
    Changed(kHistoRecount);
}

// Unlike the colour channel, the gate is handed to the traces at every count, so storing it and
// asking for a recount is enough.
void CHistoControl::SetGatingChannelName(const CQualifiedName& name)
{
    if (SameNamePart(name, m_gatingChannel) && name.GetQualifier() == m_gatingChannel.GetQualifier()) return;
    m_gatingChannel = name;
    Changed(kHistoRecount);
}

void CHistoControl::ClearGatingChannel()
{
    if (!m_gatingChannel.IsValid()) return;
    m_gatingChannel.Clear();
    // Counts made through the gate are stale: count again.
    Changed(kHistoRecount);
}

void CHistoControl::CycleStyle()
{
    const int style = m_settings.GetStyle();
    // Goes from bars to lines to text and back to bars; a style outside these three also leads to
    // bars.
    m_settings.SetStyle(style == kBar ? kLine : style == kLine ? kText : kBar);
}

int CHistoControl::OnCycleStyle(CVxlAction*)
{
    CycleStyle();
    return 1;
}

// Visibility affects how bands are painted, not how samples are counted, so a repaint is enough
// and no update flag is raised.
void CHistoControl::ShowAllColorBands()
{
    m_colorAxis.SetAllBandsVisible(true);
    Invalidate();
}

void CHistoControl::HideAllColorBands()
{
    m_colorAxis.SetAllBandsVisible(false);
    Invalidate();
}

// ---- ports ----

void CHistoControl::OnDataPortChanged(void* sender, CDataPort* port, int flags)
{
    CTiledGraphCtrl::OnDataPortChanged(sender, port, flags);
    if (IsTerminated() || !port || !(flags & kPortValueChanged)) return;
    DWORD bits = 0;
    // One port may serve several references, so the tests below are independent and their bits add
    // up.
    auto is = [port](CDataPortRef* reference) { return reference && reference->GetPort() == port; };
    if (is(GetMainPortRef())) bits |= kHistoRecount;
    // The zoom range has a say in the counts just while zoom is linked; otherwise moving it must
    // not trigger a recount.
    if (is(GetZoomPortRef()) && GetLinkZoom()) bits |= kHistoRecount;
    if (is(GetReferencePortRef()) || is(GetOverlayPortRef())) bits |= kHistoOverlays;
    if (bits) Changed(bits);
}

// The range whose samples are on show: the zoom range if zoom is linked and there is one, else the
// main range. The result can be null, so callers test it.
CRange* CHistoControl::GetWorkingRange()
{
    if (GetLinkZoom()) {
        if (CRange* zoom = GetZoomRange()) return zoom;
    }
    return GetMainRange();
}

// ---- update cycle ----

void CHistoControl::BindTraces()
{
    CRange* main = GetMainRange();
    for (auto& trace : m_traces) trace->SetRange(main, GetLinkZoom());
    for (auto& second : m_seconds) second->SetRange(main, GetLinkZoom());
    UpdateTabs();
}

// Builds one overlay trace for every pair of extra range and main trace, the reference range
// first. With 2 main traces, a reference range and 3 overlay ranges this makes 2 + 6 = 8 traces.
// This order is also the order of the bars that SeriesOf lays side by side.
void CHistoControl::RebuildOverlayTraces()
{
    m_overlays.clear();
    if (!ShowsOverlays()) return;
    if (CRange* reference = GetReferenceRange()) {
        for (auto& main : m_traces) {
            m_overlays.push_back(std::make_unique<CHistoRefTrace>(this, main.get()));
            m_overlays.back()->SetRange(reference, GetLinkZoom());
        }
    }
    if (CRangeList* overlays = GetOverlayRanges()) {
        for (CRange* range : *overlays) {
            if (!range) continue;
            for (auto& main : m_traces) {
                m_overlays.push_back(std::make_unique<CHistoOverlayTrace>(this, main.get()));
                m_overlays.back()->SetRange(range, GetLinkZoom());
            }
        }
    }
}

// Fits the colour axis and then the bin axis to the data. Mode 1 leaves an axis as it is; mode 0
// and the other modes differ in the flag passed to CalcValueRange. The result is the union of the
// trace ranges: 10 to 40 and 25 to 90 give 10 to 90.
void CHistoControl::UpdateBinRange()
{
    const std::pair<BYTE, BYTE> options = GetAutoScaleOptions();
    const bool overlaysCount = options.first != 0;
    const bool trustedOnly = options.second != 0;
    const int colorMode = m_settings.GetXSecondScaleMode(), binMode = m_settings.GetXScaleMode();
    if (m_settings.GetUseColors() && !m_seconds.empty() && colorMode != 1) {
        bool any = false;
        double min = 0, max = 0;
        for (auto& second : m_seconds) {
            double lo = 0, hi = 0;
            if (!second->CalcValueRange(&lo, &hi, colorMode == 0, trustedOnly, m_gatingChannel)) continue;
            min = any ? std::min(min, lo) : lo;
            max = any ? std::max(max, hi) : hi;
            any = true;
        }
        // With no data at all the colour axis keeps its last range. The bin axis below differs: it
        // is then set to 0 to 0.
        if (any) m_colorAxis.SetDataRange(static_cast<float>(min), static_cast<float>(max));
    }
    if (binMode == 1) return;
    // A trace without data has no range of its own: it does not pull the
    // axis towards 0.
    bool any = false;
    double min = 0, max = 0;
    auto widen = [&](CHistoTrace* trace) {
        double lo = 0, hi = 0;
        if (!trace->CalcValueRange(&lo, &hi, binMode == 0, trustedOnly, m_gatingChannel)) return;
        min = any ? std::min(min, lo) : lo;
        max = any ? std::max(max, hi) : hi;
        any = true;
    };
    for (auto& trace : m_traces) widen(trace.get());
    // Overlays widen the bin axis just when the auto-scale option asks for it; samples of theirs
    // that lie outside then do not move it.
    if (overlaysCount) {
        for (auto& trace : m_overlays) widen(trace.get());
    }
    m_binAxis.SetDataRange(static_cast<float>(min), static_cast<float>(max));
}

// Counts samples into bins for the main and overlay traces, and into colour bands as well when
// those can be used. Both axes must have their final bands by now, so UpdateLayout calls this
// after UpdateBinRange.
void CHistoControl::AccumulateAllBins()
{
    if (CanUseColorBands()) {
        for (auto& second : m_seconds) {
            second->AccumulateColorBins(m_binAxis, m_colorAxis, m_gatingChannel);
            // The companion counted the main trace's samples: so does the trace.
            CHistoTrace* main = second->GetMainTrace();
            main->AccumulateBins(m_binAxis, m_gatingChannel);
        }
    } else {
        for (auto& trace : m_traces) trace->AccumulateBins(m_binAxis, m_gatingChannel);
    }
    for (auto& trace : m_overlays) trace->AccumulateBins(m_binAxis, m_gatingChannel);
    m_countRuns += static_cast<int>(m_traces.size() + m_overlays.size());
    // Remembered so that UpdateLayout can tell when the axis has another number of bins than the
    // counts were made for.
    m_countedBands = m_binAxis.GetBandCount();
}

double CHistoControl::CalcNiceScale(int mode, double count, double percent, double time)
{
    return HistoNiceScale(mode, count, percent, time);
}

// Derives the automatic top of the value axis from the highest bin. Each trace reports its peak as
// count, percentage and time, CalcNiceScale turns the one for the current unit into a scale, and
// the largest scale wins. It reads finished counts, so it must follow AccumulateAllBins. Without
// traces the scale is 1, which keeps later divisions by it valid.
void CHistoControl::UpdateValueScale()
{
    if (m_traces.empty()) {
        m_settings.KeepAutoYScale(1.0);
        return;
    }
    double maximum = 0;
    auto consider = [&](CHistoTrace* trace) {
        double count = 0, percent = 0, time = 0;
        trace->CalcPeakValues(m_binAxis, &count, &percent, &time, m_settings.GetYExcludeUntrusted(), m_gatingChannel);
        maximum = std::max(maximum, CalcNiceScale(m_settings.GetYUnitMode(), count, percent, time));
    };
    for (auto& trace : m_traces) consider(trace.get());
    // Unless overlays may take part, a bar or line of theirs can be higher than the scale; the
    // painting code then cuts it off at the top of the plot.
    if (m_settings.GetYAllowOverrides()) {
        for (auto& trace : m_overlays) consider(trace.get());
    }
    m_settings.KeepAutoYScale(maximum);
}

// Tick positions are pixel distances up from the bottom of a plot. They are worked out once from
// the height of tile 0 and used for every tile, each subtracting them from its own bottom edge.
void CHistoControl::CalcValueTicks()
{
    const RECT tile = GetTileRect(0);
    m_valueTicks = CalcHistoValueTicks(tile.bottom - tile.top, m_settings.GetYScale());
}

HistoBinAxisShape CHistoControl::ShapeOf(const CEvenWidthBandAxis& axis)
{
    HistoBinAxisShape shape;
    shape.lowest = axis.GetBandsMin();
    shape.highest = axis.GetBandsMax();
    shape.regularBands = axis.GetRegularBandCount();
    shape.centred = axis.GetCentredBands();
    shape.belowBand = axis.GetLessMinBand();
    shape.aboveBand = axis.GetGreaterMaxBand();
    return shape;
}

int CHistoControl::GetAutoBinLabelStep()
{
    return GetAutoBinLabelStep(m_binAxis);
}

int CHistoControl::GetAutoBinLabelStep(const CEvenWidthBandAxis& axis)
{
    // Without a window there is no tile width to fit labels into, so a fixed step is returned.
    if (!GetWindow()) return 5;
    const RECT tile = GetTileRect(0);
    return AutoHistoBinLabelStep(ShapeOf(axis), tile.right - tile.left);
}

void CHistoControl::LayoutBins()
{
    // A step of zero or more is a choice made in the settings; a negative one asks for the step
    // that suits the tile width.
    const int chosen = m_settings.GetBinLabelStep();
    const int step = chosen >= 0 ? chosen : GetAutoBinLabelStep();
    m_binLabels = LayoutHistoBinLabels(GetBinAxisShape(), step);
}

// Turns pending flags into the least work that brings the control up to date. Flags are first
// translated into separate steps, then the steps run in the order of their dependencies: bin
// range, counts, text view, value scale, ticks, labels, legends.
void CHistoControl::UpdateLayout()
{
    // Read once, so the tests below still see flags that an earlier block has already cleared.
    const DWORD pending = GetUpdateFlags();
    bool recount = false, binRange = false, valueScale = false, ticks = false, labels = false, legends = false;
    if (pending & (kHistoRecount | kHistoOverlays)) {
        BindTraces();
        RebuildOverlayTraces();
        UpdateTiles();
        ClearUpdateFlags(kHistoRecount | kHistoOverlays);
        recount = binRange = ticks = labels = legends = true;
        valueScale = m_settings.GetYScaleMode();
    }
    // A new height moves the value ticks and a new width changes how many bin labels fit; either
    // one moves the legends, which are placed from the tile rectangle. Neither needs a recount.
    if (pending & kUpdateHeight) ticks = legends = true;
    if (pending & kUpdateWidth) legends = labels = true;
    if (pending & kHistoSettings) {
        binRange = labels = ticks = true;
        valueScale = valueScale || m_settings.GetYScaleMode();
        ClearUpdateFlags(kHistoSettings);
    }
    // The steps below measure tiles through GetTileRect, so the base class does its layout before
    // them.
    CTiledGraphCtrl::UpdateLayout();
    if (binRange) {
        UpdateBinRange();
        // Bins that moved or changed in number make the counts stale.
        if (m_binAxis.GetBandCount() != m_countedBands) recount = true;
    }
    if (recount) AccumulateAllBins();
    ShowTextView(recount || binRange);
    if (m_settings.GetStyle() == kText) return;
    if (valueScale) UpdateValueScale();
    if (ticks || valueScale) CalcValueTicks();
    if (labels) LayoutBins();
    // Legends can show sample counts for each band, so a recount rebuilds them even if nothing
    // moved.
    if (legends || recount) BuildColorLegends();
}

// Converts a bin count to the unit of the value axis. With 50 of 200 samples over 10 seconds, mode
// 0 gives 50, mode 1 gives 25 percent, and any other mode gives 2.5 seconds. No samples gives 0,
// which also avoids a division by zero.
double CHistoControl::ToDisplayValue(double count, int samples, double seconds) const
{
    if (samples <= 0) return 0;
    switch (m_settings.GetYUnitMode()) {
    case 0:
        return count;
    case 1:
        return count * 100 / samples;
    default:
        return count * seconds / samples;
    }
}

// Tells why the colour split may be impossible: 1 for no colour bands, 2 for a channel that is
// unset or not in the range, 3 for a channel without data there. Without a working range it
// returns 0, the same as for a usable channel. DrawColorChannelStatus turns 1 to 3 into messages.
int CHistoControl::GetColorChannelState()
{
    if (m_colorAxis.GetBandCount() <= 0) return 1;
    CRange* range = GetWorkingRange();
    if (!range) return 0;
    tstring name = tdgraph::StoredChannelName(m_colorChannel);
    CChannel* channel = m_colorChannel.IsValid() ? range->FindChannel(name) : nullptr;
    if (!channel) return 2;
    IDataArray* data = nullptr;
    // The array is fetched just to see whether it exists. If a pointer came back it is released
    // whatever the return code was.
    const bool has = channel->GetDataArray(range, &data) == 0 && data;
    if (data) data->Release();
    return has ? 0 : 3;
}

// The bin axis is shared, so it uses the decimals of the most precise channel, at most 10:
// channels with 2 and 12 give 10.
int CHistoControl::GetBinDecimals()
{
    int decimals = 0;
    for (auto& trace : m_traces) {
        CChannel* channel = trace->GetChannel();
        if (CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr)
            decimals = std::max(decimals, descriptor->GetDisplayDPS());
    }
    return std::clamp(decimals, 0, 10);
}

// Lists the visible series drawn for one main trace, that trace first and its overlays after it.
// Hidden ones are left out and take up no bar slot, so the first entry is an overlay when the main
// trace is hidden.
std::vector<CHistoTrace*> CHistoControl::SeriesOf(CHistoTrace* main)
{
    std::vector<CHistoTrace*> series;
    if (!main) return series;
    if (main->IsVisible()) series.push_back(main);
    for (auto& trace : m_overlays) {
        auto* overlay = static_cast<CHistoOverlayTrace*>(trace.get());
        if (overlay->GetMainTrace() == main && overlay->IsVisible()) series.push_back(overlay);
    }
    return series;
}

// ---- input ----

bool CHistoControl::OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY && OnTabNotify(reinterpret_cast<const NMHDR*>(lParam))) {
        result = 0;
        return true;
    }
    if (message == WM_CONTEXTMENU && OnLegendContextMenu(lParam)) {
        result = 0;
        return true;
    }
    // Bit 29 is set when Alt is held. The message also arrives without Alt when no window has the
    // keyboard focus, and such keys are not band shortcuts.
    if (message == WM_SYSKEYDOWN && (lParam & (1 << 29))) {
        const int band = BandIndexFromKey(static_cast<UINT>(wParam));
        if (band >= 0) {
            // The key is ours even when the colour axis has no such band.
            if (CColorBand* colorBand = m_colorAxis.GetBand(band)) {
                std::vector<bool> visible;
                // The axis takes the visibility of its bands as one list, so the current state is
                // copied and a single entry flipped.
                for (int i = 0; i < m_colorAxis.GetBandCount(); ++i) visible.push_back(m_colorAxis.GetBand(i)->GetVisible());
                visible[band] = !colorBand->GetVisible();
                m_colorAxis.SetBandVisibilities(visible);
                Invalidate();
            }
            result = 0;
            return true;
        }
    }
    return CTiledGraphCtrl::OnControlMessage(message, wParam, lParam, result);
}

RECT CHistoControl::GetColorLegendRect(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_legends.size())) return RECT{0, 0, 0, 0};
    return m_legends[index]->Rect();
}

bool CHistoControl::OnLegendContextMenu(LPARAM lParam)
{
    if (!GetWindow()) return false;
    POINT point = platform::PointFromLParam(lParam);
    // A menu opened from the keyboard reports -1, -1 instead of a position; the cursor position
    // stands in for it.
    if (point.x == -1 && point.y == -1) ::GetCursorPos(&point);
    ::ScreenToClient(GetWindow(), &point);
    const int legend = HitTestColorBand(point);
    if (legend < 0) return false;
    // Over a colour legend only the legend's own menu shows.
    if (m_legends[legend]->TrackContextMenu(GetWindow(), point.x, point.y)) Invalidate();
    return true;
}

// Returns the index of the legend under the point, not of a band within it, or -1. Text style and
// hidden legends give -1 even though rectangles from an earlier layout may still be in m_legends.
int CHistoControl::HitTestColorBand(POINT point)
{
    if (!m_settings.GetUseColors() || !GetShowColorLegend() || m_settings.GetStyle() == kText) return -1;
    for (size_t i = 0; i < m_legends.size(); ++i) {
        if (::PtInRect(&m_legends[i]->Rect(), point)) return static_cast<int>(i);
    }
    return -1;
}

bool CHistoControl::OnLButtonDown(POINT* position, UINT keys)
{
    const int legend = position ? HitTestColorBand(*position) : -1;
    if (legend >= 0) {
        SetFocus();
        // The click is used up even when it hits no band, so clicking the legend does not reach
        // the plot beneath it.
        if (m_legends[legend]->ToggleBandAt(position->x, position->y)) Invalidate();
        return true;
    }
    return CTiledGraphCtrl::OnLButtonDown(position, keys);
}

bool CHistoControl::OnSetCursor(POINT* position)
{
    if (position && HitTestColorBand(*position) >= 0) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return true;
    }
    return CTiledGraphCtrl::OnSetCursor(position);
}

void CHistoControl::BuildControlMenu(CVxlPopupMenu* menu)
{
    CTiledGraphCtrl::BuildControlMenu(menu);
    CActionList* actions = GetActions();
    if (!actions) return;
    // The order of this list is the order in the menu. Actions that are not registered are
    // skipped, and the separators fall after the style entry and after the colour legend entry.
    for (int id : {kCmdCycleHistoStyle, tdgraph::kCmdShowDataLegend, tdgraph::kCmdShowColorLegend, kCmdExportHistoData}) {
        CVxlAction* action = actions->FindAction(id);
        if (!action) continue;
        auto item = std::make_unique<CVxlMenuItem>(action);
        item->SetSeparatorAfter(id == kCmdCycleHistoStyle || id == tdgraph::kCmdShowColorLegend);
        menu->AddChild(std::move(item));
    }
}

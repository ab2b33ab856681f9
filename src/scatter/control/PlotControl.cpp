/*
 * Runs a scatter plot control: it holds the X, Z and gating data, one trace per Y channel and an
 * optional average trace, and keeps ticks and layout in step with them. Most changes just set
 * update flags or call Rebuild and then Invalidate; the work is done later in UpdateLayout. That
 * binds data to the main range and the comparison ranges, derives the scales, recalculates the
 * traces and lays out the ticks, in that order. Initialise must run before the data members are
 * used, and Terminate releases them again.
 */
#include "display/colors/ChannelColor.h"
#include "scatter/control/PlotControl.h"

#include <algorithm>
#include <cfloat>

#include "core/TextConversion.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/markers/Range.h"
#include "data/markers/RangeList.h"
#include "display/bands/ManagedBandAxis.h"
#include "display/colors/ColorScheme.h"
#include "display/controls/ControlFactory.h"
#include "interfaces/notify/SubjectTypes.h"
#include "scatter/traces/PlotMainTrace.h"
#include "ui/window/BackBuffer.h"

using namespace scatter;
using namespace tdgraph;

namespace {

constexpr UINT kTypeDisplayName = 11052;
constexpr UINT kDefaultNameFormat = 11026;
constexpr char kFloatType[] = "Vexlo.Float";
// Answers of CanDropChannel.
constexpr int kDropShown = 5;
constexpr int kDropAccepted = 2;
// The colour band axis.
constexpr int kBandModeCount = 1;
constexpr int kDefaultBands = 10;
constexpr int kMostBands = 50;

tstring ChannelName(CChannel* channel)
{
    tstring name;
    channel->GetId().GetName(name);
    return name;
}

} // namespace

namespace scatter {

void RegisterScatterPlot()
{
    RegisterControlType(ControlFactoryGroup::Worksheet, kScatterTypeName, [](IControlContainer* container) -> IControl* {
        auto* control = new CPlotControl();
        // The reference is taken before the control is handed over, so the caller receives it
        // already counted.
        control->AddRef();
        control->SetWorksheet(container);
        return control;
    });
}

void UnregisterScatterPlot()
{
    UnregisterControlType(ControlFactoryGroup::Worksheet, kScatterTypeName);
}

} // namespace scatter

CPlotControl::CPlotControl() : CTiledGraphCtrl(true)
{
    m_cursorPort = AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Cursor", kMarkerPort));
    // Points are written straight into the plot layer's pixels.
    m_plotLayer = new CBackBuffer(CBackBuffer::Kind::Pixels32);
    AddBackBuffer(m_plotLayer);
    m_cursorLayer = new CBackBuffer();
    AddBackBuffer(m_cursorLayer);
    SetGraphFlag(kLinkZoom, true);
}

CPlotControl::~CPlotControl()
{
    // m_horzTicks is set by Initialise, so it tells here whether there is anything to terminate. A
    // control that was created but never initialised skips this.
    if (!m_terminated && m_horzTicks) Terminate();
    if (m_notifier) ReleaseNotifier(m_notifier);
}

int CPlotControl::GetTypeId()
{
    return kPlotControlSubjectType;
}

INotifier* CPlotControl::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

// The base class comes first, as its action list is used below. Until this has run, m_horzTicks is
// null, which UpdateLayout and the margin methods test for.
void CPlotControl::Initialise()
{
    CTiledGraphCtrl::Initialise();
    m_horzTicks = std::make_unique<CPlotHorzTicks>(this);
    m_vertTicks = std::make_unique<CPlotVertTicks>(this);
    m_cursor = std::make_unique<CPlotCursor>(this);
    m_gating = std::make_unique<CPlotData>(this);
    m_x = std::make_unique<CPlotAxis>(this);
    m_z = std::make_unique<CPlotAxis>(this);
    m_bandAxis = std::make_unique<CEvenWidthBandAxis>();
    m_bandAxis->SetBandMode(kBandModeCount);
    m_bandAxis->SetBandCount(kDefaultBands);
    m_bandAxis->SetMaxBandCount(kMostBands);
    CActionList* actions = GetActions();
    struct Row {
        int id;
        int key;
        int (CPlotControl::*handler)(CVxlAction*);
    };
    for (const Row& row : {Row{kCmdCycleStyle, 's', &CPlotControl::OnCycleStyle},
                           Row{kCmdCycleCursorStyle, 'y', &CPlotControl::OnCycleCursorStyle}}) {
        // An action that is already in the list is left as it is, so it does not get a second
        // entry or handler.
        if (actions->FindAction(row.id)) continue;
        CVxlAction* action = actions->AddAction(row.id, -1, 0);
        action->SetKey(row.key);
        action->SetModifiers(0);
        action->OnExecute.SetOwned(MakeActionEvent(this, row.handler));
    }
}

// Runs once, whether called directly or from the destructor. Listeners are told first, while the
// control's data still exists. Ports are disconnected before the data goes, and the traces are
// released before the axes and ticks. The base class comes last.
void CPlotControl::Terminate()
{
    if (m_terminated) return;
    m_terminated = true;
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    DisconnectDataPorts();
    m_average.reset();
    m_traces.clear();
    m_comparedGating.clear();
    m_comparedX.clear();
    m_comparedZ.clear();
    m_gating.reset();
    m_x.reset();
    m_z.reset();
    m_cursor.reset();
    m_bandAxis.reset();
    m_horzTicks.reset();
    m_vertTicks.reset();
    CTiledGraphCtrl::Terminate();
}

tstring CPlotControl::GetTypeDisplayName()
{
    return LoadResourceString(kTypeDisplayName);
}

tstring CPlotControl::GetDefaultNameFormat()
{
    return LoadResourceString(kDefaultNameFormat);
}

void CPlotControl::OnOverlaysChanged()
{
    CTiledGraphCtrl::OnOverlaysChanged();
    AddUpdateFlags(kUpdateReferenceData);
    Invalidate();
}

void CPlotControl::OnAutoScaleOptionsChanged()
{
    Rebuild();
    Invalidate();
}

// Accepts float channels only. A null channel or one without a descriptor is refused, so
// DropChannel can pass its argument on unchecked.
bool CPlotControl::AcceptsChannel(CChannel* channel) const
{
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    return descriptor && descriptor->GetDataTypeName() == kFloatType;
}

int CPlotControl::CanDropChannel(CChannel* channel)
{
    if (!channel) return 0;
    // Tested before the type, so a channel that already has a trace is reported as shown and not
    // as a new drop.
    if (HasTraceForChannel(ChannelName(channel))) return kDropShown;
    return AcceptsChannel(channel) ? kDropAccepted : 0;
}

void CPlotControl::DropChannel(CChannel* channel)
{
    if (AcceptsChannel(channel)) AddTraceForChannel(ChannelName(channel));
}

// Takes the channel's trace out of the plot; null does nothing.
void CPlotControl::SetChannel(CChannel* channel)
{
    if (channel) RemoveTraceForChannel(ChannelName(channel));
}

// Turns a changed port value into update flags. One port may serve several roles, so each role is
// tested on its own and the bits add up. A move of the cursor port redraws the cursor and sets no
// flag, which spares a full rebind of the data.
void CPlotControl::OnDataPortChanged(void* sender, CDataPort* port, int flags)
{
    CTiledGraphCtrl::OnDataPortChanged(sender, port, flags);
    if (!port) return;
    if ((flags & kPortDestroyed) && m_cursorPort->GetPort() == port) m_cursorPort->Disconnect(this);
    if (!(flags & kPortValueChanged)) return;
    DWORD bits = 0;
    if (port == GetMainPortRef()->GetPort()) bits |= kUpdateMainData;
    // The zoom port matters only while zoom is linked; otherwise its changes must not cause a
    // rebuild.
    if (port == GetZoomPortRef()->GetPort() && GetLinkZoom()) bits |= kUpdateMainData;
    if (port == GetReferencePortRef()->GetPort() || port == GetOverlayPortRef()->GetPort()) bits |= kUpdateReferenceData;
    if (port == m_cursorPort->GetPort()) RedrawCursor(false);
    if (!bits) return;
    AddUpdateFlags(bits);
    Invalidate();
}

COLORREF CPlotControl::GetChannelColor(int index, int output)
{
    COLORREF color;
    if (GetChannelSchemeColor(GetSession(), index, output, &color)) return color;
    return GetKindColor(kCptDataForeground, output);
}

COLORREF CPlotControl::GetKindColor(int kind, int output) const
{
    CColorSchemeEntryRef* entry = GetColorRef(kind);
    return entry ? entry->GetColor(output) : RGB(0, 0, 0);
}

// ---- settings ----

void CPlotControl::SetChannelOf(CPlotData* data, const tstring& name)
{
    // Besides the names themselves, their emptiness must agree, so going from no channel to a
    // channel, or back, always counts as a change.
    if (IsSameChannelName(name, data->GetChannelName()) && name.empty() == data->GetChannelName().empty()) return;
    data->SetChannelName(name);
    Rebuild();
    Invalidate();
}

void CPlotControl::SetGatingChannel(const tstring& name)
{
    SetChannelOf(m_gating.get(), name);
}

void CPlotControl::ClearGatingChannel()
{
    m_gating->SetChannelName(tstring());
    Rebuild();
    Invalidate();
}

void CPlotControl::SetXChannel(const tstring& name)
{
    SetChannelOf(m_x.get(), name);
}

void CPlotControl::SetZChannel(const tstring& name)
{
    SetChannelOf(m_z.get(), name);
}

// Maps the effect of a setting to the least work it needs. Rescale also flags the main data,
// because the scales are derived while data is bound in UpdateLayout. Redraw sets no flag and
// relies on the final Invalidate.
void CPlotControl::OnSettingChanged(CPlotSettings::Effect effect)
{
    switch (effect) {
    case CPlotSettings::Effect::Rebuild:
        Rebuild();
        break;
    case CPlotSettings::Effect::Rescale:
        AddUpdateFlags(kUpdateScales | kUpdateMainData);
        break;
    case CPlotSettings::Effect::Relayout:
        AddUpdateFlags(kUpdateWidth);
        break;
    case CPlotSettings::Effect::Redraw:
        break;
    }
    Invalidate();
}

void CPlotControl::SetCursorStyle(int style)
{
    if (m_cursor) m_cursor->SetStyle(style);
}

void CPlotControl::SetRegression(int type, int parameter)
{
    if (!m_settings.SetRegression(type, parameter)) return;
    // The values are read back so that the traces get what the settings now hold, the same source
    // CreateMainTrace uses.
    m_settings.GetRegression(type, parameter);
    // Traces made by a pending rebuild take the stored regression; the
    // others are told now. The average trace is remade with it.
    for (const auto& trace : m_traces) trace->SetRegression(type, parameter);
    if (m_average) m_average->SetRegression(type, parameter);
    Invalidate();
}

// The new mode must be set before UpdateAverageTrace, which reads it and would otherwise drop the
// trace instead of creating it. An average trace that exists when the mode is left is kept here;
// UpdateAverageTrace releases it when next called in another mode.
void CPlotControl::SetPlotTileMode(int mode)
{
    if (mode == GetTileMode()) return;
    SetTileMode(mode);
    AddUpdateFlags(kUpdateWidth | kUpdateHeight);
    if (mode == kTileAverage && !m_average) UpdateAverageTrace();
    UpdateTraceActions();
    Invalidate();
}

// Steps from overlapped to average to tiled and back to overlapped.
void CPlotControl::CycleLayout()
{
    const int mode = GetTileMode();
    SetPlotTileMode(mode == kTileOverlapped ? kTileAverage : mode == kTileAverage ? kTileTiled : kTileOverlapped);
}

int CPlotControl::OnCycleStyle(CVxlAction*)
{
    m_settings.CycleLinePointMode();
    return 1;
}

int CPlotControl::OnCycleCursorStyle(CVxlAction*)
{
    if (m_cursor) m_cursor->CycleStyle();
    return 1;
}

// ---- channels and traces ----

int CPlotControl::FindTrace(const tstring& name) const
{
    // An empty name finds no trace, even if a trace has an empty channel name.
    if (name.empty()) return -1;
    for (size_t i = 0; i < m_traces.size(); ++i) {
        if (IsSameChannelName(m_traces[i]->GetYChannelName(), name)) return static_cast<int>(i);
    }
    return -1;
}

// The stored regression is applied at once, so a new trace matches those already shown. The caller
// takes ownership of the returned pointer.
CPlotMainTrace* CPlotControl::CreateMainTrace(const tstring& name)
{
    auto* trace = new CPlotMainTrace(this, name);
    int type = 0, parameter = 0;
    m_settings.GetRegression(type, parameter);
    trace->CreateRegression(type, parameter);
    return trace;
}

CPlotAvMainTrace* CPlotControl::CreateAverageTrace()
{
    auto* trace = new CPlotAvMainTrace(this);
    int type = 0, parameter = 0;
    m_settings.GetRegression(type, parameter);
    trace->CreateRegression(type, parameter);
    return trace;
}

void CPlotControl::AddTraceForChannel(const tstring& name)
{
    if (HasTraceForChannel(name)) return;
    m_traces.emplace_back(CreateMainTrace(name));
    Rebuild();
    // The new trace is the last in the list, so the count less one is its index.
    SetActiveTrace(GetTraceCount() - 1);
    Invalidate();
}

void CPlotControl::RemoveTraceForChannel(const tstring& name)
{
    const int index = FindTrace(name);
    if (index < 0) return;
    m_traces.erase(m_traces.begin() + index);
    Rebuild();
    // Erasing shifts the later traces down, so the old active index could mean another trace. The
    // first one becomes active, or -1 if none is left.
    SetActiveTrace(m_traces.empty() ? -1 : 0);
    Invalidate();
}

void CPlotControl::RemoveAllTraces()
{
    m_traces.clear();
    Rebuild();
    SetActiveTrace(-1);
    Invalidate();
}

// Replaces the traces but keeps the active one by name, since its index may change: if "B" was
// active at index 1 and the new list is "B", "C", index 0 becomes active. Without a match the
// first trace is taken, or -1 for an empty list.
void CPlotControl::SetTraces(const std::vector<PlotTraceEntry>& entries)
{
    const CPlotMainTrace* active = GetActiveTraceObject();
    // The name is copied before the list is cleared, because clearing destroys the trace that
    // active points to.
    const tstring activeName = active ? active->GetYChannelName() : tstring();
    m_traces.clear();
    for (const PlotTraceEntry& entry : entries) {
        CPlotMainTrace* trace = CreateMainTrace(entry.channel);
        trace->SetVisible(entry.visible);
        trace->SetYDelay(entry.delay);
        m_traces.emplace_back(trace);
    }
    Invalidate();
    Rebuild();
    const int index = FindTrace(activeName);
    SetActiveTrace(index >= 0 ? index : m_traces.empty() ? -1 : 0);
}

CPlotMainTrace* CPlotControl::GetActiveTraceObject() const
{
    const int index = GetActiveTrace();
    // The active index is held apart from m_traces and can lag behind it while traces are being
    // replaced, so it is checked against the current size.
    return index >= 0 && index < static_cast<int>(m_traces.size()) ? m_traces[index].get() : nullptr;
}

// Gives the trace whose data a tile stands for. Overlapped plots share one tile, so the active
// trace speaks for it; in average mode the tile number is ignored. The result can be null in every
// mode.
CPlotMainTrace* CPlotControl::GetTileTrace(int tile) const
{
    switch (const_cast<CPlotControl*>(this)->GetTileMode()) {
    case kTileOverlapped:
        return GetActiveTraceObject();
    case kTileTiled:
        return tile >= 0 && tile < static_cast<int>(m_traces.size()) ? m_traces[tile].get() : nullptr;
    default:
        return m_average.get();
    }
}

CChannel* CPlotControl::GetTraceChannel(int index)
{
    if (index < 0 || index >= GetTraceCount()) return nullptr;
    return m_traces[index]->GetYData()->GetChannel();
}

tstring CPlotControl::GetTraceName(int index)
{
    if (index < 0 || index >= GetTraceCount()) return tstring();
    return m_traces[index]->GetYChannelName();
}

tstring CPlotControl::GetTraceKeyText(int index)
{
    if (index < 0 || index >= GetTraceCount()) return tstring();
    CChannel* channel = GetTraceChannel(index);
    return channel ? channel->GetTitle(true) : m_traces[index]->GetYChannelName();
}

tstring CPlotControl::GetTraceMenuTitle(int index)
{
    if (index < 0 || index >= GetTraceCount()) return tstring();
    return L"@" + m_traces[index]->GetYChannelName();
}

COLORREF CPlotControl::GetTraceColor(int index, bool print)
{
    if (index < 0 || index >= GetTraceCount()) return 0;
    return m_traces[index]->GetColor(print ? 1 : 0);
}

bool CPlotControl::IsTraceVisible(int index)
{
    // An index outside the list counts as visible, whereas the other trace getters return an empty
    // value for it.
    return index < 0 || index >= GetTraceCount() || m_traces[index]->IsVisible();
}

void CPlotControl::SetTraceVisible(int index, bool visible)
{
    if (index < 0 || index >= GetTraceCount()) return;
    m_traces[index]->SetVisible(visible);
    // A repaint is enough: no data is rebound, and UpdateYRange does not look at visibility, so
    // hiding a trace leaves the vertical scale alone.
    Invalidate();
}

// Joins the key texts in trace order, giving for example "Average(A, B)", or "Average()" when
// there are no traces.
tstring CPlotControl::GetAverageKeyText()
{
    tstring text = L"Average(";
    for (size_t i = 0; i < m_traces.size(); ++i) {
        if (i) text += L", ";
        text += GetTraceKeyText(static_cast<int>(i));
    }
    text += L")";
    return text;
}

int CPlotControl::GetLeftMargin()
{
    // The base margin stands in while there are no ticks, before Initialise or after Terminate.
    return m_vertTicks ? m_vertTicks->GetWidth() : CTiledGraphCtrl::GetLeftMargin();
}

int CPlotControl::GetBottomMargin()
{
    return m_horzTicks ? m_horzTicks->GetHeight() : CTiledGraphCtrl::GetBottomMargin();
}

// ---- update cycle ----

std::vector<CRange*> CPlotControl::ComparisonRanges()
{
    // Collects the reference range first and then the overlays, leaving out null entries. The list
    // is empty while overlays are switched off, which also empties the compared data at the next
    // binding.
    std::vector<CRange*> ranges;
    if (!ShowsOverlays()) return ranges;
    if (CRange* reference = GetReferenceRange()) ranges.push_back(reference);
    if (CRangeList* overlays = GetOverlayRanges()) {
        for (CRange* range : *overlays) {
            if (range) ranges.push_back(range);
        }
    }
    return ranges;
}

template <class Data>
Data* CPlotControl::FindCompared(const std::vector<Compared<Data>>& list, CRange* range)
{
    // Entries are matched by range pointer, and the first match wins if a range was added twice.
    for (const auto& entry : list) {
        if (entry.range == range) return entry.data.get();
    }
    return nullptr;
}

CPlotData* CPlotControl::FindGatingData(CRange* range) const
{
    return FindCompared(m_comparedGating, range);
}

CPlotAxis* CPlotControl::FindXData(CRange* range) const
{
    return FindCompared(m_comparedX, range);
}

CPlotAxis* CPlotControl::FindZData(CRange* range) const
{
    return FindCompared(m_comparedZ, range);
}

void CPlotControl::BindGatingData()
{
    m_gating->SetRange(GetMainRange());
    // The compared data is made anew at each binding, so pointers got from FindGatingData do not
    // outlast the next update.
    m_comparedGating.clear();
    for (CRange* range : ComparisonRanges()) {
        auto data = std::make_unique<CPlotData>(this, m_gating->GetChannelName());
        data->SetRange(range);
        m_comparedGating.push_back({range, std::move(data)});
    }
}

// Binds an axis to the main range and to each comparison range, and returns the scale that covers
// them. A main scale of 0 to 10 with a compared one of -5 to 8 gives -5 to 10. The return value
// tells whether any scale was contributed. With scaleWithoutData, ranges without data count as
// well.
bool CPlotControl::BindAxis(CPlotAxis* axis, std::vector<Compared<CPlotAxis>>& compared, CPlotSettings::Axis scale,
                            bool scaleWithoutData, float& minimum, float& maximum)
{
    const int mode = m_settings.GetScaleMode(scale);
    const float low = m_settings.GetScaleMin(scale), high = m_settings.GetScaleMax(scale);
    axis->SetRange(GetMainRange());
    // The scale has to be updated for the new range before GetScale reads it below.
    axis->UpdateScale(mode, low, high);
    bool hasData = axis->GetDataArray() != nullptr;
    if (hasData || scaleWithoutData) axis->GetScale(minimum, maximum);
    compared.clear();
    for (CRange* range : ComparisonRanges()) {
        auto data = std::make_unique<CPlotAxis>(this, axis->GetChannelName());
        data->SetRange(range);
        if (data->GetDataArray() || scaleWithoutData) {
            data->UpdateScale(mode, low, high);
            float from = 0, to = 0;
            data->GetScale(from, to);
            // Without main data the first comparison range replaces the caller's starting zeros.
            // Merging instead would stretch a scale of 20 to 30 into 0 to 30.
            if (!hasData && !scaleWithoutData) {
                minimum = from;
                maximum = to;
            } else {
                minimum = std::min(minimum, from);
                maximum = std::max(maximum, to);
            }
            hasData = true;
        }
        // Stored even when it has no data, so that a lookup by range still finds an entry.
        compared.push_back({range, std::move(data)});
    }
    return hasData;
}

void CPlotControl::BindXData()
{
    float minimum = 0, maximum = 0;
    const bool hasData = BindAxis(m_x.get(), m_comparedX, CPlotSettings::Axis::X, false, minimum, maximum);
    // Without data in any range the axis is hidden and keeps its earlier range.
    m_horzTicks->SetVisible(hasData);
    if (hasData) m_horzTicks->SetRange(minimum, maximum);
}

void CPlotControl::BindZData()
{
    float minimum = 0, maximum = 0;
    // Passing true makes the scale count even without Z data, so the band axis receives a range at
    // every binding.
    BindAxis(m_z.get(), m_comparedZ, CPlotSettings::Axis::Z, true, minimum, maximum);
    m_bandAxis->SetDataRange(minimum, maximum);
}

void CPlotControl::UpdateYRange()
{
    // The inverted limits let the first trace with data set both ends. They must not reach the
    // ticks, hence the check of any below.
    float minimum = FLT_MAX, maximum = -FLT_MAX;
    bool any = false;
    for (const auto& trace : m_traces) {
        // Called for every trace, also one without data; such a trace is left out of the common
        // range just after.
        trace->UpdateYRange();
        if (!trace->GetYData()->GetDataArray()) continue;
        float low = 0, high = 0;
        trace->GetYRange(low, high);
        minimum = std::min(minimum, low);
        maximum = std::max(maximum, high);
        any = true;
    }
    m_vertTicks->SetVisible(any);
    if (any) m_vertTicks->SetRange(minimum, maximum);
}

void CPlotControl::RecalculateTraces()
{
    for (const auto& trace : m_traces) trace->Recalculate();
}

// Outside average mode the trace is released and nothing is computed. In average mode it is
// created on demand, and its range is updated before it is recalculated.
void CPlotControl::UpdateAverageTrace()
{
    if (GetTileMode() != kTileAverage) {
        m_average.reset();
        return;
    }
    if (!m_average) m_average.reset(CreateAverageTrace());
    m_average->UpdateYRange();
    m_average->Recalculate();
}

// Does the pending work in a fixed order. Data is bound first because the trace ranges and results
// build on it, and the average follows the traces. The base layout comes before the tick layout,
// which needs the final tile rectangles. The data flags are cleared once their work is done.
void CPlotControl::UpdateLayout()
{
    if (!m_horzTicks) {
        CTiledGraphCtrl::UpdateLayout();
        return;
    }
    // Taken as a copy up front, so the width and height bits can still be tested after flags have
    // been cleared.
    const DWORD pending = GetUpdateFlags();
    const bool rebuild = (pending & (kUpdateMainData | kUpdateReferenceData)) != 0;
    if (rebuild) {
        BindGatingData();
        BindXData();
        BindZData();
        UpdateYRange();
        RecalculateTraces();
        UpdateAverageTrace();
        ClearUpdateFlags(kUpdateMainData | kUpdateReferenceData);
    }
    // A rebuild can change the range of both axes, so both need new ticks even if the size stayed
    // the same.
    bool horizontal = rebuild || (pending & kUpdateWidth);
    bool vertical = rebuild || (pending & kUpdateHeight);
    if (pending & kUpdateScales) {
        ClearUpdateFlags(kUpdateScales);
        horizontal = vertical = true;
    }
    CTiledGraphCtrl::UpdateLayout();
    if (rebuild) CalcCaptionLayout();
    if (horizontal) LayoutHorzTicks();
    if (vertical) LayoutVertTicks();
}

// Tile rectangles mean nothing without a window, so nothing is done then. UpdateTiles must run
// before the rectangles are handed out. In tiled mode trace i gets tile i; in the other modes all
// traces share tile 0.
void CPlotControl::CalcCaptionLayout()
{
    if (!GetWindow()) return;
    CTiledGraphCtrl::CalcCaptionLayout();
    UpdateTiles();
    for (size_t i = 0; i < m_traces.size(); ++i)
        m_traces[i]->SetRect(GetTileRect(GetTileMode() == kTileTiled ? static_cast<int>(i) : 0));
    if (m_average) m_average->SetRect(GetTileRect(0));
}

void CPlotControl::LayoutHorzTicks()
{
    const RECT r = GetTileRect(0);
    // One pixel is left free at either end, so a tile 302 pixels wide gives a length of 300. Tile
    // 0 sets the length for the whole axis.
    m_horzTicks->SetLength(r.right - r.left - 2);
    m_horzTicks->Compute();
}

void CPlotControl::LayoutVertTicks()
{
    const RECT r = GetTileRect(0);
    m_vertTicks->SetLength(r.bottom - r.top - 2);
    // Compute follows SetLength because the number of steps depends on the length.
    m_vertTicks->Compute();
}

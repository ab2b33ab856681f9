/*
 * Holds the state of an FFT plot and decides what to recompute when it changes. Setters and port
 * changes raise update flags through Changed, and UpdateLayout turns these into work in a fixed
 * order: ranges and overlays, layout, transforms, automatic limits, then ticks. m_overlays is
 * derived from m_traces and points into it, so it has to be emptied before a trace goes away. Long
 * computations share one progress screen, and settings are stored through one table used for both
 * saving and loading.
 */
#include "histogram/fft/FFTControl.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/AppContext.h"
#include "core/CachedTexts.h"
#include "core/chunks/ChunkNameTable.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/markers/RangeList.h"
#include "histogram/PlotTraceHelpers.h"
#include "display/colors/ColorScheme.h"
#include "display/controls/ControlFactory.h"
#include "display/ports/DataPort.h"
#include "histogram/fft/FFTProgressScreen.h"
#include "histogram/pages/FFTChannelsPP.h"
#include "histogram/pages/FFTDisplayPP.h"
#include "ui/dialogs/VxlPagedDialog.h"
#include "ui/actions/ActionList.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"
#include "tdgraph/traces/XYTrace.h"
#include "ui/window/BackBuffer.h"

namespace {

// The resource text needs one string placeholder, which GetTraceKeyText fills with the channel's
// unit.
constexpr int kIdsKeyUnit = 12952;
// The resource text takes three arguments in this order: control name, stored count, count used
// instead.
constexpr int kIdsPointCountReplaced = 12958;
constexpr int kDefaultPointCount = 1024;
constexpr float kDefaultSmoothFactor = 0.01f;
constexpr int kFFTVersion = 1;
constexpr int kIdsPropertiesTitle = 6190;
constexpr int kFFTHelpId = 37;

// Closes a progress screen (which deletes it) and gives the focus back.
void CloseProgress(FFTProgressScreen* screen)
{
    screen->Close();
}

} // namespace

CFFTControl::CFFTControl()
    : CChannelPlotCtrl(false, kFFTControlSubjectType), m_backBuffer(new CBackBuffer())
{
    AddBackBuffer(m_backBuffer);
    SetLinkZoom(true);
}

CFFTControl::~CFFTControl()
{
    if (!IsTerminated()) ClearTraces();
}

tstring CFFTControl::GetTypeDisplayName()
{
    return ComponentDisplayName(ComponentFFT);
}

tstring CFFTControl::GetDefaultNameFormat()
{
    return ComponentNameFormat(ComponentFFT);
}

void CFFTControl::OnOverlaysChanged()
{
    Changed(kFFTOverlays | kFFTRescale);
}

// ---- channels and traces ----

int CFFTControl::FindTrace(const tstring& name)
{
    // Only the GetNameA part of the qualified names is compared, and the first match wins. An
    // invalid name gives -1, the same as one not found.
    const CQualifiedName wanted(name.c_str());
    if (!wanted.IsValid()) return -1;
    for (size_t i = 0; i < m_traces.size(); ++i) {
        const CQualifiedName shown(m_traces[i]->GetChannelName().c_str());
        if (IsSameName(shown.GetNameA(), wanted.GetNameA())) return static_cast<int>(i);
    }
    return -1;
}

bool CFFTControl::AddChannel(const tstring& name)
{
    // A channel that is already shown counts as success, but does not become active and causes no
    // recompute.
    if (HasChannel(name)) return true;
    if (!CQualifiedName(name.c_str()).IsValid()) return false;
    m_traces.push_back(std::make_unique<CFFTTrace>(this, name));
    SetActiveTrace(GetTraceCount() - 1);
    Changed(kFFTRecompute);
    return true;
}

bool CFFTControl::RemoveChannel(const tstring& name)
{
    const int index = FindTrace(name);
    if (index < 0) return false;
    // Overlays of the trace point at it: they go first.
    m_overlays.clear();
    m_traces.erase(m_traces.begin() + index);
    // The first trace becomes active whichever one was removed, since indices behind the erased
    // entry have shifted; -1 stands for no trace.
    SetActiveTrace(m_traces.empty() ? -1 : 0);
    Changed(kFFTRecompute);
    return true;
}

void CFFTControl::SetTraces(TraceList traces)
{
    // The active trace is remembered by name, because its index may differ in the new list. If the
    // name is gone, the first trace takes over.
    tstring active;
    const bool remembered = IsTraceIndex(GetActiveTrace());
    if (remembered) active = m_traces[GetActiveTrace()]->GetChannelName();
    // Must come before the assignment below, which destroys the traces the overlays point at.
    m_overlays.clear();
    m_traces = std::move(traces);
    int index = remembered ? FindTrace(active) : -1;
    if (index < 0) index = m_traces.empty() ? -1 : 0;
    SetActiveTrace(index);
    Changed(kFFTRecompute);
}

tstring CFFTControl::GetTraceName(int index)
{
    return IsTraceIndex(index) ? m_traces[index]->GetChannelName() : tstring();
}

tstring CFFTControl::GetTraceKeyText(int index)
{
    if (!IsTraceIndex(index)) return tstring();
    // A trace can outlive its channel or name one that is not available; the key then shows the
    // stored name without a unit.
    CChannel* channel = m_traces[index]->GetChannel();
    if (!channel) return m_traces[index]->GetChannelName();
    tstring unit;
    unit.Format(LoadResourceString(kIdsKeyUnit).c_str(), channel->GetUnitDisplay().c_str());
    return channel->GetTitle(false) + L" " + unit;
}

// ---- settings ----

void CFFTControl::SetLogScale(CFFTAxis& axis, bool log)
{
    if (axis.IsLog() == log) return;
    axis.SetLog(log);
    // A log axis cannot start at zero, so 0 becomes 0.1. Going back to linear resets any other
    // minimum to 0, a chosen 5 included. Code that sets both must therefore set the log mode first
    // and the minimum after it.
    if (log && axis.GetMin() == 0) axis.SetMin(0.1f);
    if (!log && axis.GetMin() != 0) axis.SetMin(0.0f);
    Changed(kFFTRescale);
}

void CFFTControl::SetRescaling(bool& flag, bool on)
{
    if (flag == on) return;
    flag = on;
    Changed(kFFTRescale);
}

void CFFTControl::SetLimit(CFFTAxis& axis, bool max, float value)
{
    // With automatic scaling on for this axis, the value set here is replaced at the next
    // UpdateLayout, as the rescale flag makes it compute the limits again.
    if ((max ? axis.GetMax() : axis.GetMin()) == value) return;
    if (max)
        axis.SetMax(value);
    else
        axis.SetMin(value);
    Changed(kFFTRescale);
}

void CFFTControl::SetSpectrumSetting(int& setting, int value)
{
    if (setting == value) return;
    setting = value;
    Changed(kFFTRecompute);
}

void CFFTControl::SetSmoothFactor(float factor)
{
    // The sign is dropped and the size capped: -0.05 is stored as 0.05 and 0.5 as 0.1. Comparing
    // after this step avoids a recompute when a different input ends in the same stored factor.
    const float stored = std::min(0.1f, std::fabs(factor));
    if (stored == m_smoothFactor) return;
    m_smoothFactor = stored;
    Changed(kFFTRecompute);
}

// ---- ports ----

void CFFTControl::OnDataPortChanged(void* sender, CDataPort* port, int flags)
{
    CTiledGraphCtrl::OnDataPortChanged(sender, port, flags);
    if (IsTerminated() || !port || !(flags & kPortValueChanged)) return;
    // One port can serve several roles, so the bits are collected and reported in a single change.
    // The zoom port counts only while the zoom is linked, as the traces ignore it otherwise.
    DWORD bits = 0;
    auto is = [port](CDataPortRef* reference) { return reference && reference->GetPort() == port; };
    if (is(GetMainPortRef())) bits |= kFFTRecompute;
    if (is(GetZoomPortRef()) && GetLinkZoom()) bits |= kFFTRecompute;
    if (is(GetReferencePortRef()) || is(GetOverlayPortRef())) bits |= kFFTOverlays;
    if (bits) Changed(bits);
}

// ---- computation ----

void CFFTControl::UpdateTraceRanges()
{
    for (auto& trace : m_traces) trace->SetRange(GetMainRange(), GetLinkZoom());
}

void CFFTControl::RebuildOverlayTraces()
{
    // Builds one overlay per range and main trace, those of the reference range first: 2 traces
    // with a reference and 3 overlay ranges give 2 + 6 = 8. Painting walks the list backwards, so
    // the reference ones end up above the others.
    m_overlays.clear();
    if (!ShowsOverlays()) return;
    if (CRange* reference = GetReferenceRange()) {
        for (auto& main : m_traces) {
            m_overlays.push_back(std::make_unique<CFFTReferenceTrace>(this, main.get()));
            m_overlays.back()->SetRange(reference, GetLinkZoom());
        }
    }
    if (CRangeList* overlays = GetOverlayRanges()) {
        for (CRange* range : *overlays) {
            if (!range) continue;
            for (auto& main : m_traces) {
                m_overlays.push_back(std::make_unique<CFFTOverlayTrace>(this, main.get()));
                m_overlays.back()->SetRange(range, GetLinkZoom());
            }
        }
    }
}

std::unique_ptr<FFTProgressScreen, void (*)(FFTProgressScreen*)> CFFTControl::ShowProgress(unsigned steps)
{
    // The deleter closes the screen instead of deleting it, since closing already frees it. A null
    // pointer is a normal result, for short jobs and when the screen fails to start, so the
    // callers must test before use.
    std::unique_ptr<FFTProgressScreen, void (*)(FFTProgressScreen*)> screen(nullptr, CloseProgress);
    if (steps <= kFFTQuietSteps) return screen;
    screen.reset(new FFTProgressScreen(GetWindow()));
    if (!screen->Start()) {
        // release() keeps the closing deleter away from a screen that never started.
        delete screen.release(); // no thread: nothing to close
        return screen;
    }
    screen->SetText(L"");
    screen->SetProgressTotal(steps);
    screen->ResetProgress();
    return screen;
}

void CFFTControl::RecalculateTraces()
{
    // Taken before the progress screen appears, as the screen may draw the focus to itself.
    HWND focus = ::GetFocus();
    unsigned total = 0;
    // Main and overlay steps are added up first, so that one progress bar runs through both loops.
    for (auto& trace : m_traces) total += trace->CountTransformSteps();
    for (auto& trace : m_overlays) total += trace->CountTransformSteps();
    {
        auto screen = ShowProgress(total);
        for (auto& trace : m_traces) trace->Recalculate(screen.get());
        for (auto& trace : m_overlays) trace->Recalculate(screen.get());
        m_computeCount += static_cast<int>(m_traces.size() + m_overlays.size());
        // Without a screen the focus has not moved, so there is nothing to restore. With one,
        // leaving this block closes it before the focus goes back.
        if (!screen) return;
    }
    if (focus && ::IsWindow(focus)) ::SetFocus(focus);
}

void CFFTControl::CalcAutoScaleX(const TraceList& traces, bool log, float* min, float* max)
{
    // An empty plot gets 10 as its upper limit. Otherwise the highest Nyquist frequency decides,
    // so the trace with the widest spectrum fits.
    float highest = 10;
    if (!traces.empty()) {
        highest = 0;
        for (const auto& trace : traces) highest = std::max(highest, trace->GetNyquistFrequency());
    }
    *max = highest;
    *min = log ? 0.1f : 0.0f;
}

double CFFTControl::NicePowerMaximum(float peak)
{
    // Scales the peak to a number from 10 to 100, rounds it up, and scales back. Up to 12 whole
    // numbers stay, up to 25 it goes to the next multiple of 5, above that to the next 10: 1150
    // gives 1200, 1370 gives 1500 and 3700 gives 4000. The peak must be above zero for the
    // logarithm.
    const double e = std::floor(std::log10(peak)) - 1;
    double g = std::ceil(peak / std::pow(10.0, e)); // 10 to 100
    if (g > 25)
        g = 10 * std::ceil(g / 10);
    else if (g > 12)
        g = 5 * std::ceil(g / 5);
    return g * std::pow(10.0, e);
}

void CFFTControl::CalcAutoScaleY(const TraceList& traces, bool log, float xMin, float xMax, float* min, float* max)
{
    double maximum = 100;
    if (!traces.empty()) {
        unsigned pending = 0;
        // Spectra not yet computed are worked out while looking for the peak, so their steps
        // decide whether a progress screen is needed.
        for (const auto& trace : traces) pending += trace->GetPendingSteps();
        HWND focus = ::GetFocus();
        float peak = 0;
        {
            auto screen = ShowProgress(pending);
            for (const auto& trace : traces) {
                // Has to be read before GetPeakPower, which may fill the spectrum; afterwards the
                // computation could no longer be counted.
                const bool computes = trace->GetSpectrum().empty();
                peak = std::max(peak, trace->GetPeakPower(xMin, xMax, screen.get()));
                if (computes) ++m_computeCount;
            }
            if (screen && focus && ::IsWindow(focus)) {
                // Closes the screen ahead of its scope, so that it is gone when the focus returns.
                screen.reset();
                ::SetFocus(focus);
            }
        }
        // Without any power the limit stays at 100. On a log scale the minimum is four decades
        // below the maximum, for example 0.15 under 1500.
        if (peak > 0) maximum = NicePowerMaximum(peak);
    }
    *max = static_cast<float>(maximum);
    *min = log ? static_cast<float>(maximum / 10000) : 0.0f;
}

void CFFTControl::AutoScaleX()
{
    float min = 0, max = 0;
    CalcAutoScaleX(m_traces, m_xAxis.IsLog(), &min, &max);
    m_xAxis.SetMin(min);
    m_xAxis.SetMax(max);
}

void CFFTControl::AutoScaleY()
{
    float min = 0, max = 0;
    // Reads the current X limits, because only peaks between them count; AutoScaleX has to run
    // first when both axes are scaled.
    CalcAutoScaleY(m_traces, m_yAxis.IsLog(), m_xAxis.GetMin(), m_xAxis.GetMax(), &min, &max);
    m_yAxis.SetMin(min);
    m_yAxis.SetMax(max);
}

void CFFTControl::UpdateLayout()
{
    // Works on a copy of the flags, since the handled ones are cleared along the way and the base
    // class layout runs in between.
    const DWORD pending = GetUpdateFlags();
    bool recompute = false, scaleX = false, scaleY = false, tickX = false, tickY = false;
    if (pending & (kFFTRecompute | kFFTOverlays)) {
        // A changed overlay takes the same path as a changed channel: all ranges are set again and
        // the overlays built anew before the tiles are updated.
        UpdateTraceRanges();
        RebuildOverlayTraces();
        UpdateTiles();
        recompute = true;
        scaleX = m_xAutoScale;
        scaleY = m_yAutoScale;
        tickX = tickY = true;
        ClearUpdateFlags(kFFTRecompute | kFFTOverlays);
    }
    // A new size alone needs new ticks but no transforms or limits. These two flags are left set
    // here, ahead of the base class layout.
    if (pending & kUpdateHeight) tickY = true;
    if (pending & kUpdateWidth) tickX = true;
    if (pending & kFFTRescale) {
        scaleX = scaleX || m_xAutoScale;
        scaleY = scaleY || m_yAutoScale;
        tickX = tickY = true;
        ClearUpdateFlags(kFFTRescale);
    }
    CTiledGraphCtrl::UpdateLayout();
    // The order matters: limits come from the fresh spectra, Y limits depend on the X limits, and
    // the ticks need both the limits and the final tile size.
    if (recompute) RecalculateTraces();
    if (scaleX) AutoScaleX();
    if (scaleY) AutoScaleY();
    // All tiles share one pair of axes, so the size of the first tile stands for the rest.
    const RECT rect = GetTileRect(0);
    if (tickY) m_yAxis.CalcTicks(rect.bottom - rect.top);
    // Painting places an X offset at left + offset + 1. Two pixels less keep offset 0 and the full
    // length just inside the left and right borders.
    if (tickX) m_xAxis.CalcTicks(rect.right - rect.left - 2);
}

// ---- menus and storage ----

void CFFTControl::BuildControlMenu(CVxlPopupMenu* menu)
{
    CTiledGraphCtrl::BuildControlMenu(menu);
    CActionList* actions = GetActions();
    if (CVxlAction* legend = actions ? actions->FindAction(tdgraph::kCmdShowDataLegend) : nullptr)
        menu->AddChild(std::make_unique<CVxlMenuItem>(legend));
}

void CFFTControl::AddPropertyPages(CVxlPagedDialog* dialog)
{
    auto* channels = new CFFTChannelsPP(this);
    auto* display = new CFFTDisplayPP(this);
    display->SetChannelsPage(channels);
    dialog->AddPage(channels);
    dialog->AddPage(display);
    dialog->SetLabel(FormatResourceString(kIdsPropertiesTitle, GetTypeDisplayName().c_str()).c_str());
    dialog->SetHelpId(kFFTHelpId);
}

// Read through the setters, so that each takes effect as a change does.
const ChunkSetting<CFFTControl> CFFTControl::s_keys[] = {
    // Written for other readers; this one reads every version alike.
    {"Version", ChunkSettingAccess<CFFTControl, int>{[](const CFFTControl&) { return kFFTVersion; },
                                                     [](CFFTControl&, int) {}}},
    {"XLogScale", ChunkAccessor<&CFFTControl::GetXLogScale, &CFFTControl::SetXLogScale>()},
    {"YLogScale", ChunkAccessor<&CFFTControl::GetYLogScale, &CFFTControl::SetYLogScale>()},
    {"XAutoScale", ChunkAccessor<&CFFTControl::GetXAutoScale, &CFFTControl::SetXAutoScale>()},
    {"YAutoScale", ChunkAccessor<&CFFTControl::GetYAutoScale, &CFFTControl::SetYAutoScale>()},
    {"XScaleMin", ChunkAccessor<&CFFTControl::GetXScaleMin, &CFFTControl::SetXScaleMin>()},
    {"XScaleMax", ChunkAccessor<&CFFTControl::GetXScaleMax, &CFFTControl::SetXScaleMax>()},
    {"YScaleMin", ChunkAccessor<&CFFTControl::GetYScaleMin, &CFFTControl::SetYScaleMin>()},
    {"YScaleMax", ChunkAccessor<&CFFTControl::GetYScaleMax, &CFFTControl::SetYScaleMax>()},
    {"WindowMode", ChunkAccessor<&CFFTControl::GetWindowMode, &CFFTControl::SetWindowMode>()},
    {"WindowType", ChunkAccessor<&CFFTControl::GetWindowType, &CFFTControl::SetWindowType>()},
    {"MinSamplePts", ChunkSettingAccess<CFFTControl, int>{
                         [](const CFFTControl& fft) { return fft.GetMinSamplePts(); },
                         [](CFFTControl& fft, int stored) { fft.SetMinSamplePts(fft.OfferedPointCount(stored)); }}},
    {"SmoothFactor", ChunkAccessor<&CFFTControl::GetSmoothFactor, &CFFTControl::SetSmoothFactor>()},
};

void CFFTControl::Save(IChunkWriter* writer)
{
    CTiledGraphCtrl::Save(writer);
    SaveChunkSettings(writer, s_keys, *this);
    // Only the main traces are written; overlays are rebuilt from their ranges. A trace whose
    // child chunk cannot be created is left out and the rest still saved.
    for (const auto& trace : m_traces) {
        // Child writers belong to their parent.
        IChunkWriter* child = writer->CreateChildById(kChunkFFTTrace);
        if (!child) continue;
        tstring name;
        CQualifiedName(trace->GetChannelName().c_str()).GetName(name);
        child->WriteTString("ChanId", name);
        child->WriteBool("Visible", trace->IsVisible());
    }
}

bool CFFTControl::Load(IChunkReader* reader)
{
    if (!CTiledGraphCtrl::Load(reader)) return false;
    // The point count and smoothing a file leaves out take their defaults.
    SetMinSamplePts(kDefaultPointCount);
    SetSmoothFactor(kDefaultSmoothFactor);
    LoadChunkSettings(reader, s_keys, *this);
    bool flag = false;
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (child->GetId() != kChunkFFTTrace) continue;
        tstring name;
        // A trace chunk without a channel name is skipped, while one without a Visible entry keeps
        // the visibility it was created with.
        if (!child->ReadTString("ChanId", name)) continue;
        m_traces.push_back(std::make_unique<CFFTTrace>(this, name));
        if (child->ReadBool("Visible", flag)) m_traces.back()->SetVisible(flag);
        AddUpdateFlags(kFFTRecompute);
    }
    // Comes after the loop, as the active trace can only be chosen once the traces exist.
    LoadActiveTrace(reader);
    return true;
}

int CFFTControl::PointCountIndex(int points)
{
    // logb gives the whole power of two, so sizes in between round down: 1024 and 1500 both give
    // 10 - 6 = 4. Counts of zero or less and those under 128 give index 0, and large ones are held
    // to the last entry.
    const int index = points > 0 ? static_cast<int>(std::rint(std::logb(static_cast<double>(points)))) - 6 : 0;
    return std::clamp(index, 0, static_cast<int>(std::size(kFFTPointCounts)) - 1);
}

// A size from an edited file is held to the sizes the page offers: any other
// may make transforms of a prime length, whose direct sums cost N² (hours
// for a million points). Said in the log, as the file does not change.
int CFFTControl::OfferedPointCount(int stored)
{
    // Zero and negative counts become the default, not the smallest size that PointCountIndex
    // alone would pick.
    const int points = stored > 0 ? kFFTPointCounts[PointCountIndex(stored)] : kDefaultPointCount;
    if (points != stored) {
        tstring text;
        text.FormatResource(kIdsPointCountReplaced, GetName().c_str(), stored, points);
        IAppContext* context = GetAppContext();
        if (ILogMgr* log = context ? context->GetLogMgr() : nullptr)
            log->Log(LogLevel::Warning, L"%1!s!", text.c_str());
    }
    return points;
}

namespace fft {

void RegisterFFTControl()
{
    RegisterControlType(ControlFactoryGroup::Worksheet, kFFTTypeName, [](IControlContainer* container) -> IControl* {
        auto* control = new CFFTControl();
        // The reference is counted before the control is linked to its worksheet and handed out,
        // so the caller receives it with one reference held.
        control->AddRef();
        control->SetWorksheet(container);
        return control;
    });
}

void UnregisterFFTControl()
{
    // Group and type name must match those used for registering.
    UnregisterControlType(ControlFactoryGroup::Worksheet, kFFTTypeName);
}

} // namespace fft

/*
 * Runs the main traces of a scatter plot, the overlay traces that hang from them and the variants
 * that average over all traces. A main trace owns its Y data, one more set of Y data for each
 * overlay or reference range, and the overlays, which point into those sets without owning them.
 * UpdateYRange replaces the sets, so Recalculate has to follow and rebuild the overlays before
 * they are used again. Collecting points also refreshes the band counts, which SetRect then hands
 * to the colour legend. The averaging traces reuse this flow and replace the steps that read
 * values, collect points and create overlays.
 */
#include "scatter/traces/PlotMainTrace.h"

#include <algorithm>

#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/markers/Range.h"
#include "data/markers/RangeList.h"
#include "display/bands/BandAxisLegend.h"
#include "display/bands/ManagedBandAxis.h"
#include "display/colors/ColorScheme.h"
#include "display/rangekey/RangeKey.h"
#include "interfaces/chunks/IChunkReader.h"
#include "interfaces/chunks/IChunkWriter.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "scatter/control/PlotControl.h"
#include "scatter/regression/PlotRegression.h"
#include "tdgraph/control/GraphFonts.h"

using namespace scatter;

namespace {

constexpr UINT kColourChannelMissing = 12911;
constexpr UINT kColourChannelEmpty = 12912;
// Points further than this (squared pixels) are never the nearest.
constexpr int kNearestLimit = 500;
// Half the side, in pixels, of the square around a click whose cells are searched.
constexpr int kCellReach = 15;

// The caller takes ownership of the returned object.
CPlotAxis* NewYData(CPlotControl* control, const tstring& name)
{
    auto* data = new CPlotAxis(control, name);
    data->SetRange(control->GetMainRange());
    return data;
}

} // namespace

CPlotMainTrace::CPlotMainTrace(CPlotControl* control, const tstring& yChannel)
    : CPlotTrace(control, control->GetXAxis(), nullptr, control->GetZAxis(), control->GetGatingData()),
      m_ownY(NewYData(control, yChannel)), m_legend(std::make_unique<CBandAxisLegend>(control->GetBandAxis()))
{
    // The base class is constructed before m_ownY exists, so it gets a null Y first and the real
    // one here.
    SetYData(m_ownY.get());
}

CPlotMainTrace::~CPlotMainTrace()
{
    // The overlays hold plain pointers into m_rangeY, so they go first.
    m_overlays.clear();
    m_rangeY.clear();
}

const tstring& CPlotMainTrace::GetYChannelName() const
{
    return m_ownY->GetChannelName();
}

// Collects nothing itself: it flags the main data for update and asks for a repaint. An unchanged
// delay does neither.
void CPlotMainTrace::SetYDelay(double delay)
{
    if (delay == m_delay) return;
    m_delay = delay;
    GetControl()->AddUpdateFlags(tdgraph::kUpdateMainData);
    GetControl()->Invalidate();
}

int CPlotMainTrace::GetDecimalPlaces()
{
    CChannelDescriptor* descriptor = GetYData()->GetDescriptor();
    return descriptor ? descriptor->GetDisplayDPS() : 2;
}

// Scales the trace's own Y data and then that of the overlay and reference ranges, and widens the
// common limits to hold them all. An own scale of 0 to 100 and an overlay of -20 to 80 give -20 to
// 100.
void CPlotMainTrace::UpdateYRange()
{
    CPlotControl* control = GetControl();
    const CPlotSettings& settings = control->GetSettings();
    const int mode = settings.GetScaleMode(CPlotSettings::Axis::Y);
    const float minimum = settings.GetScaleMin(CPlotSettings::Axis::Y);
    const float maximum = settings.GetScaleMax(CPlotSettings::Axis::Y);
    m_ownY->SetRange(control->GetMainRange());
    m_ownY->UpdateScale(mode, minimum, maximum);
    m_ownY->GetScale(m_yMinimum, m_yMaximum);
    // From here until RebuildOverlays runs, existing overlays point at Y data that is gone.
    m_rangeY.clear();
    if (!control->ShowsOverlays()) return;
    std::vector<CRange*> ranges;
    if (CRange* reference = control->GetReferenceRange()) ranges.push_back(reference);
    if (CRangeList* overlays = control->GetOverlayRanges()) ranges.insert(ranges.end(), overlays->begin(), overlays->end());
    for (CRange* range : ranges) {
        if (!range) continue;
        auto data = std::make_unique<CPlotAxis>(control, GetYChannelName());
        data->SetRange(range);
        data->UpdateScale(mode, minimum, maximum);
        float low = 0, high = 0;
        data->GetScale(low, high);
        m_yMinimum = std::min(m_yMinimum, low);
        m_yMaximum = std::max(m_yMaximum, high);
        m_rangeY.push_back(std::move(data));
    }
}

// Matches by pointer, not by times. Null is a normal answer: an overlay without Y data yields no
// values and collects no points.
CPlotAxis* CPlotMainTrace::FindRangeYData(CRange* range) const
{
    for (const auto& data : m_rangeY) {
        if (data->GetRange() == range) return data.get();
    }
    return nullptr;
}

CPlotOverlayTrace* CPlotMainTrace::FindOverlay(CRange* range) const
{
    for (const auto& overlay : m_overlays) {
        if (overlay->GetActiveRange() == range) return overlay.get();
    }
    return nullptr;
}

// Positions count from 1; -1 means the overlay does not belong to this trace.
int CPlotMainTrace::GetOverlayPosition(const CPlotOverlayTrace* overlay) const
{
    for (size_t i = 0; i < m_overlays.size(); ++i) {
        if (m_overlays[i].get() == overlay) return static_cast<int>(i) + 1;
    }
    return -1;
}

// Destroys the old overlays first, so pointers obtained from FindOverlay do not outlive this call.
// With overlays switched off the list stays empty.
void CPlotMainTrace::RebuildOverlays()
{
    m_overlays.clear();
    CPlotControl* control = GetControl();
    CRangeList ranges;
    if (!control->ShowsOverlays() || !control->GetOverlayAndReferenceRanges(ranges)) return;
    for (CRange* range : ranges) {
        // CreateOverlayTrace is overridden by the averaging trace, so this same loop builds either
        // kind; the list takes ownership of what it returns.
        if (CPlotOverlayTrace* overlay = CreateOverlayTrace(range)) m_overlays.emplace_back(overlay);
    }
}

CPlotOverlayTrace* CPlotMainTrace::CreateOverlayTrace(CRange* range)
{
    CPlotControl* control = GetControl();
    auto* overlay = new CPlotOverlayTrace(this, range, control->FindXData(range), FindRangeYData(range),
                                          control->FindZData(range), control->FindGatingData(range));
    int type = 0, order = 0;
    control->GetRegression(type, order);
    // The overlay is new and has no trend line yet, so it takes the type and order now set in the
    // control.
    overlay->CreateRegression(type, order);
    return overlay;
}

// Passes the rectangle on to the overlays and then places the colour legend at the right edge.
// Without a window there is no font to measure with, and the legend stays where it was.
void CPlotMainTrace::SetRect(const RECT& rect)
{
    CPlotTrace::SetRect(rect);
    for (const auto& overlay : m_overlays) overlay->SetRect(rect);
    CPlotControl* control = GetControl();
    HWND window = control->GetWindow();
    if (!window) return;
    platform::ClientDC dc(window);
    platform::ScopedSelectObject font(dc, tdgraph::GetGraphFont(tdgraph::kAxisFont));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    CChannelDescriptor* colour = GetZData() ? GetZData()->GetDescriptor() : nullptr;
    m_legend->SetPrecision(colour ? colour->GetDisplayDPS() : 2);
    // The counts are those of the last collection, so points have to be collected before this for
    // the legend to show current numbers. An empty list stands for no counts.
    m_legend->SetSampleCounts(control->GetSettings().GetShowColorBinSamples() ? m_bandCounts : std::vector<int>());
    RECT& area = m_legend->Rect();
    const int width = area.right - area.left;
    // Leaves room for the title line that DrawColorLegend writes above the bands.
    area.top = rect.top + metrics.tmHeight + 7;
    m_legend->CalcLayout(dc);
    const int laidOut = area.right - area.left;
    area.right = rect.right - 4;
    // The layout may change the width, so the legend is set again from its right edge: with
    // rect.right 500 and a width of 60 it spans 436 to 496. A layout without width falls back to
    // the width from before.
    area.left = area.right - (laidOut > 0 ? laidOut : width);
}

// Single colour mode goes first and ignores the channel, so the Y and the colour channel then come
// out alike. The foreground colour is the last resort in both modes.
COLORREF CPlotMainTrace::ChannelColor(CPlotData* data, int output)
{
    CPlotControl* control = GetControl();
    if (control->GetSingleColorForMain()) {
        if (CRangeKeyItem* item = control->GetRangeKeyItem(control->GetMainPortRef(), control->GetMainRange()))
            return item->GetColor(output);
        return control->GetKindColor(kCptDataForeground, output);
    }
    CChannelDescriptor* descriptor = data ? data->GetDescriptor() : nullptr;
    if (descriptor) return control->GetChannelColor(descriptor->GetDisplayColorIndex(), output);
    return control->GetKindColor(kCptDataForeground, output);
}

COLORREF CPlotMainTrace::GetColor(int output)
{
    return ChannelColor(GetYData(), output);
}

COLORREF CPlotMainTrace::GetColorChannelColor(int output)
{
    return ChannelColor(GetZData(), output);
}

COLORREF CPlotMainTrace::GetOverlayColor(CPlotOverlayTrace* overlay, int output)
{
    CPlotControl* control = GetControl();
    CRange* range = overlay ? overlay->GetRange() : nullptr;
    CRangeKeyItem* item = control->GetRangeKeyItem(control->GetOverlayPortRef(), range);
    // A reference range has its key item under another port, so that is tried when the overlay
    // port has none.
    if (!item) item = control->GetRangeKeyItem(control->GetReferencePortRef(), range);
    return item ? item->GetColor(output) : control->GetKindColor(kCptDataForeground, output);
}

// The zoom range counts only while zoom is linked; with no zoom range the main range stands in.
CRange* CPlotMainTrace::GetActiveRange()
{
    CPlotControl* control = GetControl();
    CRange* zoom = control->GetLinkZoom() ? control->GetZoomRange() : nullptr;
    return zoom ? zoom : control->GetMainRange();
}

CRange* CPlotMainTrace::GetRange()
{
    return GetControl()->GetMainRange();
}

void CPlotMainTrace::Recalculate()
{
    // Must come first: the loop below then collects for the new overlays, with the current ranges
    // and Y data.
    RebuildOverlays();
    CPlotTrace::Recalculate();
    for (const auto& overlay : m_overlays) overlay->Recalculate();
}

void CPlotMainTrace::SetRegression(int type, int order)
{
    CPlotTrace::SetRegression(type, order);
    for (const auto& overlay : m_overlays) overlay->SetRegression(type, order);
}

// The widest equation of the trace and its overlays, so that one box width can serve them all.
// Asking for it fits trend lines that are out of date.
int CPlotMainTrace::GetEquationWidth(HDC dc)
{
    int width = CPlotTrace::GetEquationWidth(dc);
    for (const auto& overlay : m_overlays) width = std::max(width, overlay->GetEquationWidth(dc));
    return width;
}

// Counts the valid points in each colour band, starting from zero at each call, so repeated
// collections do not add up.
void CPlotMainTrace::OnPointsCollected()
{
    CEvenWidthBandAxis* bands = GetControl()->GetBandAxis();
    m_bandCounts.assign(static_cast<size_t>(std::max(bands->GetBandCount(), 0)), 0);
    // Without colour data every point stands at 0: no band count means anything.
    if (!GetZData() || !GetZData()->GetDataArray()) return;
    const PlotPointSet& points = GetPoints();
    for (size_t i = 0; i < points.Size(); ++i) {
        if (!points.IsValid(i)) continue;
        const int band = bands->FindBandIndex(points.Z(i));
        // Values outside the bands belong to none and are left out of the counts.
        if (band >= 0 && band < static_cast<int>(m_bandCounts.size())) ++m_bandCounts[band];
    }
}

// Without colour values all points share one colour and can be painted as they are read. With them
// the points are kept, since the band counts are taken from the stored Z values.
bool CPlotMainTrace::CollectsWhileDrawing()
{
    return !GetZData() || !GetZData()->GetDataArray();
}

// Overlays are drawn first so that the trace itself lies on top. A hidden trace hides its overlays
// too.
void CPlotMainTrace::DrawAll(HDC dc, int output)
{
    if (!m_visible) return;
    if (GetControl()->ShowsOverlays()) {
        for (const auto& overlay : m_overlays) overlay->Draw(dc, output);
    }
    Draw(dc, output);
}

void CPlotMainTrace::DrawAllRegressions(HDC dc, int boxWidth, int output)
{
    if (!m_visible) return;
    if (GetControl()->ShowsOverlays()) {
        for (const auto& overlay : m_overlays) overlay->DrawRegression(dc, boxWidth, output);
    }
    DrawRegression(dc, boxWidth, output);
}

void CPlotMainTrace::DrawAllCursorMarks(HDC dc, CPlotCursor* cursor, int output)
{
    if (!m_visible) return;
    if (GetControl()->ShowsOverlays()) {
        for (const auto& overlay : m_overlays) overlay->DrawCursorMark(dc, cursor, output);
    }
    DrawCursorMark(dc, cursor, output);
}

// Writes the channel title with the bands below it, or a name and a message when the channel is
// missing or has no data. The caller must make sure that Z data exists, because it is used here
// without a check.
void CPlotMainTrace::DrawColorLegend(HDC dc, int output)
{
    CPlotControl* control = GetControl();
    CEvenWidthBandAxis* bands = control->GetBandAxis();
    // The band axis is shared through the control, so its colours are set again for this trace and
    // output before the legend draws.
    bands->SetBandChanColor(GetColorChannelColor(output));
    bands->SetAxisChanColor(GetColor(output));
    platform::ScopedSelectObject font(dc, tdgraph::GetGraphFont(tdgraph::kAxisFont));
    // The old mode, colour and alignment are kept and put back at the end, as the device context
    // belongs to the caller.
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF text = ::SetTextColor(dc, control->GetKindColor(kCptDataForeground, output));
    const UINT align = ::SetTextAlign(dc, TA_LEFT | TA_TOP);
    const RECT& rect = GetRect();
    CChannel* channel = GetZData()->GetChannel();
    auto drawLine = [&](const tstring& line, int top) {
        RECT box{rect.left, top, rect.right - 4, top + 100};
        ::DrawTextW(dc, line.c_str(), -1, &box, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    };
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    if (channel && GetZData()->GetDataArray()) {
        drawLine(channel->GetTitle(true), rect.top + 3);
        m_legend->Draw(dc, control->GetKindColor(kCptDataBackground, output),
                       control->GetKindColor(kCptDataForeground, output));
    } else if (!channel) {
        drawLine(ChannelNamePart(control->GetZChannel()), rect.top + 3);
        drawLine(LoadResourceString(kColourChannelMissing), rect.top + 3 + metrics.tmHeight);
    } else {
        drawLine(channel->GetTitle(false), rect.top + 3);
        drawLine(LoadResourceString(kColourChannelEmpty), rect.top + 3 + metrics.tmHeight);
    }
    ::SetTextAlign(dc, align);
    ::SetTextColor(dc, text);
    ::SetBkMode(dc, mode);
}

// Moves the cursor to the time of the valid point closest to the click in pixels. A cheap test by
// axis cell drops far points before the costlier pixel distance is worked out. With no point close
// enough the cursor stays where it is.
void CPlotMainTrace::MoveCursorToNearestPoint(CPlotCursor* cursor, int x, int y)
{
    CPlotControl* control = GetControl();
    CPlotTicks* h = control->GetHorzTicks();
    CPlotTicks* v = control->GetVertTicks();
    const RECT& rect = GetRect();
    auto cellAt = [](CPlotTicks* ticks, double offset) { return ticks->GetCell(static_cast<float>(ticks->PixelToValue(offset))); };
    // The cells at both ends of the reach are looked up, and the test below takes their minimum
    // and maximum, so the direction in which cells are numbered does not matter.
    const int x1 = cellAt(h, x - rect.left - kCellReach), x2 = cellAt(h, x - rect.left + kCellReach);
    const int y1 = cellAt(v, rect.bottom - y - kCellReach), y2 = cellAt(v, rect.bottom - y + kCellReach);
    int best = kNearestLimit;
    const PlotPointSet& points = GetPoints();
    // The size is no valid index and stands for nothing found.
    size_t nearest = points.Size();
    for (size_t i = 0; i < points.Size(); ++i) {
        if (!points.IsValid(i)) continue;
        // Only points in the tenths of the axes near the click count.
        const int xCell = h->GetCell(points.x[i]), yCell = v->GetCell(points.y[i]);
        if (xCell < std::min(x1, x2) || xCell > std::max(x1, x2) || yCell < std::min(y1, y2) || yCell > std::max(y1, y2))
            continue;
        const POINT at = PixelOf(points.x[i], points.y[i]);
        const int dx = x - at.x, dy = y - at.y;
        const int d = dx * dx + dy * dy;
        // A point must be strictly closer to win, so of two equally near points the earlier is
        // kept. Offsets of 3 and 4 pixels give 25; the limit of 500 reaches about 22 pixels.
        if (d >= best) continue;
        best = d;
        nearest = i;
        if (d == 0) break;
    }
    if (nearest < points.Size()) cursor->SetCursorTime(points.Time(nearest));
}

// A value that cannot be read keeps its present setting, and the load still succeeds.
bool CPlotMainTrace::Load(IChunkReader* reader)
{
    tstring name;
    if (reader->ReadTString("YChannel", name)) {
        m_ownY->SetChannelName(name);
    }
    bool visible = true;
    if (reader->ReadBool("Visible", visible)) m_visible = visible;
    double delay = 0;
    // Goes through the setter so that a changed delay also triggers the update.
    if (reader->ReadDouble("YDelay", delay)) SetYDelay(delay);
    return true;
}

bool CPlotMainTrace::Save(IChunkWriter* writer)
{
    writer->WriteTString("YChannel", ChannelNamePart(GetYChannelName()));
    writer->WriteBool("Visible", m_visible);
    writer->WriteDouble("YDelay", m_delay);
    return true;
}

// ---- averages ----

CPlotAvMainTrace::CPlotAvMainTrace(CPlotControl* control) : CPlotMainTrace(control, tstring()) {}

// An average belongs to no single channel, so its colour comes from the range key and not from a
// channel.
COLORREF CPlotAvMainTrace::GetColor(int output)
{
    CPlotControl* control = GetControl();
    if (CRangeKeyItem* item = control->GetRangeKeyItem(control->GetMainPortRef(), control->GetCurrentMainRange()))
        return item->GetColor(output);
    return control->GetKindColor(kCptDataForeground, output);
}

// Averages the traces that have a value at this time: 10, none and 20 give 15. If none has one, it
// returns false and leaves value alone.
bool CPlotAvMainTrace::GetYValue(double time, float& value)
{
    float sum = 0;
    int count = 0;
    for (const auto& trace : GetControl()->GetTraceList()) {
        float y = 0;
        if (!trace->GetYValue(time, y)) continue;
        sum += y;
        ++count;
    }
    if (count == 0) return false;
    value = sum / count;
    return true;
}

// Hands over all traces at once, so the averaging happens sample by sample during collection, on
// the time base of the fastest Y channel.
void CPlotAvMainTrace::CollectPoints()
{
    std::vector<CPlotTrace*> traces;
    for (const auto& trace : GetControl()->GetTraceList()) traces.push_back(trace.get());
    CollectPointsFrom(traces);
}

int CPlotAvMainTrace::GetDecimalPlaces()
{
    // Starts below zero so that a channel with 0 places still counts; 2 is used when no trace has
    // a descriptor.
    int places = -1;
    for (const auto& trace : GetControl()->GetTraceList()) {
        if (CChannelDescriptor* descriptor = trace->GetYData()->GetDescriptor())
            places = std::max(places, descriptor->GetDisplayDPS());
    }
    return places < 0 ? 2 : places;
}

// Same steps as in the base class, but with an overlay that averages the matching overlays of the
// listed traces.
CPlotOverlayTrace* CPlotAvMainTrace::CreateOverlayTrace(CRange* range)
{
    CPlotControl* control = GetControl();
    auto* overlay = new CPlotAvOverlayTrace(this, range, control->FindXData(range), FindRangeYData(range),
                                            control->FindZData(range), control->FindGatingData(range));
    int type = 0, order = 0;
    control->GetRegression(type, order);
    overlay->CreateRegression(type, order);
    return overlay;
}

// Finds, in each listed trace, the overlay for this range; traces without one are skipped. The
// pointers are looked up anew at each call because Recalculate replaces the overlays, and the
// listed traces must have rebuilt theirs before this average collects.
std::vector<CPlotTrace*> CPlotAvOverlayTrace::MainOverlays()
{
    std::vector<CPlotTrace*> overlays;
    for (const auto& trace : GetControl()->GetTraceList()) {
        if (CPlotOverlayTrace* overlay = trace->FindOverlay(GetRange())) overlays.push_back(overlay);
    }
    return overlays;
}

// Like the main average, divides by the number of overlays that had a value, not by the number of
// traces.
bool CPlotAvOverlayTrace::GetYValue(double time, float& value)
{
    float sum = 0;
    int count = 0;
    for (CPlotTrace* overlay : MainOverlays()) {
        float y = 0;
        if (!overlay->GetYValue(time, y)) continue;
        sum += y;
        ++count;
    }
    if (count == 0) return false;
    value = sum / count;
    return true;
}

void CPlotAvOverlayTrace::CollectPoints()
{
    CollectPointsFrom(MainOverlays());
}

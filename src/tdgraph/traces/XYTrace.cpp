/*
 * Binds a trace to one channel of a range and turns its samples into key titles, value ranges,
 * cursor values and a GDI drawing. The channel is looked up on first need and subscribed to;
 * GetData, GetFloatData and the column summary build on each other and are cached until DropData
 * clears them together, which a channel change or a new name brings about. Drawing and scaling
 * start from GetFloatData, since that call builds m_summary. Times on the axis and in the data
 * differ by GetTimeShift, and values pass through ToDisplay before they reach the vertical axis.
 */
#include "tdgraph/traces/XYTrace.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/IDataArray.h"
#include "data/SampleBlockReader.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "data/markers/RangeGroup.h"
#include "display/colors/ColorScheme.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/axes/VerticalAxis.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/panes/XYGraph.h"
#include "platform/gdi/Brush.h"

using namespace tdgraph;

namespace {
constexpr DWORD kChannelDestroyed = 4;
constexpr DWORD kChannelTitleChanged = 0x400;
constexpr DWORD kChannelDataChanged = 0x10000;
} // namespace

// With qualifier "Maths" and name "Speed" the result is "Maths:Speed"; without a qualifier it is
// just "Speed". Save writes this form and Load hands it to SetW.
tstring tdgraph::StoredChannelName(const CQualifiedName& name)
{
    tstring part;
    name.GetName(part);
    if (name.GetQualifier().empty()) return part;
    tstring text = FromUtf8(name.GetQualifier());
    text += L':';
    text += part;
    return text;
}

CXYTrace::~CXYTrace()
{
    ReleaseChannel();
    if (m_notifier) {
        m_notifier->Notify(this, 4);
        ReleaseNotifier(m_notifier);
    }
}

INotifier* CXYTrace::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CXYTrace::OnNotify(ISubject* subject, DWORD events)
{
    if (subject != m_channel) return;
    if (events & kChannelDestroyed) {
        // The channel is going away, so the pointer is dropped without Unsubscribe, and the other
        // event bits no longer matter. GetChannel looks the name up again when next asked.
        m_channel = nullptr;
        DropData();
        return;
    }
    if (events & kChannelDataChanged) {
        DropData();
        AddFlags(kTraceDataChanged);
        m_pane->AddFlags(kPaneTracesChanged);
        if (CXYControl* control = m_pane->GetControl()) {
            control->SetPendingBits(kUpdateStatic);
            control->Invalidate();
        }
    }
    if (events & kChannelTitleChanged) UpdateTitle();
}

void CXYTrace::SetChannelName(const CQualifiedName& name)
{
    if (IsSameName(name.GetNameA(), m_name.GetNameA()) && name.GetQualifier() == m_name.GetQualifier()) return;
    m_name = name;
    // Released before the title is made: with m_channel null, UpdateTitle shows the new bare name
    // until GetChannel finds the channel.
    ReleaseChannel();
    UpdateTitle();
}

void CXYTrace::SetVisible(bool visible)
{
    if (visible == m_visible) return;
    m_visible = visible;
    m_pane->GetControl()->SetPendingBits(kUpdateStatic);
    m_pane->GetControl()->Invalidate();
}

// A failed lookup is not remembered: each later call searches the range again, so a channel that
// turns up later is still found. Once found, it is subscribed to with the three events OnNotify
// handles; the destroyed event keeps m_channel from dangling.
CChannel* CXYTrace::GetChannel()
{
    if (m_channel) return m_channel;
    CRange* range = GetRange();
    if (!range) return nullptr;
    tstring name;
    m_name.GetName(name);
    m_channel = range->FindChannel(name);
    if (m_channel) {
        m_channel->Subscribe(this, kChannelDestroyed | kChannelTitleChanged | kChannelDataChanged);
        UpdateTitle();
    }
    return m_channel;
}

CChannelDescriptor* CXYTrace::GetDescriptor()
{
    CChannel* channel = GetChannel();
    return channel ? channel->GetDescriptor() : nullptr;
}

void CXYTrace::ReleaseChannel()
{
    DropData();
    if (m_channel) m_channel->Unsubscribe(this, 0);
    m_channel = nullptr;
}

// The float view and the summary are made from m_data, so the three go together; a summary left
// behind would give extremes of old samples.
void CXYTrace::DropData()
{
    m_floats = nullptr;
    m_data = nullptr;
    m_summary = CColumnSummary();
    m_statsCurrent = false;
}

void CXYTrace::UpdateTitle()
{
    // The key names the channel with its unit ("Speed [km/h]").
    if (m_channel)
        m_title = m_channel->GetTitle(true);
    else
        m_name.GetName(m_title);
    if (m_notifier) m_notifier->Notify(this, 8);
}

IDataArray* CXYTrace::GetData()
{
    if (m_data) return m_data.Get();
    CChannel* channel = GetChannel();
    CRange* range = GetRange();
    if (!channel || !range) return nullptr;
    // Computing the array must not come back to us as a change.
    channel->Unsubscribe(this, kChannelDataChanged);
    IDataArray* array = nullptr;
    if (channel->GetDataArray(range, &array) >= 0 && array)
        m_data.Attach(array);
    else if (array)
        array->Release();
    // Restored after a failure as well, or later data changes would go unheard.
    channel->Subscribe(this, kChannelDataChanged);
    return m_data.Get();
}

// An overlay that fills m_data itself, like the variance trace, passes through here too: GetData
// returns that array and the summary is built from it. An array without a float interface gives
// null.
IFloatDataArray* CXYTrace::GetFloatData()
{
    if (m_floats) return m_floats.Get();
    IDataArray* data = GetData();
    if (!data) return nullptr;
    IFloatDataArray* floats = nullptr;
    if (FAILED(data->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats))) || !floats)
        return nullptr;
    m_floats.Attach(floats);
    m_summary.Build(floats);
    return floats;
}

int CXYTrace::GetDisplayDPS()
{
    CChannelDescriptor* descriptor = GetDescriptor();
    return descriptor ? descriptor->GetDisplayDPS() : 0;
}

// Converts from the unit of this trace's data to that of the main trace's channel, so overlays
// share one scale. The way leads through SI: 10 in m/s is 10 in SI and comes out as 36 where the
// main channel shows km/h. Without one of the units, or with the same unit object, the value
// passes unchanged.
double CXYTrace::ToDisplay(double value)
{
    IFloatDataArray* data = GetFloatData();
    CChannelDescriptor* descriptor = GetMainTrace()->GetDescriptor();
    IUnit* from = data ? data->GetUnit() : nullptr;
    IUnit* to = descriptor ? descriptor->GetUnit() : nullptr;
    if (!from || !to || from == to) return value;
    return to->FromSI(from->ToSI(static_cast<float>(value)));
}

bool CXYTrace::GetDisplayRange(double& min, double& max, int& flags)
{
    CChannel* channel = GetMainTrace()->GetChannel();
    float lo = 0.0f, hi = 0.0f;
    int found = 0;
    const bool both = channel && GetChannelDisplayRange(channel, &lo, &hi, &found);
    // Bit 4 marks a minimum, bit 8 a maximum. Each is taken on its own, so CalcValueRange can fill
    // a missing one from the data.
    if (found & 4) {
        min = lo;
        flags |= kRangeMinFromDisplay;
    }
    if (found & 8) {
        max = hi;
        flags |= kRangeMaxFromDisplay;
    }
    return both;
}

namespace {
// The samples a range gives to automatic scaling: from the sample at or
// before its start time up to, not including, the sample at its end time.
std::pair<uint32_t, uint32_t> ScaleWindow(IDataArray* data, CRange* range)
{
    const int count = static_cast<int>(data->GetCount());
    // Clamping keeps the window inside the array: with 100 samples, indices 20 and 250 give 20 up
    // to 100. An end before the start becomes an empty window.
    const int from = std::clamp(data->GetSampleIndex(range->GetStartTime()), 0, count);
    const int to = std::clamp(data->GetSampleIndex(range->GetEndTime()), 0, count);
    return {static_cast<uint32_t>(from), static_cast<uint32_t>(std::max(from, to))};
}

} // namespace

// Finds the extremes over the range group of the trace rather than its own range alone, and writes
// min and max only on success.
bool CXYTrace::CalcDataRange(double& min, double& max, int& flags)
{
    CRange* own = GetRange();
    if (!own || !GetFloatData()) return false;
    const std::pair<BYTE, BYTE> options = m_pane->GetControl()->GetAutoScaleOptions();
    std::vector<CRange*> ranges;
    if (CRangeGroup* group = own->GetRangeGroup())
        ranges = group->GetRanges();
    if (std::find(ranges.begin(), ranges.end(), own) == ranges.end()) ranges.push_back(own);
    double lo = FLT_MAX, hi = -FLT_MAX;
    bool any = false;
    for (CRange* range : ranges) {
        if (range != own && options.second != 0 && !range->IsTrusted()) continue;
        float rangeMin = 0.0f, rangeMax = 0.0f;
        bool found = false;
        if (range == own) {
            // The summary covers only this trace's own array; the arrays of other ranges are
            // fetched and scanned on every call, then released at the end of the turn.
            const auto [from, to] = ScaleWindow(GetData(), range);
            found = m_summary.Extremes(from, to, rangeMin, rangeMax);
        } else if (CChannel* channel = GetChannel()) {
            platform::ComPtr<IFloatDataArray> other;
            other.Attach(GetFloatDataArray(channel, range));
            if (other) {
                const auto [from, to] = ScaleWindow(other.Get(), range);
                found = ReadSampleExtremes(other.Get(), from, to, rangeMin, rangeMax);
            }
        }
        if (!found) continue;
        lo = std::min(lo, static_cast<double>(rangeMin));
        hi = std::max(hi, static_cast<double>(rangeMax));
        any = true;
    }
    if (!any) return false;
    min = ToDisplay(lo);
    max = ToDisplay(hi);
    flags |= kRangeMinFromData | kRangeMaxFromData;
    return true;
}

// In channel-auto mode the limits stored with the channel win and the data supply what is missing;
// in other modes the data decide alone. Returns true only when both limits have a source in flags.
// Bits are only added, so flags must not carry old ones on entry.
bool CXYTrace::CalcValueRange(double& min, double& max, int& flags)
{
    bool calculated = false;
    if (m_pane->GetScaleMode() == kScaleChannelAuto) {
        if (!GetDisplayRange(min, max, flags)) {
            // Separate variables, because CalcDataRange writes both limits and would overwrite the
            // one the display range supplied.
            double dataMin = 0.0, dataMax = 0.0;
            int dataFlags = 0;
            calculated = true;
            if (CalcDataRange(dataMin, dataMax, dataFlags)) {
                if (!(flags & kRangeMinFromDisplay)) {
                    min = dataMin;
                    flags |= kRangeMinFromData;
                }
                if (!(flags & kRangeMaxFromDisplay)) {
                    max = dataMax;
                    flags |= kRangeMaxFromData;
                }
            }
        }
    } else {
        calculated = true;
        CalcDataRange(min, max, flags);
    }
    // Limits closer than 0.0005 leave no height to draw in. Display limits that coincide are first
    // replaced by the data's; if the range is still flat, it grows by one unit of the last shown
    // decimal on each side: with 2 decimals, 5 to 5 becomes 4.99 to 5.01.
    if (std::fabs(max - min) < 0.0005) {
        if (!calculated) CalcDataRange(min, max, flags);
        if (std::fabs(max - min) < 0.0005 && (flags & (kRangeMinFromData | kRangeMinFromDisplay))) {
            const double widen = std::pow(10.0, -GetDisplayDPS());
            min -= widen;
            max += widen;
            flags |= kRangeMinFromData | kRangeMaxFromData;
        }
    }
    return (flags & (kRangeMinFromData | kRangeMinFromDisplay)) && (flags & (kRangeMaxFromData | kRangeMaxFromDisplay));
}

CXYRangeAxis* CXYTrace::GetTimeAxis()
{
    return m_pane->GetControl()->GetRangeAxis();
}

bool CXYTrace::IsActive()
{
    return m_pane->GetActiveTrace() == this;
}

void CXYTrace::Activate()
{
    m_pane->SetActiveTrace(this);
}

// Reads the marker's position within this trace's own range: the marker hangs under that range's
// start marker just for the query. The old parent is put back before the result is tested, so a
// failed lookup does not leave the marker moved.
bool CXYTrace::GetValueAtMarker(CMarker* marker, double& value)
{
    IFloatDataArray* data = GetFloatData();
    CRange* range = GetRange();
    if (!marker || !data || !range) return false;
    CMarker* parent = marker->GetParent();
    marker->SetParent(range->GetStartMarker());
    double time = 0.0;
    const bool known = marker->GetAbsoluteTime(time);
    marker->SetParent(parent);
    float v = 0.0f;
    if (!known || !data->GetValueAtTime(time, v)) return false;
    value = ToDisplay(v);
    return true;
}

bool CXYTrace::GetCursorPoint(CMarker* marker, POINT& point)
{
    CXYVerticalAxis* axis = m_pane->GetVerticalAxis();
    double value = 0.0;
    if (!axis || !GetValueAtMarker(marker, value)) return false;
    point.x = m_pane->GetControl()->GetCursor()->GetPixel();
    point.y = axis->ValueToY(value);
    return true;
}

// Expects a value in the data's unit and converts it; GetCursorPoint has a converted one and asks
// the axis directly. The vertical axis must exist, which Draw checks before calling the methods
// that come here.
int CXYTrace::ValueToY(double value)
{
    return m_pane->GetVerticalAxis()->ValueToY(ToDisplay(value));
}

// Sample times are shifted to axis time here; the way back, from pixel to data time, subtracts
// GetTimeShift.
int CXYTrace::SampleColumn(CXYRangeAxis* axis, IDataArray* data, uint32_t index)
{
    return axis->GetRect().left + axis->TimeToPixel(data->GetSampleTime(index) + GetTimeShift());
}

void CXYTrace::Update()
{
    m_flags &= ~kTraceListChanged;
}

void CXYTrace::Draw(int pass, HDC dc, bool print)
{
    if (pass != 0 || !m_visible) return;
    CXYRangeAxis* axis = GetTimeAxis();
    CXYVerticalAxis* vertical = m_pane->GetVerticalAxis();
    if (!axis || !vertical || !axis->HasData() || vertical->GetViewSpan() <= 0) return;
    IFloatDataArray* data = GetFloatData();
    if (!data || data->GetCount() == 0) return;
    const int saved = ::SaveDC(dc);
    const RECT& plot = m_pane->GetPlotRect();
    ::IntersectClipRect(dc, plot.left, plot.top, plot.right, plot.bottom);
    const CXYSettings& settings = m_pane->GetControl()->GetSettings();
    const int style = settings.GetTraceStyle();
    const int width = style == kStyleSamplePoints ? settings.GetTracePointSize() : settings.GetTraceLineWidth();
    // Declared before select, so it is destroyed after it, and the pen is no longer selected when
    // it is deleted.
    platform::Pen pen(::CreatePen(PS_SOLID, width, GetColor(print)));
    platform::ScopedSelectObject select(dc, pen);
    const int left = axis->GetRect().left, right = axis->GetRect().right;
    if (style == kStyleLines)
        DrawLines(dc, axis, data, left, right);
    else if (style == kStyleSamplePoints)
        DrawSamplePoints(dc, axis, data, left, right);
    else
        DrawColumnPoints(dc, axis, data, left, right);
    ::RestoreDC(dc, saved);
}

// One pass over the pixel columns: a column without samples shows the value
// interpolated at its time, a column with samples a stroke from their
// minimum to their maximum, joined to its neighbours at the midpoints. Over
// a time axis and a fixed-rate array the samples of a column are found by
// arithmetic and their extremes read from the summary, so the cost follows
// the number of columns, not of samples.
void CXYTrace::DrawLines(HDC dc, CXYRangeAxis* axis, IFloatDataArray* data, int left, int right)
{
    const uint32_t n = data->GetCount();
    const double shift = GetTimeShift();
    const int L = axis->GetRect().left;
    // Reading extremes from the summary needs columns evenly spaced in time, a fixed rate and a
    // built summary; otherwise the samples are read one by one.
    const bool byArithmetic = dynamic_cast<CXYTimeAxis*>(axis) && data->GetRate() > 0 && m_summary.IsBuilt();
    const double perPixel = axis->GetViewSpan() / std::max(1, axis->GetPixelLength());
    double leftTime = 0.0;
    axis->PixelToTime(left - L, leftTime);
    leftTime -= shift;
    int64_t i = 0;
    // Starts at the last sample at or before the left edge, which then counts towards the first
    // column; an edge at or before time 0 starts with sample 0.
    if (leftTime > 0) {
        i = std::max(0, data->GetSampleIndex(leftTime));
        if (i > 0 && static_cast<uint32_t>(i) < n && data->GetSampleTime(static_cast<uint32_t>(i)) > leftTime) --i;
    }
    // previous is where the next stroke starts. A column without a usable value clears the flag,
    // so the curve shows a gap there.
    bool havePrevious = false;
    POINT previous{0, 0};
    // Segments include both ends (GDI leaves the last pixel out), so that a
    // column's extreme samples are always painted.
    auto segment = [dc](int x0, int y0, int x1, int y1) {
        ::MoveToEx(dc, x0, y0, nullptr);
        ::LineTo(dc, x1, y1);
        ::LineTo(dc, x1, y1 + 1);
    };
    auto lineTo = [&](int x, int y) {
        if (havePrevious)
            segment(previous.x, previous.y, x, y);
        else
            segment(x, y, x, y);
    };
    for (int x = left; x <= right; ++x) {
        if (static_cast<uint64_t>(i) >= n) break;
        const int xi = SampleColumn(axis, data, static_cast<uint32_t>(i));
        if (xi > x) {
            double t = 0.0;
            float v = 0.0f;
            if (axis->PixelToTime(x - L, t) && data->GetValueAtTime(t - shift, v) && std::isfinite(v)) {
                const int y = ValueToY(v);
                lineTo(x, y);
                previous = {x, y};
                havePrevious = true;
            } else {
                havePrevious = false;
            }
            continue;
        }
        float lo = FLT_MAX, hi = -FLT_MAX;
        bool any = false;
        if (byArithmetic) {
            // The last sample whose column is x.
            const double edge = axis->GetViewMin() + (x - L + 0.5) * perPixel - shift;
            // A view of 10 s on 500 pixels has 0.02 s per pixel; 50 pixels in, with no shift and a
            // view from 0, edge is 50.5 * 0.02 = 1.01 s. The index found there is only a first
            // guess: the loops below move it until SampleColumn agrees. Since j never falls below
            // i, i always advances.
            int64_t j = std::clamp<int64_t>(data->GetSampleIndex(edge), i, n - 1);
            while (j + 1 < static_cast<int64_t>(n) && SampleColumn(axis, data, static_cast<uint32_t>(j + 1)) <= x) ++j;
            while (j > i && SampleColumn(axis, data, static_cast<uint32_t>(j)) > x) --j;
            any = m_summary.Extremes(static_cast<uint32_t>(i), static_cast<uint32_t>(j + 1), lo, hi);
            i = j + 1;
        } else {
            // xi is at most x, so at least one sample is consumed. Samples that cannot be read or
            // are not finite are skipped but still advance i.
            for (int xs = xi; xs <= x && static_cast<uint64_t>(i) < n;) {
                float v = 0.0f;
                if (data->GetValue(static_cast<uint32_t>(i), v) && std::isfinite(v)) {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                    any = true;
                }
                ++i;
                if (static_cast<uint64_t>(i) < n) xs = SampleColumn(axis, data, static_cast<uint32_t>(i));
            }
        }
        if (!any) {
            havePrevious = false;
            continue;
        }
        const int yMin = ValueToY(lo), yMax = ValueToY(hi);
        if (yMin == yMax) {
            lineTo(x, yMin);
            previous = {x, yMin};
        } else {
            // With y 40 and 60 the stroke covers both, and the curve arrives and leaves at 50.
            const int middle = (yMax + yMin) / 2;
            if (havePrevious) segment(previous.x, previous.y, x, middle);
            segment(x, yMax, x, yMin);
            previous = {x, middle};
        }
        havePrevious = true;
    }
}

void CXYTrace::DrawColumnPoints(HDC dc, CXYRangeAxis* axis, IFloatDataArray* data, int left, int right)
{
    const int s = m_pane->GetControl()->GetSettings().GetTraceLineWidth();
    const double shift = GetTimeShift();
    const platform::Brush brush = platform::Brush::Solid(GetColor(false));
    bool havePrevious = false;
    POINT previous{0, 0};
    for (int x = left; x < right; ++x) {
        double t = 0.0;
        float v = 0.0f;
        if (!axis->PixelToTime(x - axis->GetRect().left, t) || !data->GetValueAtTime(t - shift, v) || !std::isfinite(v)) {
            havePrevious = false;
            continue;
        }
        const int y = ValueToY(v);
        // With s = 3 and x = 10 the square covers columns 9 to 11, as FillRect leaves out the
        // right and bottom edges.
        RECT square{x - s / 2, y - s / 2, x - s / 2 + s, y - s / 2 + s};
        ::FillRect(dc, &square, brush);
        if (havePrevious && previous.y != y) {
            ::MoveToEx(dc, previous.x, previous.y, nullptr);
            ::LineTo(dc, x, y);
        }
        previous = {x, y};
        havePrevious = true;
    }
}

void CXYTrace::DrawSamplePoints(HDC dc, CXYRangeAxis* axis, IFloatDataArray* data, int left, int right)
{
    const int s = m_pane->GetControl()->GetSettings().GetTracePointSize();
    const double shift = GetTimeShift();
    const uint32_t n = data->GetCount();
    double t = 0.0;
    axis->PixelToTime(left - axis->GetRect().left, t);
    uint32_t i = 0;
    if (t - shift > 0) {
        const int index = data->GetSampleIndex(t - shift);
        // One sample early, so a square centred left of the plot can still reach into it.
        if (index > 0) i = static_cast<uint32_t>(index - 1);
    }
    const platform::Brush brush = platform::Brush::Solid(GetColor(false));
    POINT last{-2147483647, -2147483647};
    for (; i < n; ++i) {
        const int x = SampleColumn(axis, data, i);
        float v = 0.0f;
        if (data->GetValue(i, v) && std::isfinite(v)) {
            const int y = ValueToY(v);
            if (x != last.x || y != last.y) {
                RECT square{x - s / 2, y - s / 2, x - s / 2 + s, y - s / 2 + s};
                ::FillRect(dc, &square, brush);
                last = {x, y};
            }
        }
        // Tested after painting: the first sample at or past the right edge may still reach into
        // the plot, and Draw's clipping cuts the rest.
        if (x >= right) break;
    }
}

bool CXYTrace::Load(IChunkReader* reader)
{
    tstring id;
    CQualifiedName name;
    // A missing or unreadable id keeps the current name, and a missing "Visible" keeps the current
    // state.
    if (reader->ReadTString("Id", id) && name.SetW(id)) SetChannelName(name);
    bool visible = true;
    if (reader->ReadBool("Visible", visible)) m_visible = visible;
    return true;
}

void CXYTrace::Save(IChunkWriter* writer)
{
    // The qualifier tells apart channels of one name in different blocks
    // (a maths copy of a logged channel).
    writer->WriteTString("Id", StoredChannelName(m_name));
    writer->WriteBool("Visible", m_visible);
}

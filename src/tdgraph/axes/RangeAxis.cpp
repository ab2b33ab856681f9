/*
 * Implements the axis over one range, with a shared base and one class each for time and distance.
 * The base watches the range and its neighbours, derives the data extent from them, holds the view
 * and writes it to the navigator as the zoom; the derived classes convert between axis values,
 * times, markers and pixels. A main axis owns its offset axes, which copy its view relative to
 * their own origins and never write the zoom. After construction Reset must run, since it sets the
 * origin, the extent and the first view. Notifications from a range can change the view or lead to
 * an offset axis being freed.
 */
#include "tdgraph/axes/RangeAxis.h"

#include <algorithm>
#include <cmath>

#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelProfile.h"
#include "data/IDataArray.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "display/colors/ColorScheme.h"
#include "display/ports/DataPort.h"
#include "display/rangekey/RangeKey.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tdgraph/control/GraphFonts.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/panes/GraphContainer.h"
#include "platform/gdi/Brush.h"

using namespace tdgraph;

namespace tdgraph {

// Turns microseconds into seconds, with three decimals where needed. 5000000 gives 05, and
// 12345678 is rounded to 12346 ms and gives 12.346.
tstring FormatTimeLabel(double microseconds)
{
    const int ms = RoundHalfEven(microseconds / 1000.0);
    // Magnitude in whole milliseconds, with the sign in front.
    const long magnitude = ms < 0 ? -static_cast<long>(ms) : ms;
    // The sign is kept apart because the whole seconds may be zero: -500 ms must read -00.500, and
    // -500 / 1000 alone would lose the minus.
    const wchar_t* sign = ms < 0 ? L"-" : L"";
    tstring text;
    if (static_cast<unsigned>(ms) % 1000u == 0)
        text.Format(L"%s%02ld", sign, magnitude / 1000);
    else
        text.Format(L"%s%02ld%c%03ld", sign, magnitude / 1000, L'.', magnitude % 1000);
    return text;
}

} // namespace tdgraph

CXYRangeAxis::CXYRangeAxis(CXYControl* control, CRange* range) : CXYAxis(control), m_range(range)
{
    // The mask holds the two events that OnNotify tests: 4 for a destroyed range and 0x4000 for a
    // moved one.
    if (m_range) m_range->Subscribe(this, 0x4004);
}

CXYRangeAxis::~CXYRangeAxis()
{
    // The offset axes point back to this axis, so they go while it is still whole.
    m_offsetAxes.clear();
    // Skips the axis's own range, whose subscription is ended separately below.
    ForgetExtentRanges();
    if (m_range) m_range->Unsubscribe(this, 0);
}

// Handles events from the axis's own range and from its neighbours. A neighbour changes only the
// extent, while the own range carries the view with it or, when destroyed, leaves the axis empty.
void CXYRangeAxis::OnNotify(ISubject* subject, DWORD events)
{
    const bool ownRange = m_range && subject == static_cast<ISubject*>(m_range);
    if (events & 4) {
        // Destroyed: no part of the extent may point at it any more.
        std::erase_if(m_extentRanges, [subject](CRange* range) { return static_cast<ISubject*>(range) == subject; });
        if (!ownRange) {
            // The extent is computed again from the ranges that are left.
            if (m_range) UpdateDataExtent();
            return;
        }
        // Its neighbours go with it when the rules divide the log anew; the
        // last of them to go must not become the extent the view is held
        // in. The axis shows nothing more until the graph builds it again.
        m_range = nullptr;
        // The destroyed range has already been taken out of the list, so this unsubscribes only
        // from neighbours that still exist.
        ForgetExtentRanges();
        // An offset axis does not report the loss, since the main range may still be there.
        if (!IsOffsetAxis()) m_control->OnMainRangeDestroyed();
        return;
    }
    if (!m_range || !(events & 0x4000)) return;
    if (!ownRange) {
        // A neighbour in the extent moved: only the extent's ends change.
        UpdateDataExtent();
        m_control->SetPendingBits(kUpdateStatic | kUpdateView);
        m_control->Invalidate();
        return;
    }
    // The range moved (its markers or its offset): the view keeps its
    // place relative to the range's start, which is no move of the user's.
    const CXYNavigator::CFollowScope following(m_control->GetNavigator());
    // Must be read before UpdateOrigin replaces it. With origin 100, a view of 110 to 130 is held
    // as 10 and 30; if the origin moves to 250, the view becomes 260 to 280.
    const double oldOrigin = GetOrigin();
    // While the zoom is delegated the view shows the whole extent, so the requested range is the
    // one to carry along.
    const bool delegated = m_control->GetNavigator().IsZoomDelegated();
    const double min = (delegated ? m_requestedMin : GetViewMin()) - oldOrigin;
    const double max = (delegated ? m_requestedMax : GetViewMax()) - oldOrigin;
    UpdateOrigin();
    // The extent moves with the range, so that the view may follow it.
    UpdateDataExtent();
    SetViewRange(min + GetOrigin(), max + GetOrigin());
    // A local copy, so that nothing of this axis is read once DecideOffsetAxis may have freed it.
    CXYControl* control = m_control;
    control->SetPendingBits(kUpdateStatic | kUpdateView);
    control->Invalidate();
    // Last: deciding may rebuild the offset axes, and this axis may be one
    // of those freed.
    control->GetNavigator().DecideOffsetAxis();
}

// From the earliest start to the latest end of the extent ranges (of the
// range alone without them). Each range is read where it is now: when the
// main range moves, its neighbours stay, and a range moved past a
// neighbour still lies inside.
void CXYRangeAxis::UpdateDataExtent()
{
    // Works on a copy, so that adding the axis's own range as a stand-alone extent leaves the
    // member list empty.
    std::vector<CRange*> ranges = m_extentRanges;
    if (ranges.empty() && m_range) ranges.push_back(m_range);
    // With no range left the last extent stays as it was.
    if (ranges.empty()) return;
    // Starting from real ends rather than zero keeps zero out of the extent. Ranges of 50 to 120
    // and 120 to 180 give 50 to 180.
    double min = GetRangeStart(ranges.front()), max = GetRangeEnd(ranges.front());
    for (CRange* range : ranges) {
        min = std::min(min, GetRangeStart(range));
        max = std::max(max, GetRangeEnd(range));
    }
    m_dataMin = min;
    m_dataMax = max;
    SetFullRange(min, max);
}

void CXYRangeAxis::ForgetExtentRanges()
{
    for (CRange* range : m_extentRanges) {
        // The subscription to the axis's own range must outlast a change of neighbours.
        if (range != m_range) range->Unsubscribe(this, 0);
    }
    m_extentRanges.clear();
}

// Sets the origin, the watched ranges, the extent and then the view, in that order, as the later
// steps read the earlier ones. An empty list makes the axis's own range the whole extent, as for
// offset axes.
void CXYRangeAxis::Reset(const std::vector<CRange*>& extentRanges)
{
    // An offset axis's rectangle is its band's, which the control gives it.
    if (m_parent) SetClamp(false);
    UpdateOrigin();
    if (!m_range) return;
    ForgetExtentRanges();
    // The neighbours are watched too: they move, and they may go first.
    for (CRange* range : extentRanges) {
        // Null entries and repeats are skipped, so a neighbour is subscribed to once and one
        // Unsubscribe is enough.
        if (!range || std::find(m_extentRanges.begin(), m_extentRanges.end(), range) != m_extentRanges.end()) continue;
        m_extentRanges.push_back(range);
        if (range != m_range) range->Subscribe(this, 0x4004);
    }
    UpdateDataExtent();
    ShowAll();
}

// The axis's own range is tried first and includes both its ends. Neighbours exclude their end, so
// of two that meet at 50, the later one gets the time 50. A time outside them all falls back to
// the own range.
CRange* CXYRangeAxis::FindRangeAt(double time) const
{
    if (m_range && m_range->GetStartTime() <= time && time <= m_range->GetEndTime()) return m_range;
    for (CRange* range : m_extentRanges) {
        if (range->GetStartTime() <= time && time < range->GetEndTime()) return range;
    }
    return m_range;
}

bool CXYRangeAxis::ContainsMarker(CMarker* marker) const
{
    double value = 0.0;
    // The end of the extent is outside, and so is a marker that has no value on this axis.
    return GetMarkerValue(marker, value) && m_dataMin <= value && value < m_dataMax;
}

CXYRangeAxis* CXYRangeAxis::FindOffsetAxis(CRange* range) const
{
    for (const auto& axis : m_offsetAxes) {
        if (axis->GetRange() == range) return axis.get();
    }
    return nullptr;
}

// Returns the existing offset axis for the range or makes one of the same kind. This axis keeps
// ownership, so the pointer is good only until KeepOffsetAxes or the destructor frees it.
CXYRangeAxis* CXYRangeAxis::GetOffsetAxis(CRange* range)
{
    if (!range) return nullptr;
    if (CXYRangeAxis* axis = FindOffsetAxis(range)) return axis;
    m_offsetAxes.push_back(MakeAxis(range));
    CXYRangeAxis* axis = m_offsetAxes.back().get();
    // Must come before Reset, which tests m_parent to turn off clamping.
    axis->m_parent = this;
    axis->Reset({});
    // Lines the new axis up by distance from the origin: if the parent shows 10 to 30 past its
    // origin, so does this one.
    axis->SetViewRangeFromOrigin(GetViewMin() - GetOrigin(), GetViewMax() - GetOrigin());
    return axis;
}

// Frees the offset axes of ranges not listed. Pointers to them held elsewhere must be dropped
// first, as BuildOffsetAxes does through the navigator.
void CXYRangeAxis::KeepOffsetAxes(std::initializer_list<CRange*> ranges)
{
    std::erase_if(m_offsetAxes, [ranges](const std::unique_ptr<CXYRangeAxis>& axis) {
        CRange* range = axis->GetRange();
        // An axis whose range was destroyed goes too, even though the list itself may contain
        // null.
        return !range || std::find(ranges.begin(), ranges.end(), range) == ranges.end();
    });
}

void CXYRangeAxis::SetRect(const RECT& rect)
{
    // Ticks depend on the width alone, so a mere move keeps them. The test needs the old rectangle
    // and so comes before the base call.
    if (rect.right - rect.left != m_rect.right - m_rect.left) m_flags |= kAxisTicksStale;
    CXYAxis::SetRect(rect);
}

void CXYRangeAxis::Update()
{
    CXYAxis::Update();
    for (auto& axis : m_offsetAxes) axis->Update();
}

// Stores what was asked for, shows it or the whole extent, passes the result to the offset axes
// and writes the zoom.
void CXYRangeAxis::SetViewRange(double min, double max)
{
    // Kept apart from the shown view: OnNotify uses it under a delegated zoom and ApplyPendingZoom
    // writes it later.
    m_requestedMin = min;
    m_requestedMax = max;
    // A delegated zoom shows the whole data extent whatever is asked.
    if (!m_parent && m_control->GetNavigator().IsZoomDelegated())
        CXYAxis::SetViewRange(m_dataMin, m_dataMax);
    else
        CXYAxis::SetViewRange(min, max);
    // Passes on the view as it now stands, which may differ from the range asked for.
    for (auto& axis : m_offsetAxes) axis->SetViewRangeFromOrigin(GetViewMin() - GetOrigin(), GetViewMax() - GetOrigin());
    // Offset axes follow their parent and never write the zoom.
    if (!m_zoomPending && !m_parent) WriteZoom(min, max);
}

void CXYRangeAxis::SetViewStart(double min)
{
    CXYAxis::SetViewStart(min);
    m_control->SetPendingBits(kUpdateView);
}

void CXYRangeAxis::WriteZoom(double min, double max)
{
    m_control->GetNavigator().WriteViewRange(min, max);
}

// Writes the last requested view once, however many SetViewRange calls came before. In a rebuild,
// Reset and ShowRange both set the view, and the later one is what reaches the navigator.
void CXYRangeAxis::ApplyPendingZoom()
{
    if (!m_zoomPending) return;
    m_zoomPending = false;
    WriteZoom(m_requestedMin, m_requestedMax);
}

// A drag of an offset axis moves its range's offset; a drag of any other
// range axis pans, so the traces follow the pointer.
bool CXYRangeAxis::OnLButtonDown(POINT point, UINT keys)
{
    if (!(keys & MK_LBUTTON)) return true;
    m_dragging = true;
    m_dragStart = point;
    // The state at the press is kept and moves are measured from it, so rounding does not add up
    // over a long drag.
    m_dragViewMin = GetViewMin();
    m_dragOffset = GetOriginOffset();
    return true;
}

bool CXYRangeAxis::OnMouseMove(POINT point, UINT)
{
    if (!m_dragging) return true;
    // Pixel 0 is the view's start, so this is the drag's width in axis units. With 100 to 200 over
    // 500 pixels, 50 pixels to the right give 10: a main axis then starts at 90, and an offset
    // axis lowers its offset by 10.
    const double dv = PixelToValue(point.x - m_dragStart.x) - GetViewMin();
    if (m_parent) {
        // The range's notification may come back through OnNotify and free this axis, so nothing
        // of it may be used afterwards.
        SetRangeOffset(m_dragOffset - dv);
        return true;
    }
    SetViewStart(m_dragViewMin - dv);
    m_control->SetPendingBits(kUpdateStatic | kUpdateMarkerPixels);
    m_control->RedrawFrame();
    return true;
}

bool CXYRangeAxis::OnLButtonUp(POINT, UINT)
{
    m_dragging = false;
    return true;
}

bool CXYRangeAxis::OnSetCursor(POINT)
{
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return true;
}

int CXYRangeAxis::MarkerToPixel(CMarker* marker) const
{
    double value = 0.0;
    if (!marker) return -1;
    GetMarkerValue(marker, value);
    return ValueToPixel(value);
}

// Limits the index to the samples inside the view: if those run from 20 to 80, 5 becomes 20 and 95
// becomes 80. The upper limit is applied last and so wins when the view holds no sample.
void CXYRangeAxis::ClampSampleIndexToView(IDataArray* data, int& index) const
{
    if (!m_range || !data) return;
    double min = 0.0, max = 0.0;
    // Without a time extent, as on a distance axis with no distance array, the index is left
    // alone.
    if (!GetViewTimeExtent(min, max, false)) return;
    index = std::max(index, data->GetSampleIndexAfter(min));
    index = std::min(index, data->GetSampleIndex(max));
}

void CXYRangeAxis::Draw(int pass, HDC dc, bool print)
{
    if (pass == 0 && m_control->GetHorizontalAxis()->GetVisible()) DrawAxis(dc, 0, m_rect.right - m_rect.left, print);
}

// Draws the ticks and labels whose pixel, counted from the rectangle's left edge, lies from the
// first limit up to but not including the second.
void CXYRangeAxis::DrawAxis(HDC dc, int from, int to, bool print)
{
    if (from > to || m_rect.right <= m_rect.left) return;
    const COLORREF color = m_control->GetKindColor(kCptForeground, print);
    // On paper the background is left unfilled.
    if (!print) {
        const platform::Brush fill = platform::Brush::Solid(m_control->GetKindColor(kCptBackground, print));
        ::FillRect(dc, &m_rect, fill);
    }
    platform::ScopedSelectObject selectFont(dc, GetGraphFont(kAxisFont));
    // The caller's text colour and background mode are put back at the end, since the device
    // context is not this axis's own.
    const COLORREF oldText = ::SetTextColor(dc, color);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    if (!HasData()) {
        RECT r = m_rect;
        ::DrawTextW(dc, L"No distance calculated", -1, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    } else {
        platform::Pen pen(::CreatePen(PS_SOLID, 1, color));
        platform::ScopedSelectObject selectPen(dc, pen);
        ::MoveToEx(dc, m_rect.left, m_rect.top, nullptr);
        ::LineTo(dc, m_rect.right, m_rect.top);
        for (int p : GetMinorTicks()) {
            if (p < from || p >= to) continue;
            ::MoveToEx(dc, m_rect.left + p, m_rect.top, nullptr);
            ::LineTo(dc, m_rect.left + p, m_rect.top + 3);
        }
        for (const Label& label : GetLabels()) {
            if (label.pixel < from || label.pixel >= to) continue;
            const int x = m_rect.left + label.pixel;
            ::MoveToEx(dc, x, m_rect.top, nullptr);
            ::LineTo(dc, x, m_rect.top + 4);
            // A box 64 pixels wide centred on the tick. The 5 pixels above and 4 below are the 9
            // that GetLabelHeight adds to the font's height.
            RECT r{x - 32, m_rect.top + 5, x + 32, m_rect.bottom - 4};
            const tstring text = FormatLabel(label.value);
            ::DrawTextW(dc, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        DrawTitle(dc, print);
    }
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldText);
}

// The range key's entry for the axis's range, through the graph's Main
// port, else its Reference port.
CRangeKeyItem* CXYRangeAxis::FindRangeKeyItem() const
{
    for (CDataPortRef* ref : {m_control->GetMainPortRef(), m_control->GetReferencePortRef()})
        if (CRangeKeyItem* item = m_control->GetRangeKeyItem(ref, m_range)) return item;
    return nullptr;
}

// Left of the axis: an offset axis shows its range's offset, the main axis
// the name of its unit.
void CXYRangeAxis::DrawTitle(HDC dc, bool print)
{
    if (m_parent) {
        RECT r{4, m_rect.top, m_rect.left, m_rect.bottom};
        const tstring text = FormatOffset();
        ::DrawTextW(dc, text.c_str(), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The range's swatch from the range key, as the key shows it.
        if (CRangeKeyItem* item = FindRangeKeyItem()) {
            // A square whose right edge touches the axis, on top of the strip that holds the
            // offset text.
            RECT swatch{m_rect.left - kSwatchSize, m_rect.top, m_rect.left, m_rect.top + kSwatchSize};
            item->DrawSwatch(dc, swatch, print ? 1 : 0);
        }
        return;
    }
    IUnit* unit = GetTitleUnit();
    if (!unit) return;
    RECT r{4, m_rect.top, m_rect.left - 4, m_rect.bottom};
    const tstring name = unit->GetName();
    ::DrawTextW(dc, name.c_str(), -1, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Lines stand at the labelled ticks and not at the minor ones, with the same pixel limits as the
// labels, so grid and labels agree.
void CXYRangeAxis::DrawGridLines(HDC dc, bool print, CXYGraphContainer* container)
{
    if (!container || !HasData()) return;
    LOGBRUSH brush{BS_SOLID, m_control->GetKindColor(kCptDataGrid, print), 0};
    // PS_ALTERNATE sets every other pixel; it needs a cosmetic pen, whose width must be 1.
    platform::Pen pen(::ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr));
    platform::ScopedSelectObject select(dc, pen);
    for (const Label& label : GetLabels()) {
        if (label.pixel < 0 || label.pixel >= m_rect.right - m_rect.left) continue;
        container->DrawVerticalLine(dc, m_rect.left + label.pixel);
    }
}

// ---- time ----

void CXYTimeAxis::UpdateOrigin()
{
    SetOrigin(m_range ? m_range->GetStartTime() : 0.0, GetRangeOffset());
}

double CXYTimeAxis::GetRangeOffset() const
{
    // Only an offset axis takes its range's offset into account; on the main axis the range stays
    // at its recorded place.
    return IsOffsetAxis() && m_range ? m_range->GetOffsetTime() : 0.0;
}

void CXYTimeAxis::SetRangeOffset(double offset)
{
    // A drag gives fractions of a microsecond, and the range gets a whole number: 1234.4 becomes
    // 1234.
    if (m_range) m_range->SetTimeOffset(std::nearbyint(offset));
}

tstring CXYTimeAxis::FormatOffset() const
{
    tstring text;
    // Microseconds shown as seconds with the sign always written, so 1500000 gives +1.50.
    text.Format(L"%+.*f", 2, GetOriginOffset() / 1e6);
    return text;
}

CXYTimeAxis::CXYTimeAxis(CXYControl* control, CRange* range) : CXYRangeAxis(control, range)
{
    CChannelProfile* profile = control ? control->GetChannelProfile() : nullptr;
    // The unit serves the title; without a quantity manager the time axis is left without this
    // lookup's result.
    if (IQuantityMgr* quantities = profile ? profile->GetQuantityMgr() : nullptr) m_unit = quantities->FindUnit("s");
}

std::unique_ptr<CXYRangeAxis> CXYTimeAxis::MakeAxis(CRange* range) const
{
    return std::make_unique<CXYTimeAxis>(m_control, range);
}

bool CXYTimeAxis::PixelToTime(int pixel, double& time) const
{
    time = PixelToValue(pixel);
    return true;
}

bool CXYTimeAxis::GetMarkerValue(CMarker* marker, double& value) const
{
    return marker && marker->GetAbsoluteTime(value);
}

void CXYTimeAxis::SetMarkerValue(double value, CMarker* marker)
{
    if (!marker) return;
    // Unlike SetMarkerTime, this keeps the marker inside the data extent.
    marker->SetAbsoluteTime(std::clamp(value, GetFullMin(), GetFullMax()));
}

void CXYTimeAxis::SetMarkerTime(CMarker* marker, double time)
{
    if (marker) marker->SetAbsoluteTime(time);
}

bool CXYTimeAxis::GetViewTimeExtent(double& min, double& max, bool relative) const
{
    min = GetViewMin() - (relative ? GetOrigin() : 0.0);
    max = GetViewMax() - (relative ? GetOrigin() : 0.0);
    return true;
}

bool CXYTimeAxis::IsSpanAllowed(double min, double max) const
{
    // Ends in reverse order count the same, and a span of exactly the minimum is refused.
    return std::fabs(min - max) > kMinimumTimeSpan;
}

void CXYTimeAxis::ShowRange(CRange* range)
{
    if (range) SetViewRange(range->GetStartTime(), range->GetEndTime());
}

void CXYTimeAxis::ShowAll()
{
    CRange* range = GetRange();
    if (!range) return;
    double start = range->GetStartTime(), end = range->GetEndTime();
    // The session may put other default ends in place of the range's own, which stand when there
    // is no session.
    if (IControlSession* session = m_control->GetWorksheetSession()) session->GetDefaultTimeExtent(range, start, end);
    SetViewRange(start, end);
}

// Moves the markers of the range the port already holds, then sets that same range on the port
// again with the control as source.
void CXYTimeAxis::WriteRangeToPort(CRangeDataPort* port, double min, double max)
{
    CRange* range = nullptr;
    if (!port || !port->GetValue(&range) || !range) return;
    range->GetStartMarker()->SetAbsoluteTime(min);
    range->GetEndMarker()->SetAbsoluteTime(max);
    port->SetValue(m_control->AsDataPortSource(), range);
}

double CXYTimeAxis::GetRangeStart(CRange* range) const
{
    return range ? range->GetStartTime() : 0.0;
}

double CXYTimeAxis::GetRangeEnd(CRange* range) const
{
    return range ? range->GetEndTime() : 0.0;
}

double CXYTimeAxis::GetRangeLength(CRange* range) const
{
    return range ? range->GetDuration() : 0.0;
}

// ---- distance ----

CXYDistanceAxis::CXYDistanceAxis(CXYControl* control, CRange* range) : CXYRangeAxis(control, range)
{
    // Without a range or its distance array m_distance stays empty: unit conversions then pass
    // values through, and lookups of time fail.
    if (!range) return;
    IFloatDataArray* array = range->GetDistanceArray();
    if (!array) return;
    m_distance.Attach(array);
    m_arrayUnit = array->GetUnit();
    if (CChannel* channel = range->GetDistanceChannel()) {
        if (CChannelDescriptor* descriptor = channel->GetDescriptor()) m_unit = descriptor->GetUnit();
    }
}

// Converts from the array's unit to the shown one by way of SI: 1500 in metres becomes 1.5 where
// kilometres are shown. With a unit missing, or both the same, the value passes unchanged and
// skips the rounding to float.
double CXYDistanceAxis::ToDisplay(double distance) const
{
    if (!m_distance || !m_unit || !m_arrayUnit || m_unit == m_arrayUnit) return distance;
    return m_unit->FromSI(m_arrayUnit->ToSI(static_cast<float>(distance)));
}

// The inverse of ToDisplay, for values on their way back to ranges, markers and the array. Both
// must test the same conditions, or values would not survive the round trip.
double CXYDistanceAxis::FromDisplay(double distance) const
{
    if (!m_distance || !m_unit || !m_arrayUnit || m_unit == m_arrayUnit) return distance;
    return m_arrayUnit->FromSI(m_unit->ToSI(static_cast<float>(distance)));
}

bool CXYDistanceAxis::DistanceToTime(double distance, double& time) const
{
    // The range's own search, so that the axis and the markers agree.
    return m_distance && m_range && m_range->DistanceToTime(static_cast<float>(distance), time);
}

tstring CXYDistanceAxis::FormatLabel(double value) const
{
    tstring text;
    text.Format(L"%.*f", GetDecimals(), value);
    return text;
}

void CXYDistanceAxis::UpdateOrigin()
{
    // Origin, extent and view are all in the shown unit, so distances from the range are converted
    // here first.
    SetOrigin(m_range ? ToDisplay(m_range->GetStartDistance()) : 0.0, GetRangeOffset());
}

double CXYDistanceAxis::GetRangeOffset() const
{
    return ToDisplay(IsOffsetAxis() && m_range ? m_range->GetOffsetDistance() : 0.0);
}

void CXYDistanceAxis::SetRangeOffset(double offset)
{
    // The range stores its offset in its own unit, so the conversion is undone.
    if (m_range) m_range->SetDistanceOffset(static_cast<float>(FromDisplay(offset)));
}

tstring CXYDistanceAxis::FormatOffset() const
{
    tstring text;
    text.Format(L"%+.*f", GetDecimals(), GetOriginOffset());
    return text;
}

std::unique_ptr<CXYRangeAxis> CXYDistanceAxis::MakeAxis(CRange* range) const
{
    return std::make_unique<CXYDistanceAxis>(m_control, range);
}

bool CXYDistanceAxis::PixelToTime(int pixel, double& time) const
{
    // Goes from pixel to shown distance, to the array's unit, to time; it fails where the range
    // finds no time for the distance.
    return DistanceToTime(FromDisplay(PixelToValue(pixel)), time);
}

int CXYDistanceAxis::TimeToPixel(double time) const
{
    float distance = 0.0f;
    // -1 stands for a time to which the array gives no distance.
    if (!m_distance || !m_distance->GetValueAtTime(time, distance)) return -1;
    return ValueToPixel(ToDisplay(distance));
}

bool CXYDistanceAxis::GetMarkerValue(CMarker* marker, double& value) const
{
    float distance = 0.0f;
    if (!marker || !marker->GetAbsoluteDistance(distance)) return false;
    value = ToDisplay(distance);
    return true;
}

void CXYDistanceAxis::SetMarkerValue(double value, CMarker* marker)
{
    if (!marker) return;
    // The full range is in the shown unit, so the clamp has to come before the conversion.
    value = std::clamp(value, GetFullMin(), GetFullMax());
    marker->SetAbsoluteDistance(static_cast<float>(FromDisplay(value)));
}

void CXYDistanceAxis::SetMarkerTime(CMarker* marker, double time)
{
    float distance = 0.0f;
    if (!marker || !m_distance) return;
    m_distance->GetValueAtTime(time, distance);
    // The array's distance is already in the unit markers take, so no conversion is needed here.
    marker->SetAbsoluteDistance(distance);
}

bool CXYDistanceAxis::GetViewTimeExtent(double& min, double& max, bool relative) const
{
    if (!m_distance) return false;
    const double shift = relative && m_range ? m_range->GetStartTime() : 0.0;
    double t = 0.0;
    // An end that has no time leaves the caller's variable as it was, while the method still
    // returns true, so callers set both beforehand.
    if (DistanceToTime(FromDisplay(GetViewMin()), t)) min = t - shift;
    if (DistanceToTime(FromDisplay(GetViewMax()), t)) max = t - shift;
    return true;
}

// The limit is on the time covered and not on the distance, so the same minimum span holds for
// both kinds of axis. A span with an end that has no time is refused.
bool CXYDistanceAxis::IsSpanAllowed(double min, double max) const
{
    double a = 0.0, b = 0.0;
    if (!DistanceToTime(FromDisplay(min), a) || !DistanceToTime(FromDisplay(max), b)) return false;
    return std::fabs(a - b) > kMinimumTimeSpan;
}

void CXYDistanceAxis::ShowRange(CRange* range)
{
    if (range) SetViewRange(ToDisplay(range->GetStartDistance()), ToDisplay(range->GetEndDistance()));
}

void CXYDistanceAxis::WriteRangeToPort(CRangeDataPort* port, double min, double max)
{
    CRange* range = nullptr;
    if (!port || !port->GetValue(&range) || !range) return;
    // The ends arrive in the shown unit and go back to the markers' unit before they are stored.
    range->GetStartMarker()->SetAbsoluteDistance(static_cast<float>(FromDisplay(min)));
    range->GetEndMarker()->SetAbsoluteDistance(static_cast<float>(FromDisplay(max)));
    port->SetValue(m_control->AsDataPortSource(), range);
}

double CXYDistanceAxis::GetRangeStart(CRange* range) const
{
    return range ? ToDisplay(range->GetStartDistance()) : 0.0;
}

double CXYDistanceAxis::GetRangeEnd(CRange* range) const
{
    return range ? ToDisplay(range->GetEndDistance()) : 0.0;
}

double CXYDistanceAxis::GetRangeLength(CRange* range) const
{
    return range ? ToDisplay(range->GetLength()) : 0.0;
}

void CXYDistanceAxis::OnNotify(ISubject* subject, DWORD events)
{
    // The array is let go before the base class runs, because the base sets m_range to null and
    // this test could no longer match.
    if (subject == m_range && (events & 4)) m_distance = nullptr;
    CXYRangeAxis::OnNotify(subject, events);
}

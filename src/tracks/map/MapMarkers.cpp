/*
 * Draws what sits on or across the track line, namely section ticks, the start arrow, cursors and
 * the zoom band, and handles dragging. For ticks, arrow and cursors, Update only notes that pixels
 * are stale, Layout turns a distance into client pixels through the contour offset and the model
 * transform, and Draw paints nothing while a layout is pending. The zoom band rebuilds its
 * polygons inside Draw instead. A successful press stores the node as the captured one. A section
 * marker gets its new position when the drag ends, while a data port cursor writes to its port on
 * each move.
 */
#include "tracks/map/MapMarkers.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "core/TextConversion.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "display/ports/DataPort.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tracks/Matrix3x3.h"
#include "tracks/SizesScheme.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"
#include "tracks/map/TrackMap.h"

namespace {

// Pixels the press may lie off the track line to grab a cursor.
constexpr float kHitPixels = 10.0f;
// How far a marker's box reaches beyond its tick.
constexpr int kTickBoxMargin = 4;

// The model point of a track point moved to a contour, in client pixels.
POINT ContourPixel(CTrackMap* map, CTrackPoint& point, float contourIndex)
{
    // The shift to the contour happens in model units and only its result is turned into pixels,
    // so the order of the two calls matters.
    POINT model{};
    map->GetContourRoot()->OffsetPoint(model, point, contourIndex);
    return map->GetModelRoot()->ModelToClient(model);
}

int HitTolerance(CTrackMap* map)
{
    // The hit test runs in model units, so the pixel tolerance is scaled first: at scale 2 the 10
    // pixels become 20 units.
    return static_cast<int>(std::lround(map->GetModelRoot()->GetScale() * kHitPixels));
}

void DrawLine(HDC dc, POINT from, POINT to)
{
    ::MoveToEx(dc, from.x, from.y, nullptr);
    ::LineTo(dc, to.x, to.y);
}

} // namespace

// Wraps into the range above 0 up to and including length, so the start line counts as the end of
// the lap. On a length of 1000, 0 gives 1000, 1200 gives 200 and -200 gives 800.
float WrapDistanceOpen(float distance, float length)
{
    // A NaN or infinite value would turn into NaN in fmod and slip through the comparisons below.
    if (!std::isfinite(distance) || !std::isfinite(length)) return 0.0f;
    if (length <= 0.0f) return distance;
    float wrapped = std::fmod(distance, length);
    if (wrapped <= 0.0f) wrapped += length;
    return wrapped;
}

// Wraps into 0 to length with both ends kept: on a length of 1000, 0 stays 0 and 1000 stays 1000,
// while 1200 gives 200 and -200 gives 800.
float WrapDistanceClosed(float distance, float length)
{
    if (!std::isfinite(distance) || !std::isfinite(length)) return 0.0f;
    if (length <= 0.0f) return distance < 0.0f ? 0.0f : distance;
    if (distance > length) {
        float wrapped = std::fmod(distance, length);
        // Whole laps going forward land on the end, so 2000 on a length of 1000 gives 1000; going
        // back, -1000 gives 0.
        if (wrapped == 0.0f) wrapped = length;
        return wrapped < 0.0f ? 0.0f : wrapped;
    }
    if (distance < 0.0f) {
        float wrapped = std::fmod(distance, length);
        if (wrapped < 0.0f) wrapped += length;
        return wrapped > length ? length : wrapped;
    }
    return distance;
}

void CTMSectMarkerBase::Update(DWORD flags, const RECT& rect, HDC dc)
{
    CTMIDNode::Update(flags, rect, dc);
    // From here on Draw skips the tick until Layout has run.
    if (flags & kTMDirtyLayout) m_state |= kNeedsLayout;
}

void CTMSectMarkerBase::Layout(const RECT&, HDC)
{
    CTrackMap* map = GetMap();
    CTrack* track = GetTrack();
    if (!(m_state & kNeedsLayout) || !map || !track || map->GetContourCount() < 1) return;
    const float d = GetDistance();
    CTrackPoint point;
    // A distance off the track leaves the flag set, so the tick stays hidden instead of showing at
    // its former place, and the next Layout tries again.
    if (d < 0.0f || d > track->GetLength() || !track->GetPointAtDistance(d, point)) return;
    const float outermost = static_cast<float>(map->GetContourCount() - 1);
    // The tick reaches half a contour spacing past both edges: with three contours it runs from
    // index 2.5 to -0.5, which is 30 pixels.
    m_outer = ContourPixel(map, point, outermost + 0.5f);
    m_inner = ContourPixel(map, point, -0.5f);
    m_state &= ~kNeedsLayout;
}

void CTMSectMarkerBase::Draw(const RECT&, HDC dc, int printing)
{
    CTrackMap* map = GetMap();
    if ((m_state & kNeedsLayout) || !map) return;
    platform::Pen pen = platform::Pen::Make(PS_SOLID, map->GetSize(kDetailSize), map->GetForegroundColor(printing));
    platform::ScopedSelectObject penIn(dc, pen.Handle());
    DrawLine(dc, m_outer, m_inner);
}

RECT CTMSectMarkerBase::TickBox() const
{
    // The ends lie in any order depending on the track's heading, and PtInRect needs a sorted
    // rectangle. The margin gives an upright or level tick, which has no width or height of its
    // own, an area to hit.
    RECT box{std::min(m_outer.x, m_inner.x), std::min(m_outer.y, m_inner.y), std::max(m_outer.x, m_inner.x),
             std::max(m_outer.y, m_inner.y)};
    ::InflateRect(&box, kTickBoxMargin, kTickBoxMargin);
    return box;
}

CTMSectMarker::CTMSectMarker(float distance) : m_distance(distance)
{
    char id[64];
    // Distances that agree to four decimals share an id: 12.5 gives CTMSectMarker.12.5000.
    std::snprintf(id, sizeof(id), "CTMSectMarker.%.4f", static_cast<double>(distance));
    SetId(id);
}

// The marker must not be null, because its name is read here to form the id.
CTMEditSectMarker::CTMEditSectMarker(CTrackMarker* marker)
    : CTMSectMarkerBase("CTMEditSectMarker." + ToUtf8(marker->GetName())), m_marker(marker)
{
}

float CTMEditSectMarker::GetDistance() const
{
    // During a drag the node reports the dragged position while the marker keeps its old one until
    // OnEndDrag.
    return (m_state & kDragging) ? m_dragDistance : m_marker->GetPosition();
}

void CTMEditSectMarker::Draw(const RECT& rect, HDC dc, int printing)
{
    if (!(m_state & (kDragging | kHighlighted))) {
        CTMSectMarkerBase::Draw(rect, dc, printing);
        return;
    }
    CTrackMap* map = GetMap();
    if ((m_state & kNeedsLayout) || !map) return;
    // Dragging wins over the highlight when both states are set.
    const COLORREF color = (m_state & kDragging) ? RGB(255, 0, 0) : RGB(0, 255, 0);
    platform::Pen pen = platform::Pen::Make(PS_SOLID, map->GetSize(kDetailSize) + 1, color);
    {
        platform::ScopedSelectObject penIn(dc, pen.Handle());
        DrawLine(dc, m_outer, m_inner);
    }
    if (!(m_state & kDragging)) return;
    // Width 1 is needed here, as GDI draws a wider pen of this style solid.
    platform::Pen dots = platform::Pen::Make(PS_DOT, 1, map->GetForegroundColor(printing));
    platform::ScopedSelectObject dotsIn(dc, dots.Handle());
    const RECT box = TickBox();
    // Polyline does not close a figure, so the first corner is repeated as the fifth point.
    const POINT corners[] = {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom},
                             {box.left, box.bottom}, {box.left, box.top}};
    ::Polyline(dc, corners, 5);
}

bool CTMEditSectMarker::HitTest(POINT client, int* distance)
{
    // While a layout is pending the stored pixels are out of date and must not be hit.
    if (m_state & kNeedsLayout) return false;
    const RECT box = TickBox();
    if (!::PtInRect(&box, client)) return false;
    // Measured from the middle of the box so the root can choose between overlapping ticks: 3
    // pixels across and 4 down give 5.
    const double dx = client.x - (box.left + box.right) / 2.0;
    const double dy = client.y - (box.top + box.bottom) / 2.0;
    *distance = static_cast<int>(std::lround(std::sqrt(dx * dx + dy * dy)));
    return true;
}

void CTMEditSectMarker::BeginDrag(CTMRenderTreeNode** captured, int* code, INT_PTR* value)
{
    *captured = this;
    // Starts from the marker's own position, so GetDistance gives the same value when the dragging
    // state switches its source.
    m_dragDistance = m_marker->GetPosition();
    m_state |= kDragging | kNeedsLayout;
    // Without a section category both neighbours stay null, and OnDrag then applies no limits.
    m_previous = m_next = nullptr;
    if (CTrackSectionCat* category = m_marker->GetSectionCategory())
        category->GetNeighbourMarkers(m_marker, m_previous, m_next);
    MarkDirty(kTMDirtySectMarkers | kTMDirtyRedraw);
    InvalidateMap();
    *code = kTMItemMarkerDragBegun;
    *value = reinterpret_cast<INT_PTR>(this);
}

void CTMEditSectMarker::OnDrag(POINT, POINT model, UINT keys)
{
    CTrack* track = GetTrack();
    if (!(m_state & kDragging) || !(keys & MK_LBUTTON) || !track) return;
    CTrackPoint nearest;
    // No tolerance applies here: the pointer may stray far from the line and the marker still
    // follows the nearest track point.
    if (!track->FindNearestPoint(model, nearest)) return;
    float candidate = nearest.distance;
    if (m_previous && m_next) {
        // If the same marker is the neighbour on both sides there is no stretch between two
        // positions to clamp to, so the candidate is only kept away from that one marker.
        if (m_previous == m_next)
            candidate = ClampPositionAwayFromMarker(candidate, track->GetLength(), m_previous->GetPosition());
        else
            candidate = ClampPositionBetweenMarkers(candidate, m_previous->GetPosition(), m_next->GetPosition());
    }
    // Compared after clamping, so pulling further against a limit causes no more redraws.
    if (candidate == m_dragDistance) return;
    m_dragDistance = candidate;
    m_state |= kNeedsLayout;
    MarkDirty(kTMDirtySectMarkers | kTMDirtyRedraw);
    InvalidateMap();
}

void CTMEditSectMarker::OnEndDrag(int* code, INT_PTR* value)
{
    if (!(m_state & kDragging)) return;
    m_state &= ~kDragging;
    m_previous = m_next = nullptr;
    m_state |= kNeedsLayout;
    MarkDirty(kTMDirtySectMarkers | kTMDirtyRedraw);
    InvalidateMap();
    // The only place where a drag reaches the marker. A press without a move writes back the
    // position read in BeginDrag.
    m_marker->SetPosition(m_dragDistance);
    if (CTrackSectionCat* category = m_marker->GetSectionCategory()) category->SetEditedByHand(true);
    *code = kTMItemMarkerMoved;
    *value = reinterpret_cast<INT_PTR>(this);
}

void CTMEditSectMarker::SetHighlight(bool on)
{
    const DWORD state = on ? (m_state | kHighlighted) : (m_state & ~kHighlighted);
    // An unchanged state asks for no redraw. Unlike the drag methods, this one does not invalidate
    // the map itself.
    if (state == m_state) return;
    m_state = state;
    MarkDirty(kTMDirtyRedraw);
}

bool CTMSectMarkersRoot::OnLButtonDown(POINT client, POINT, CTMRenderTreeNode** captured, int* code, INT_PTR* value)
{
    CTMEditSectMarker* best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    for (CTMRenderTreeNode* child : GetChildren()) {
        auto* marker = dynamic_cast<CTMEditSectMarker*>(child);
        int distance = 0;
        // Boxes of close markers overlap, so every child is tested and the nearest centre wins; on
        // a tie the earlier child keeps it. HitTest sets the distance only on a hit.
        if (marker && marker->HitTest(client, &distance) && distance < bestDistance) {
            best = marker;
            bestDistance = distance;
        }
    }
    if (!best) return false;
    best->BeginDrag(captured, code, value);
    return true;
}

CTMSectMarkerBase* CTMSectMarkersRoot::FindByDistance(float distance) const
{
    for (CTMRenderTreeNode* child : GetChildren()) {
        auto* marker = dynamic_cast<CTMSectMarkerBase*>(child);
        // An exact comparison without tolerance, so the caller needs the very value the marker
        // holds; a marker being dragged is matched by its dragged position.
        if (marker && marker->GetDistance() == distance) return marker;
    }
    return nullptr;
}

CTMEditSectMarker* CTMSectMarkersRoot::FindEditMarker(CTrackMarker* marker) const
{
    for (CTMRenderTreeNode* child : GetChildren()) {
        auto* edit = dynamic_cast<CTMEditSectMarker*>(child);
        if (edit && edit->GetTrackMarker() == marker) return edit;
    }
    return nullptr;
}

void CTMSectMarkersRoot::ClearHighlights()
{
    for (CTMRenderTreeNode* child : GetChildren()) {
        if (auto* edit = dynamic_cast<CTMEditSectMarker*>(child)) edit->SetHighlight(false);
    }
}

void CTMSectMarkersRoot::LayoutAll(const RECT& rect, HDC dc)
{
    for (CTMRenderTreeNode* child : GetChildren()) {
        if (auto* marker = dynamic_cast<CTMSectMarkerBase*>(child)) marker->Layout(rect, dc);
    }
}

void CTMStartMarker::Update(DWORD flags, const RECT& rect, HDC dc)
{
    CTMRenderTreeNode::Update(flags, rect, dc);
    if (flags & kTMDirtyLayout) m_needsLayout = true;
}

void CTMStartMarker::SetDistance(float distance)
{
    if (distance == m_distance) return;
    m_distance = distance;
    // Nothing is marked dirty here, unlike in CTMCursor, so the new place shows only after a
    // layout and redraw asked for elsewhere.
    m_needsLayout = true;
}

void CTMStartMarker::Layout(const RECT&, HDC)
{
    CTrackMap* map = GetMap();
    CTrack* track = GetTrack();
    CTrackPoint point;
    if (!m_needsLayout || !map || !track || map->GetContourCount() < 1 ||
        !track->GetPointAtDistance(m_distance, point))
        return;
    const float outermost = static_cast<float>(map->GetContourCount() - 1);
    // The arrow starts one spacing beyond the tick: with a single contour the tick ends 5 pixels
    // from the track line and the arrow begins at 15.
    const POINT base = ContourPixel(map, point, outermost + 1.5f);
    m_outer = ContourPixel(map, point, outermost + 0.5f);
    m_inner = ContourPixel(map, point, -0.5f);
    BuildArrow(point.GetHeading(), base);
    m_needsLayout = false;
}

void CTMStartMarker::BuildArrow(float heading, POINT base)
{
    // The shape is in pixels, so it keeps its size at any zoom. It points along positive x from
    // the middle of its tail, which lands on the base point.
    static constexpr POINT kShape[kArrowPoints] = {{0, -2}, {10, -2}, {10, -5}, {15, 0}, {10, 5}, {10, 2}, {0, 2}};
    CMatrix3x3 rotation;
    // The heading is negated because pixel y grows downwards. At heading 0 the tip lies 15 pixels
    // to the right of the base.
    rotation.SetRotation(-heading, POINT{0, 0});
    for (int k = 0; k < kArrowPoints; ++k) {
        float x = static_cast<float>(kShape[k].x);
        float y = static_cast<float>(kShape[k].y);
        rotation.TransformPoint(x, y);
        m_arrow[k] = POINT{std::lround(x) + base.x, std::lround(y) + base.y};
    }
}

void CTMStartMarker::Draw(const RECT&, HDC dc, int printing)
{
    CTrackMap* map = GetMap();
    if (m_needsLayout || !map) return;
    const COLORREF mark = map->GetMarkColor(printing);
    {
        platform::Pen tick = platform::Pen::Make(PS_SOLID, map->GetSize(kDetailSize), mark);
        platform::ScopedSelectObject tickIn(dc, tick.Handle());
        DrawLine(dc, m_outer, m_inner);
    }
    platform::Pen outline = platform::Pen::Make(PS_SOLID, 1, map->GetForegroundColor(printing));
    platform::Brush fill = platform::Brush::Solid(mark);
    platform::ScopedSelectObject outlineIn(dc, outline.Handle());
    platform::ScopedSelectObject fillIn(dc, fill.Handle());
    ::Polygon(dc, m_arrow, kArrowPoints);
}

void CTMCursor::Update(DWORD flags, const RECT& rect, HDC dc)
{
    CTMIDNode::Update(flags, rect, dc);
    if (flags & kTMDirtyLayout) m_needsLayout = true;
}

void CTMCursor::SetDistance(float distance)
{
    if (distance == m_distance) return;
    m_distance = distance;
    m_needsLayout = true;
    // Only the cursor flag is raised, so moving a cursor does not make markers or bands lay
    // themselves out again.
    MarkDirty(kTMDirtyCursor);
}

void CTMCursor::Layout(const RECT&, HDC)
{
    CTrackMap* map = GetMap();
    CTrack* track = GetTrack();
    if (!m_needsLayout || !map || !track || map->GetContourCount() < 1) return;
    // Distances past either end are drawn a lap further on or back; the
    // stored distance stays as set.
    const float d = WrapDistanceClosed(m_distance, track->GetLength());
    CTrackPoint point;
    if (!track->GetPointAtDistance(d, point)) return;
    const POINT c = ContourPixel(map, point, static_cast<float>(m_index));
    const int s = map->GetSize(kCursorSize);
    // Right and bottom are counted from left and top so that odd sizes keep their full width: size
    // 7 runs from 3 before the centre to 4 after it.
    m_disc = RECT{c.x - s / 2, c.y - s / 2, c.x - s / 2 + s, c.y - s / 2 + s};
    m_needsLayout = false;
}

void CTMCursor::Draw(const RECT&, HDC dc, int printing)
{
    CTrackMap* map = GetMap();
    if (m_needsLayout || !map) return;
    platform::Pen outline = platform::Pen::Make(PS_SOLID, 1, map->GetForegroundColor(printing));
    platform::Brush fill = platform::Brush::Solid(m_color);
    platform::ScopedSelectObject outlineIn(dc, outline.Handle());
    platform::ScopedSelectObject fillIn(dc, fill.Handle());
    ::Ellipse(dc, m_disc.left, m_disc.top, m_disc.right, m_disc.bottom);
}

bool CTMDataPortCursor::OnLButtonDown(POINT, POINT model, CTMRenderTreeNode** captured, int* code, INT_PTR* value)
{
    // Cleared first, so a press that misses cannot leave an earlier drag running.
    m_dragging = false;
    CTrackMap* map = GetMap();
    CTrack* track = GetTrack();
    CTrackPoint hit, nearest;
    // This test only decides whether the press is close enough to the line; the distance itself
    // comes from the nearest point below.
    if (!map || !track || !track->HitTestSegments(model, HitTolerance(map), hit)) return false;
    if (!track->FindNearestPoint(model, nearest)) return false;
    *captured = this;
    m_dragging = true;
    // The cursor goes to the pressed place at once, before the pointer moves.
    MoveTo(nearest.distance);
    *code = kTMItemCursorDragBegun;
    *value = reinterpret_cast<INT_PTR>(this);
    return true;
}

void CTMDataPortCursor::OnDrag(POINT, POINT model, UINT keys)
{
    CTrack* track = GetTrack();
    CTrackPoint nearest;
    if (!m_dragging || !(keys & MK_LBUTTON) || !track || !track->FindNearestPoint(model, nearest)) return;
    MoveTo(nearest.distance);
}

void CTMDataPortCursor::OnEndDrag(int* code, INT_PTR* value)
{
    m_dragging = false;
    *code = kTMItemCursorDragEnded;
    *value = reinterpret_cast<INT_PTR>(this);
}

// Sends a track distance out through the data port; m_distance is not touched here. If the range,
// the port or its marker is absent, nothing happens.
void CTMDataPortCursor::MoveTo(float distance)
{
    if (!m_port || !m_range) return;
    auto* port = dynamic_cast<CMarkerDataPort*>(m_port->GetPort());
    CMarker* marker = nullptr;
    if (!port || !port->GetValue(&marker) || !marker) return;
    // Track distances may count from the start of the range: with a start of 5000, a point at 120
    // becomes 5120.
    const float v = m_addRangeStart ? distance + m_range->GetStartDistance() : distance;
    if (m_moveMode == 1) {
        marker->SetAbsoluteDistance(v);
    } else {
        double time = 0.0;
        // A distance for which the range has no time leaves the marker as it was.
        if (!m_range->DistanceToTime(v, time)) return;
        marker->SetAbsoluteTime(time);
    }
    // The marker was changed in place, so it is handed back for the port to take the change as
    // well.
    port->SetValue(nullptr, marker);
}

void CTMCursorContainer::LayoutCursors(const RECT& rect, HDC dc)
{
    for (CTMRenderTreeNode* child : GetChildren()) {
        if (auto* cursor = dynamic_cast<CTMCursor*>(child)) cursor->Layout(rect, dc);
    }
}

void CTMCursorContainer::DrawCursors(const RECT& rect, HDC dc, int printing)
{
    // Cursor discs are in client pixels, so a world transform still set on the device context
    // would shift and scale them.
    CTMOverlaysRoot::ResetTransform(dc);
    for (CTMRenderTreeNode* child : GetChildren()) {
        if (child->IsVisible()) child->Draw(rect, dc, printing);
    }
}

void CTMZoomInd::Update(DWORD flags, const RECT& rect, HDC dc)
{
    CTMIDNode::Update(flags, rect, dc);
    if (flags & kTMDirtyLayout) m_needsRebuild = true;
}

void CTMZoomInd::Prune()
{
    CTMIDNode::Prune();
    Clear();
}

void CTMZoomInd::SetRange(float from, float to)
{
    // The range is kept as given and may span the start line or several laps; Rebuild does the
    // wrapping.
    if (from == m_from && to == m_to) return;
    m_from = from;
    m_to = to;
    m_needsRebuild = true;
    MarkDirty(kTMDirtyRedraw);
}

void CTMZoomInd::Rebuild()
{
    Clear();
    CTrack* track = GetTrack();
    CTrackMap* map = GetMap();
    // Written as a negated comparison so that NaN is turned away along with empty and reversed
    // ranges.
    if (!track || !map || !(m_from < m_to)) return;
    const float length = track->GetLength();
    struct Interval {
        float from, to;
    } intervals[2] = {};
    int count = 0;
    // Tested before wrapping, which would lose the full laps: 200 to 1300 on a length of 1000
    // would shrink to 200 to 300.
    if (m_to - m_from >= length) {
        intervals[count++] = {0.0f, length};
    } else {
        const float from = WrapDistanceOpen(m_from, length);
        const float to = WrapDistanceOpen(m_to, length);
        // A range across the start line is split: 900 to 1100 on a length of 1000 wraps to 900 and
        // 100, giving 0 to 100 and 900 to 1000.
        if (from >= to) {
            intervals[count++] = {0.0f, to};
            intervals[count++] = {from, length};
        } else {
            intervals[count++] = {from, to};
        }
    }
    const float scale = map->GetModelRoot()->GetScale();
    // The 10 has to match kContourSpacing in Contours.cpp, or the band would drift off its
    // contour.
    float offset = 10.0f * static_cast<float>(m_index) * scale;
    if (track->IsClockwise()) offset = -offset;
    // Where the contour's band is wider than one pixel, this one reaches 2 pixels beyond it on
    // each side.
    const int width = map->GetSize(kMaterialSize) + 4;
    for (int k = 0; k < count; ++k) {
        // Drops empty pieces: a range of 0 to 300 on a length of 1000 wraps its start to 1000 and
        // leaves a second piece from 1000 to 1000.
        if (intervals[k].from < intervals[k].to) AddBand(intervals[k].from, intervals[k].to, width, offset, scale, track);
    }
}

void CTMZoomInd::Draw(const RECT&, HDC dc, int printing)
{
    // Building waits for the draw, so several range changes in between cost one rebuild.
    if (m_needsRebuild) {
        Rebuild();
        m_needsRebuild = false;
    }
    CTrackMap* map = GetMap();
    CTMPolyMixin::Draw(dc, map ? map->GetForegroundColor(printing) : RGB(0, 0, 0));
}

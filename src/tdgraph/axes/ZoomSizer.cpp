/*
 * Draws a frame around the zoom range over the data area and lets the user drag its edges or move
 * it whole. Layout, run from Draw, leaves behind the hit rectangles that the cursor and mouse
 * handlers test, so what can be grabbed matches the last drawn frame. A press stores the zoom's
 * values, moves write new values into the range's markers and on to the navigator, and the release
 * ends the drag.
 */
#include "tdgraph/axes/ZoomSizer.h"

#include <algorithm>

#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "display/colors/ColorScheme.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/panes/GraphContainer.h"

using namespace tdgraph;

namespace {
// Pixels to either side of an edge that still grab it, which makes the hit strip eight pixels
// wide.
constexpr int kEdgeReach = 4;
}

CXYHorizontalZoomSizer::CXYHorizontalZoomSizer(CXYControl* control)
    : CXYItem(control, kLayerZoomSizer),
      m_sizeCursor(::LoadCursorW(nullptr, IDC_SIZEWE)),
      m_hand(::LoadCursorW(nullptr, IDC_HAND))
{
}

// The zoom range's frame over the data area: its edges at the client x of
// the range's markers, an edge beyond the area clipped to it and not drawn.
bool CXYHorizontalZoomSizer::Layout(RECT& area, int& x1, int& x2, bool& startShown, bool& endShown)
{
    // Hit rectangles belong to the frame last drawn: none without a zoom.
    m_startEdge = m_endEdge = m_bottomBand = RECT{0, 0, 0, 0};
    // The rectangles above are cleared before this first early return, so a removed zoom can't
    // still be grabbed.
    CRange* zoom = m_control->GetZoomRange();
    if (!zoom) return false;
    CXYRangeAxis* axis = m_control->GetRangeAxis();
    // The axis counts pixels from its own left edge; adding that edge gives client coordinates,
    // the same system as the plot area and the mouse.
    const int left = axis ? axis->GetRect().left : 0;
    x1 = axis ? axis->MarkerToPixel(zoom->GetStartMarker()) + left : -1;
    x2 = axis ? axis->MarkerToPixel(zoom->GetEndMarker()) + left : -1;
    area = m_control->GetMainContainer()->GetPlotRect();
    // A zoom wholly beside the area has no frame to show or take.
    if (x2 < area.left || x1 > area.right) return false;
    // Visibility must be settled before the clipping below, which would make both tests true.
    startShown = x1 >= area.left;
    endShown = x2 <= area.right;
    if (!startShown) x1 = area.left;
    if (!endShown) x2 = area.right;
    ::InflateRect(&area, -1, -1);
    // The move band is the lowest quarter of the area: 50 pixels at a height of 200, and at least
    // 2 in a very flat one.
    const int band = std::max(2, static_cast<int>(area.bottom - area.top) * 25 / 100);
    m_startEdge = RECT{x1 - kEdgeReach, area.top, x1 + kEdgeReach, area.bottom};
    m_endEdge = RECT{x2 - kEdgeReach, area.top, x2 + kEdgeReach, area.bottom};
    m_bottomBand = RECT{x1, area.bottom - band, x2, area.bottom};
    return true;
}

void CXYHorizontalZoomSizer::Draw(int pass, HDC dc, bool print)
{
    RECT area{};
    int x1 = 0, x2 = 0;
    bool startShown = false, endShown = false;
    // The pass is tested first, so other passes leave the hit rectangles untouched.
    if (pass != 1 || !Layout(area, x1, x2, startShown, endShown)) return;
    platform::Pen pen(::CreatePen(PS_SOLID, 2, m_control->GetKindColor(kCursorZoom, print)));
    platform::ScopedSelectObject select(dc, pen);
    auto line = [dc](int ax, int ay, int bx, int by) {
        ::MoveToEx(dc, ax, ay, nullptr);
        ::LineTo(dc, bx, by);
    };
    line(x1, area.top, x2, area.top);
    line(x1, area.bottom, x2, area.bottom);
    if (startShown) line(x1, area.top, x1, area.bottom);
    if (endShown) line(x2, area.top, x2, area.bottom);
}

int CXYHorizontalZoomSizer::HitPart(POINT point) const
{
    // The edges overlap the ends of the bottom band by four pixels and are tested first, so
    // resizing wins over moving there. When a narrow zoom makes the edges overlap each other, the
    // start edge wins.
    if (::PtInRect(&m_startEdge, point)) return kStartEdge;
    if (::PtInRect(&m_endEdge, point)) return kEndEdge;
    if (::PtInRect(&m_bottomBand, point)) return kBottomBand;
    return kNothing;
}

bool CXYHorizontalZoomSizer::OnSetCursor(POINT point)
{
    switch (HitPart(point)) {
    case kStartEdge:
    case kEndEdge: ::SetCursor(m_sizeCursor); return true;
    case kBottomBand: ::SetCursor(m_hand); return true;
    default: return false;
    }
}

bool CXYHorizontalZoomSizer::OnLButtonDown(POINT point, UINT)
{
    switch (HitPart(point)) {
    case kStartEdge: m_mode = kDragStart; break;
    case kEndEdge: m_mode = kDragEnd; break;
    case kBottomBand: m_mode = kDragMove; break;
    default: m_mode = kNoDrag; break;
    }
    // The press is reported as handled even when it starts no drag.
    if (m_mode == kNoDrag) return true;
    m_press = point;
    // Without the zoom's values at the press there is nothing to drag: an
    // earlier drag's values must not stand in for them.
    CXYRangeAxis* axis = m_control->GetRangeAxis();
    if (!ReadZoom(axis, m_control->GetZoomRange(), m_pressStart, m_pressEnd)) m_mode = kNoDrag;
    return true;
}

// Fetches both ends of the zoom as values. On false, start may already be overwritten while end is
// not, so callers must use neither.
bool CXYHorizontalZoomSizer::ReadZoom(CXYRangeAxis* axis, CRange* zoom, double& start, double& end)
{
    return axis && zoom && axis->GetMarkerValue(zoom->GetStartMarker(), start) &&
           axis->GetMarkerValue(zoom->GetEndMarker(), end);
}

bool CXYHorizontalZoomSizer::OnMouseMove(POINT point, UINT)
{
    CXYRangeAxis* axis = m_control->GetRangeAxis();
    CRange* zoom = m_control->GetZoomRange();
    double startValue = 0.0, endValue = 0.0;
    // Axis and zoom are looked up again on each move, so a zoom that disappears during a drag just
    // stops having an effect.
    if (m_mode == kNoDrag || !ReadZoom(axis, zoom, startValue, endValue)) return true;
    CMarker* start = zoom->GetStartMarker();
    CMarker* end = zoom->GetEndMarker();
    if (m_mode == kDragStart) {
        const double v = axis->PixelToValue(point.x - axis->GetRect().left);
        // The strict comparison keeps the start below the end; a pointer dragged past the other
        // edge leaves the marker where it was.
        if (v < endValue) axis->SetMarkerValue(v, start);
    } else if (m_mode == kDragEnd) {
        const double v = axis->PixelToValue(point.x - axis->GetRect().left);
        if (v > startValue) axis->SetMarkerValue(v, end);
    } else {
        // The zoom keeps its width and stays inside the full range.
        double d = axis->PixelToValue(point.x) - axis->PixelToValue(m_press.x);
        // The distance is limited, not the ends, so both shift equally. With 20 to 40 pressed in a
        // full range of 0 to 100, a move of 70 is cut to 60 and gives 80 to 100. Starting from the
        // press values keeps rounding from adding up over many moves.
        if (m_pressStart + d < axis->GetFullMin()) d = axis->GetFullMin() - m_pressStart;
        if (m_pressEnd + d > axis->GetFullMax()) d = axis->GetFullMax() - m_pressEnd;
        axis->SetMarkerValue(m_pressStart + d, start);
        axis->SetMarkerValue(m_pressEnd + d, end);
    }
    // Read back: setting a marker clamps it into the full range.
    if (ReadZoom(axis, zoom, startValue, endValue)) m_control->GetNavigator().WriteViewRange(startValue, endValue);
    m_control->Invalidate();
    return true;
}

bool CXYHorizontalZoomSizer::OnLButtonUp(POINT, UINT)
{
    m_mode = kNoDrag;
    return true;
}

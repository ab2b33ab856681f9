/*
 * Draws a marker as a vertical line with a label box, and converts between its place on the range
 * axis and a pixel column. The column is cached: while the stale flag is set, the next read works
 * it out from axis and marker, whereas SetPixel puts in a column of its own and leaves the marker
 * as it is. Annotations build on this with their own hit area, menu, tip text and pen.
 */
#include "tdgraph/items/XYMarker.h"

#include <algorithm>

#include "data/markers/Marker.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tdgraph/axes/RangeAxis.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/panes/MarkerContainers.h"

using namespace tdgraph;

CXYMarker::CXYMarker(CXYControl* control, int colorKind, CMarker* marker)
    : CXYItem(control, kLayerMarker), m_marker(marker), m_colorKind(colorKind)
{
}

CXYRangeAxis* CXYMarker::GetAxis() const
{
    return m_control->GetRangeAxis();
}

void CXYMarker::Draw(int, HDC, bool)
{
    // Paints nothing: DrawMarker does that, as it needs a rectangle and the parts wanted.
    UpdatePixel();
}

int CXYMarker::GetPixelOffset()
{
    CXYRangeAxis* axis = GetAxis();
    return GetPixel() - (axis ? axis->GetRect().left : 0);
}

void CXYMarker::SetPixelOffset(int offset)
{
    CXYRangeAxis* axis = GetAxis();
    SetPixel(offset + (axis ? axis->GetRect().left : 0));
}

tstring CXYMarker::GetName() const
{
    return m_marker ? m_marker->GetName() : tstring();
}

void CXYMarker::SetMarker(CMarker* marker)
{
    m_marker = marker;
    // Marked stale before OnMoved, so that a column read from there on belongs to the new marker.
    MarkPixelStale();
    OnMoved();
}

int CXYMarker::GetPixel()
{
    UpdatePixel();
    return m_pixel;
}

void CXYMarker::SetPixel(int x)
{
    CXYRangeAxis* axis = GetAxis();
    if (x == m_pixel || !axis) return;
    const RECT& r = axis->GetRect();
    // Keeps the column on the axis, whose right edge is exclusive: on an axis from 50 to 250, 300
    // becomes 249. The inner max keeps the upper bound from falling below the lower one on an
    // empty axis, which std::clamp does not allow.
    m_pixel = std::clamp(x, static_cast<int>(r.left), std::max(static_cast<int>(r.left), static_cast<int>(r.right) - 1));
    // Without this the next GetPixel would replace the column just set with the marker's own.
    m_flags &= ~kMarkerPixelStale;
}

void CXYMarker::UpdatePixel()
{
    if (!(m_flags & kMarkerPixelStale)) return;
    // Stays -1 without an axis or a marker.
    m_pixel = -1;
    if (CXYRangeAxis* axis = GetAxis(); axis && m_marker) m_pixel = axis->GetRect().left + axis->MarkerToPixel(m_marker);
    m_flags &= ~kMarkerPixelStale;
}

tstring CXYMarker::GetTipText() const
{
    return m_marker ? m_marker->GetQualifiedName() : tstring();
}

void CXYMarker::CreatePen(COLORREF color)
{
    m_pen.CreatePen(PS_DOT, 1, color);
}

void CXYMarker::DrawMarker(HDC dc, const RECT& rect, int flags, bool print, CXYGraph*)
{
    const int x = GetPixel();
    if (x < rect.left || x >= rect.right) {
        // An empty rectangle, so that the tip does not linger where the label was last drawn.
        if (m_tipId >= 0) m_control->SetToolRect(static_cast<UINT>(m_tipId), RECT{0, 0, 0, 0});
        return;
    }
    const COLORREF color = m_control->GetKindColor(m_colorKind, print);
    CreatePen(color);
    platform::ScopedSelectObject select(dc, m_pen);
    if (flags & kMarkerLabel) {
        const RECT box{x - 2, rect.top, x - 2 + kMarkerLabelWidth, rect.top + kMarkerLabelHeight};
        platform::Brush fill = platform::Brush::Solid(color);
        ::FillRect(dc, &box, fill);
        if (m_tipId >= 0) {
            m_control->SetToolRect(static_cast<UINT>(m_tipId), box);
            m_control->UpdateToolText(static_cast<UINT>(m_tipId), GetTipText().c_str());
        }
    }
    if (flags & kMarkerLine) {
        ::MoveToEx(dc, x, rect.top, nullptr);
        ::LineTo(dc, x, rect.bottom);
    }
}

// ---- annotations ----

bool CXYAnnotation::ContainsPoint(POINT point)
{
    CXYMarkerContainer* strip = m_control->GetStrips().GetMarkerContainer();
    if (!strip || !strip->IsShown()) return false;
    const int x = GetPixel();
    const RECT& r = strip->GetRect();
    // Half-open in both directions: the left and top edges hit, the right and bottom ones do not.
    return point.x >= x - kAnnotationHitHalfWidth && point.x < x + kAnnotationHitHalfWidth && point.y >= r.top &&
           point.y < r.bottom;
}

CVxlPopupMenu* CXYAnnotation::GetContextMenu(POINT)
{
    return m_control->ShowAnnotationMenu(this);
}

tstring CXYAnnotation::GetTipText() const
{
    return m_marker ? m_marker->GetComment() : tstring();
}

void CXYAnnotation::CreatePen(COLORREF color)
{
    LOGBRUSH brush{BS_SOLID, color, 0};
    // PS_ALTERNATE sets every other pixel; GDI takes it for cosmetic pens alone, and these must be
    // 1 wide.
    m_pen = platform::Pen::MakeExtended(PS_COSMETIC | PS_ALTERNATE, 1, brush);
}

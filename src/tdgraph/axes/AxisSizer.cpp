/*
 * Runs a scroll strip beside an axis: a thumb shows which part of the full scale is in view, and
 * the mouse moves or resizes that view. GetThumbRect is the common ground, used by Draw to paint
 * and by HitPart to tell what the pointer is on. Draw also decides whether the thumb has handles,
 * and HitPart goes by that last decision. A press stores the part and the starting view, moves act
 * on them until the release clears the part, and changes to the view end in OnViewChanged.
 */
#include "tdgraph/axes/AxisSizer.h"

#include <algorithm>
#include <cmath>

#include "display/colors/ColorScheme.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tdgraph/control/XYControl.h"
#include "platform/gdi/Brush.h"

using namespace tdgraph;

CXYAxisSizer::CXYAxisSizer(CXYControl* control, bool vertical)
    : CXYItem(control, kLayerAxis),
      m_vertical(vertical),
      m_hand(::LoadCursorW(nullptr, IDC_HAND)),
      m_resize(::LoadCursorW(nullptr, vertical ? IDC_SIZENS : IDC_SIZEWE))
{
}

void CXYAxisSizer::SetVisible(bool visible)
{
    if (visible == m_visible) return;
    m_visible = visible;
    m_control->SetPendingBits(kUpdateStatic | kUpdateStrips);
    m_control->Invalidate();
}

// Both strips are drawn in the "Component detail" colour.
COLORREF CXYAxisSizer::GetColor(bool print) const
{
    return m_control->GetKindColor(kCptForeground2, print);
}

int CXYAxisSizer::StripLength() const
{
    // At least 1, because ValueAt and OnMouseMove divide by it even when the strip is empty.
    return std::max(1L, m_vertical ? m_strip.bottom - m_strip.top : m_strip.right - m_strip.left);
}

// The value at a coordinate along the strip, counted from its low-value end.
double CXYAxisSizer::ValueAt(int along) const
{
    CXYAxis* axis = GetAxis();
    // Values rise upwards on a vertical strip, so the distance counts from its bottom: with the
    // strip from 10 to 210 and a scale of 0 to 100, coordinate 160 gives 50 pixels and the value
    // 25.
    const int d = m_vertical ? m_strip.bottom - along : along - m_strip.left;
    return axis->GetFullMin() + d * axis->GetFullSpan() / StripLength();
}

RECT CXYAxisSizer::GetWorkingStrip() const
{
    RECT work = m_strip;
    if (m_vertical)
        ::InflateRect(&work, -2, -1);
    else
        ::InflateRect(&work, -1, -1);   // inside the frame
    return work;
}

RECT CXYAxisSizer::GetThumbRect() const
{
    CXYAxis* axis = GetAxis();
    const RECT work = GetWorkingStrip();
    const double span = axis ? axis->GetScrollExtent() : 0.0;
    // Written as a negation so that a NaN extent also ends in the empty rectangle, before anything
    // is divided by it.
    if (!(span > 0.0) || work.right <= work.left || work.bottom <= work.top) return RECT{0, 0, 0, 0};
    const double lo = axis->GetScrollPos(), hi = lo + axis->GetViewSpan();
    int start, end;
    if (m_vertical) {
        const int height = work.bottom - work.top;
        // The high value gives the upper edge. For a work strip from 0 to 100 and an extent of
        // 100, a view of 20 to 50 gives start 50 and end 80.
        start = RoundHalfEven(work.bottom - height * hi / span);
        end = RoundHalfEven(work.bottom - height * lo / span);
    } else {
        const int width = work.right - work.left;
        // From the left edge, with left 10 and width 200, the same view gives start 50 and end
        // 110.
        start = work.left + static_cast<int>(width * lo / span);
        end = work.left + static_cast<int>(width * hi / span);
    }
    // A short thumb grows about its centre.
    if (end - start < kMinimumThumb) {
        start -= (kMinimumThumb - (end - start)) / 2;
        // Measured from the new start, so the length is exact even when the missing pixels are an
        // odd number.
        end = start + kMinimumThumb;
    }
    if (m_vertical) {
        // Growing can push a thumb past the strip's ends, so both edges are held inside.
        return RECT{work.left, std::max(start, static_cast<int>(work.top)), work.right,
                    std::min(end, static_cast<int>(work.bottom))};
    }
    return RECT{start, work.top + 1, end, work.bottom - 1};
}

int CXYAxisSizer::HitPart(POINT point) const
{
    const RECT thumb = GetThumbRect();
    const int c = Along(point);
    const int start = m_vertical ? thumb.top : thumb.left;
    const int end = m_vertical ? thumb.bottom : thumb.right;
    if (c < start) return kBefore;
    // The end itself is already outside, as with the edges of a RECT. An empty thumb therefore
    // yields only kBefore or kAfter.
    if (c >= end) return kAfter;
    if (m_handlesShown) {
        // The start handle is tested first and wins where the two reaches overlap.
        if (c < start + kHandleReach) return kStartHandle;
        if (c >= end - kHandleReach) return kEndHandle;
    }
    return kThumb;
}

bool CXYAxisSizer::ContainsPoint(POINT point)
{
    return m_visible && GetAxis() && ::PtInRect(&m_strip, point);
}

void CXYAxisSizer::Draw(int pass, HDC dc, bool print)
{
    CXYAxis* axis = GetAxis();
    if (pass != 0 || !m_visible || !axis || m_strip.right <= m_strip.left) return;
    const COLORREF color = GetColor(print);
    const platform::Brush brush = platform::Brush::Solid(color);
    if (!m_vertical) ::FrameRect(dc, &m_strip, brush);
    const RECT thumb = GetThumbRect();
    ::FrameRect(dc, &thumb, brush);
    DrawHandles(dc, thumb, color);
    DrawMarks(dc, GetWorkingStrip(), print);
}

// Each end of a thumb long enough carries an outward arrow: a line across
// it 8 pixels in, and strokes from that line's ends to the end's middle.
void CXYAxisSizer::DrawHandles(HDC dc, const RECT& thumb, COLORREF color)
{
    RECT inner = thumb;
    if (m_vertical)
        ::InflateRect(&inner, -2, -8);
    else
        ::InflateRect(&inner, -8, -2);
    // The thumb must be longer than 20 pixels: from 100 to 121 the inner part is 108 to 113 and
    // 112 < 113 holds, while one pixel less leaves no handles.
    m_handlesShown = m_vertical ? inner.top + 4 < inner.bottom : inner.left + 4 < inner.right;
    if (!m_handlesShown) return;
    platform::Pen pen(::CreatePen(PS_SOLID, 1, color));
    platform::ScopedSelectObject select(dc, pen);
    auto line = [dc](int x1, int y1, int x2, int y2) {
        ::MoveToEx(dc, x1, y1, nullptr);
        ::LineTo(dc, x2, y2);
    };
    if (m_vertical) {
        const int middle = (thumb.left + thumb.right) / 2;
        for (int y : {static_cast<int>(inner.top) - 1, static_cast<int>(inner.bottom)}) line(inner.left, y, inner.right, y);
        line(inner.left, inner.top - 1, middle, thumb.top + 1);
        line(inner.right, inner.top - 1, middle - 1, thumb.top + 1);
        line(inner.left, inner.bottom, middle, thumb.bottom - 2);
        line(inner.right, inner.bottom, middle - 1, thumb.bottom - 2);
    } else {
        const int middle = (thumb.top + thumb.bottom) / 2;
        for (int x : {static_cast<int>(inner.left) - 1, static_cast<int>(inner.right)}) line(x, inner.top, x, inner.bottom);
        line(thumb.left + 2, middle, inner.left - 1, inner.top - 1);
        line(thumb.left + 2, middle, inner.left - 1, inner.bottom);
        line(thumb.right - 3, middle, inner.right, inner.top - 1);
        line(thumb.right - 3, middle, inner.right, inner.bottom);
    }
}

// Drags pass true, so the picture keeps up with the pointer; a click beside the thumb leaves the
// redraw to the next paint.
void CXYAxisSizer::OnViewChanged(bool now)
{
    m_control->SetPendingBits(kUpdateStatic);
    if (now)
        m_control->RedrawFrame();
    else
        m_control->Invalidate();
}

void CXYAxisSizer::BeginDrag(int part, POINT point)
{
    CXYAxis* axis = GetAxis();
    m_dragPart = part;
    m_dragStart = point;
    // Moves are measured from the view at the press, so rounding does not add up from one mouse
    // message to the next.
    m_dragViewMin = axis->GetViewMin();
    m_dragViewMax = axis->GetViewMax();
}

bool CXYAxisSizer::OnLButtonDown(POINT point, UINT)
{
    CXYAxis* axis = GetAxis();
    if (!axis) return false;
    // After a click beside the thumb this stays kBefore or kAfter, which OnMouseMove ignores, so
    // no drag follows.
    m_dragPart = HitPart(point);
    if (m_dragPart == kBefore || m_dragPart == kAfter) {
        // The value under the point comes to the view's end on that side.
        const bool highEnd = m_vertical ? m_dragPart == kBefore : m_dragPart == kAfter;
        axis->ShowValueAtPixel(ValueAt(Along(point)), highEnd ? axis->GetPixelLength() : 0);
        OnViewChanged(false);
        return true;
    }
    BeginDrag(m_dragPart, point);
    return true;
}

bool CXYAxisSizer::OnMouseMove(POINT point, UINT)
{
    CXYAxis* axis = GetAxis();
    if (!axis) return false;
    if (m_dragPart == kStartHandle || m_dragPart == kEndHandle) {
        Resize(point);
        return true;
    }
    if (m_dragPart != kThumb) return false;
    // On a strip of 200 pixels and a full span of 100, a move of 20 pixels shifts the view by 10.
    const double dv = (Along(point) - Along(m_dragStart)) * axis->GetFullSpan() / StripLength();
    // Pixel 0 is the axis's low end. Moving down a vertical strip lowers the values, so dv is
    // subtracted there.
    axis->ShowValueAtPixel(m_vertical ? m_dragViewMin - dv : m_dragViewMin + dv, 0);
    OnViewChanged(true);
    return true;
}

// A handle moves its end of the view to the value under the pointer while
// the thumb stays at least its minimum length; the other end stays put.
void CXYAxisSizer::Resize(POINT point)
{
    CXYAxis* axis = GetAxis();
    const double value = ValueAt(Along(point));
    // The top handle of the vertical strip holds the maximum, the left one
    // of the horizontal strip the minimum.
    const bool movesMin = m_vertical ? m_dragPart == kEndHandle : m_dragPart == kStartHandle;
    const double min = movesMin ? value : axis->GetViewMin();
    const double max = movesMin ? axis->GetViewMax() : value;
    // The scale may have changed since the press (its data did): against
    // one without span, or shrunk so far that the thumb's length overflows,
    // the pointer says nothing and the view stays.
    const double span = axis->GetFullSpan();
    if (!(span > 0.0)) return;
    const RECT work = GetWorkingStrip();
    const int workLength = m_vertical ? work.bottom - work.top : work.right - work.left;
    // The length the thumb would get: a view of 20 to 50 on 200 pixels with a span of 100 makes
    // 60.
    double length = (max - min) * workLength / span;
    if (!std::isfinite(length)) return;
    // Held within limits before the conversion, since turning a double outside the range of int
    // into one is undefined.
    length = std::clamp(length, -kMaxThumbLength, kMaxThumbLength);
    const int pixels = m_vertical ? RoundHalfEven(length) : static_cast<int>(length);
    // A handle dragged past the other end makes the length negative, so the view stays then too.
    if (pixels < kMinimumThumb || !AllowsSpan(min, max)) return;
    BeginResize();
    axis->SetViewRange(min, max);
    // With the new range set, the end that was not dragged is put back at its own edge of the
    // axis.
    if (movesMin)
        axis->ShowValueAtPixel(max, axis->GetPixelLength());
    else
        axis->ShowValueAtPixel(min, 0);
    EndResize();
    OnViewChanged(true);
}

bool CXYAxisSizer::OnLButtonUp(POINT, UINT)
{
    // Moves without a pressed button then match no part and are left unhandled.
    m_dragPart = kNowhere;
    return true;
}

bool CXYAxisSizer::OnLButtonDblClk(POINT point, UINT)
{
    if (!GetAxis()) return false;
    const int part = HitPart(point);
    // Beside the thumb a double click is reported as unhandled, so only the thumb and its handles
    // lead to OnThumbDoubleClick.
    if (part != kThumb && part != kStartHandle && part != kEndHandle) return false;
    OnThumbDoubleClick();
    return true;
}

bool CXYAxisSizer::OnSetCursor(POINT point)
{
    // Without an axis the thumb is empty and HitPart finds neither it nor a handle, so the arrow
    // is shown.
    switch (HitPart(point)) {
    case kThumb: ::SetCursor(m_hand); return true;
    case kStartHandle:
    case kEndHandle: ::SetCursor(m_resize); return true;
    default: ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW)); return false;
    }
}

/*
 * Runs the graph's horizontal axis, which holds one range axis in time or distance and passes
 * drawing, mouse input, zooming and panning on to it. Changes of mode are deferred: flags collect
 * the work, and Update carries it out in a fixed order, from dropping the offset axes through
 * rebuilding to the requested view. Without a main range there is no inner axis, so the methods
 * test for it before use. Zooms and pans act at once and post pending bits for the control. The
 * sizer at the end lets the scroll strip drive the same axis, which it reaches through the
 * control.
 */
#include "tdgraph/axes/HorizontalAxis.h"

#include <algorithm>

#include "data/markers/Range.h"
#include "display/colors/ColorScheme.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tdgraph/control/GraphFonts.h"
#include "tdgraph/control/XYControl.h"
#include "platform/gdi/WindowDCs.h"

using namespace tdgraph;

CXYHorizontalAxis::CXYHorizontalAxis(CXYControl* control) : CXYItem(control, kLayerAxis) {}

CXYHorizontalAxis::~CXYHorizontalAxis() = default;

void CXYHorizontalAxis::SetMode(int mode)
{
    // Setting the present mode again must not cost a rebuild.
    if (mode == m_mode) return;
    m_mode = mode;
    // The axis of the old mode stays in use until the next Update.
    m_flags |= kAxisRebuild;
    m_control->SetPendingBits(kUpdateStatic);
}

void CXYHorizontalAxis::SetRect(const RECT& rect)
{
    m_rect = rect;
    // The rectangle is also kept in m_rect, because Rebuild hands it to the axis it creates.
    if (m_axis) m_axis->SetRect(rect);
}

// The height is the font's height plus 9, so a 16 pixel font gives 25. Without a font or its
// metrics it falls back to 18, and a hidden axis takes no room.
int CXYHorizontalAxis::GetLabelHeight() const
{
    if (!m_visible) return 0;
    HFONT font = GetGraphFont(kAxisFont);
    if (!font) return 18;
    const platform::ClientDC dc(m_control->GetWindow());
    TEXTMETRICW metrics{};
    {
        const platform::ScopedSelectObject select(dc, font);
        ::GetTextMetricsW(dc, &metrics);
    }
    // Room for the ticks above the labels (5 pixels) and a margin below (4).
    return metrics.tmHeight > 0 ? static_cast<int>(metrics.tmHeight) + 9 : 18;
}

void CXYHorizontalAxis::Rebuild()
{
    CRange* range = m_control->GetCurrentMainRange();
    // An axis whose range went has no view worth keeping: the view range
    // holds the graph's place from the Main range's start.
    const bool keep = (m_flags & kAxisKeepView) && m_axis && m_axis->GetRange();
    double keepMin = 0.0, keepMax = 0.0;
    if (keep) {
        // The view is kept as distances from the origin, since the new axis may start elsewhere. A
        // view of 120 to 150 with origin 100 is kept as 20 and 50, and becomes 320 to 350 if the
        // new origin is 300.
        keepMin = m_axis->GetViewMin() - m_axis->GetOrigin();
        keepMax = m_axis->GetViewMax() - m_axis->GetOrigin();
    }
    // The old axis goes before the range is tested, so a control without a main range ends up with
    // no axis.
    m_axis.reset();
    if (!range) return;
    // Covers the view changes down to the end of the method, which follow from the rebuild and not
    // from a move by the user.
    const CXYNavigator::CFollowScope following(m_control->GetNavigator());
    if (m_mode == 0)
        m_axis = std::make_unique<CXYTimeAxis>(m_control, range);
    else
        m_axis = std::make_unique<CXYDistanceAxis>(m_control, range);
    m_axis->SetRect(m_rect);
    CRangeList extent;
    m_control->GetExtentRanges(extent);
    // The new axis shows the graph's view range, held from the start of the
    // main range, in its own quantity; an empty view range leaves the whole
    // range shown. One write of the zoom at the end.
    m_axis->MarkZoomPending();
    m_axis->Reset(extent);
    m_axis->ShowRange(m_control->GetNavigator().GetViewRange());
    m_axis->ApplyPendingZoom();
    // The pending zoom has been applied by now, so this call writes the zoom itself and the kept
    // view replaces the one shown above.
    if (keep) m_axis->SetViewRange(keepMin + m_axis->GetOrigin(), keepMax + m_axis->GetOrigin());
}

void CXYHorizontalAxis::Update()
{
    // A rebuild frees the offset axes along with their parent, so it must also build them again.
    if (m_flags & kAxisRebuild) m_flags |= kAxisOffsetAxes;
    // The offset axes die with the range axis: the control lets go of them first.
    if (m_flags & kAxisOffsetAxes) m_control->GetNavigator().DropOffsetAxes();
    if (m_flags & kAxisRebuild) {
        Rebuild();
        // The strip's markers stand on the new axis's range.
        m_control->GetStrips().ReloadMarkers();
        m_control->SetPendingBits(kUpdateAttachCursors | kUpdateMarkerPixels | kUpdateStatic);
    }
    if (m_flags & kAxisOffsetAxes) {
        BuildOffsetAxes();
        m_control->SetPendingBits(kUpdateStrips);
        m_control->Invalidate();
    }
    if (m_axis) {
        // With both flags set the data extent wins, as it is applied last. Both wait until after
        // Rebuild so that they act on the new axis.
        if (m_flags & kAxisShowAll) m_axis->ShowAll();
        if (m_flags & kAxisShowDataExtent) m_axis->SetViewRange(m_axis->GetDataMin(), m_axis->GetDataMax());
        m_axis->Update();
    }
    // Cleared last, because Rebuild and the tests above still read these flags.
    m_flags &= ~(kAxisRebuild | kAxisShowAll | kAxisShowDataExtent | kAxisKeepView | kAxisOffsetAxes);
}

// The offset axes the control shows, the main range's and the compared
// range's, handed to it; every other offset axis is freed (the control lets
// go of its old ones first).
void CXYHorizontalAxis::BuildOffsetAxes()
{
    CXYNavigator& navigator = m_control->GetNavigator();
    navigator.DropOffsetAxes();
    if (!m_axis) return;
    // The compared range gets an offset axis only beside the main one. Either pointer may be null,
    // in which case GetOffsetAxis returns null and the navigator is given no axis.
    CRange* main = navigator.GetShowOffsetAxis() ? m_control->GetCurrentMainRange() : nullptr;
    CRange* compared = main ? navigator.GetComparedRange() : nullptr;
    navigator.SetMainOffsetAxis(m_axis->GetOffsetAxis(main));
    navigator.SetOverlayOffsetAxis(m_axis->GetOffsetAxis(compared));
    // Pruning comes after both lookups, so axes that already exist for these ranges are reused.
    m_axis->KeepOffsetAxes({main, compared});
}

void CXYHorizontalAxis::Draw(int pass, HDC dc, bool print)
{
    if (m_visible && m_axis) m_axis->Draw(pass, dc, print);
}

bool CXYHorizontalAxis::ContainsPoint(POINT point)
{
    // PtInRect counts the left and top edges as inside, the right and bottom edges as outside.
    return m_visible && m_axis && ::PtInRect(&m_rect, point);
}

bool CXYHorizontalAxis::OnLButtonDown(POINT point, UINT keys)
{
    return m_axis && m_axis->OnLButtonDown(point, keys);
}

bool CXYHorizontalAxis::OnMouseMove(POINT point, UINT keys)
{
    if (m_axis) m_axis->OnMouseMove(point, keys);
    return true;
}

bool CXYHorizontalAxis::OnLButtonUp(POINT point, UINT keys)
{
    return m_axis && m_axis->OnLButtonUp(point, keys);
}

bool CXYHorizontalAxis::OnSetCursor(POINT point)
{
    return m_axis && m_axis->OnSetCursor(point);
}

void CXYHorizontalAxis::Zoom(double factor)
{
    // Zooms about the middle pixel. The smallest span is enforced only when zooming in (factor
    // below 1), so a view that is already too narrow can still be widened.
    if (m_axis) ZoomAt(m_axis->GetPixelLength() / 2, factor, factor < 1.0);
}

// Scales the span from the left edge, then scrolls until the value under the pixel is back in its
// place. With 0 to 100 over 800 pixels, factor 0.5 at pixel 200 holds the value 25: the view
// becomes 0 to 50, then 12.5 to 37.5.
void CXYHorizontalAxis::ZoomAt(int pixel, double factor, bool limited)
{
    // Written as a negated test so that a NaN factor is turned away as well.
    if (!m_axis || !(factor > 0.0)) return;
    pixel = std::clamp(pixel, 0, std::max(m_axis->GetPixelLength(), 0));
    // Must be read before SetViewRange changes the scale.
    const double value = m_axis->PixelToValue(pixel);
    const double min = m_axis->GetViewMin();
    const double max = min + m_axis->GetViewSpan() * factor;
    if (limited && !m_axis->IsSpanAllowed(min, max)) return;
    m_axis->SetViewRange(min, max);
    m_axis->ShowValueAtPixel(value, pixel);
    m_control->SetPendingBits(kUpdateStatic | kUpdateView | kUpdateMarkerPixels);
}

void CXYHorizontalAxis::ShowDataExtent()
{
    if (!m_axis) return;
    // These are the ends that UpdateDataExtent of the range axis sets, so neighbours of the main
    // range are included.
    m_axis->SetViewRange(m_axis->GetFullMin(), m_axis->GetFullMax());
    m_control->SetPendingBits(kUpdateStatic | kUpdateView | kUpdateMarkerPixels);
}

void CXYHorizontalAxis::CentreAt(int pixel)
{
    if (!m_axis) return;
    // The value is read in the old view, then moved to the middle pixel, rounded up: 401 for a
    // length of 801.
    m_axis->ShowValueAtPixel(m_axis->PixelToValue(pixel), (m_axis->GetPixelLength() + 1) / 2);
    m_control->SetPendingBits(kUpdateStatic | kUpdateView | kUpdateMarkerPixels);
}

void CXYHorizontalAxis::PanByPixels(int pixels)
{
    if (!m_axis) return;
    m_axis->ScrollByPixelsBack(pixels);
    m_control->SetPendingBits(kUpdateStatic | kUpdateView | kUpdateMarkerPixels);
}

// ---- scroll strip ----

CXYAxis* CXYHorizontalAxisSizer::GetAxis() const
{
    return m_control->GetRangeAxis();
}

bool CXYHorizontalAxisSizer::OnButtonDown2(POINT point, UINT)
{
    // The press starts a thumb drag wherever in the strip it falls.
    if (!GetAxis()) return false;
    BeginDrag(kThumb, point);
    return true;
}

void CXYHorizontalAxisSizer::OnViewChanged(bool now)
{
    // Marker pixels depend on the view, so they are marked stale before the base class handles the
    // change.
    m_control->SetPendingBits(kUpdateMarkerPixels);
    CXYAxisSizer::OnViewChanged(now);
}

void CXYHorizontalAxisSizer::OnThumbDoubleClick()
{
    // Only a request: ShowAll runs in the axis's next Update.
    m_control->GetHorizontalAxis()->AddFlags(kAxisShowAll);
    m_control->SetPendingBits(kUpdateStatic | kUpdateView);
    m_control->Invalidate();
}

bool CXYHorizontalAxisSizer::AllowsSpan(double min, double max) const
{
    CXYRangeAxis* axis = m_control->GetRangeAxis();
    return axis && axis->IsSpanAllowed(min, max);
}

void CXYHorizontalAxisSizer::BeginResize()
{
    // Holds back the zoom while the thumb is being resized; EndResize writes the last requested
    // view once.
    if (CXYRangeAxis* axis = m_control->GetRangeAxis()) axis->MarkZoomPending();
}

void CXYHorizontalAxisSizer::EndResize()
{
    if (CXYRangeAxis* axis = m_control->GetRangeAxis()) axis->ApplyPendingZoom();
}

// Two lines across the strip mark the main range within the data extent.
void CXYHorizontalAxisSizer::DrawMarks(HDC dc, const RECT& work, bool print)
{
    CXYRangeAxis* axis = m_control->GetRangeAxis();
    CRange* range = axis ? axis->GetRange() : nullptr;
    const double span = axis ? axis->GetFullSpan() : 0.0;
    // An empty extent would divide by zero below.
    if (!range || !(span > 0.0)) return;
    const int width = work.right - work.left;
    const double start = axis->GetRangeStart(range);
    const int x1 = work.left + static_cast<int>(width * (start - axis->GetFullMin()) / span);
    const int x2 = x1 + static_cast<int>(width * (axis->GetRangeEnd(range) - start) / span);
    platform::Pen pen(::CreatePen(PS_SOLID, 1, GetColor(print)));
    platform::ScopedSelectObject select(dc, pen);
    for (int x : {x1, x2}) {
        ::MoveToEx(dc, x, work.top, nullptr);
        ::LineTo(dc, x, work.bottom);
    }
}

/*
 * Turns mouse input into cursor moves and zooms. A tool picks a pane and begins the zoom band,
 * which holds the mouse capture, follows the pointer and, once accepted, converts its pixels into
 * new axis ranges. A non-null m_pane is what marks a band as active, and moving, accepting,
 * cancelling and drawing do nothing without it. Begin therefore has to come first, and End is the
 * common way out for both accepting and cancelling.
 */
#include "tdgraph/control/XYTools.h"

#include <algorithm>

#include "core/ResourceModules.h"
#include "tdgraph/axes/RangeAxis.h"
#include "tdgraph/axes/VerticalAxis.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/panes/PaneLayout.h"
#include "tdgraph/panes/XYGraph.h"

using namespace tdgraph;

namespace {
// Right and bottom are exclusive, so with left 10 and right 110 an x of 200 becomes 109. The inner
// max keeps the upper limit from falling below the lower one in an empty rectangle, which
// std::clamp does not allow.
POINT Clamp(POINT point, const RECT& r)
{
    return POINT{std::clamp(point.x, r.left, std::max(r.left, r.right - 1)),
                 std::clamp(point.y, r.top, std::max(r.top, r.bottom - 1))};
}
} // namespace

// ---- the band ----

void CXYZoomBand::Begin(CXYGraph* pane, POINT point, Shape shape, Kind kind)
{
    const RECT& plot = pane->GetPlotRect();
    m_pane = pane;
    m_shape = shape;
    m_kind = kind;
    point = Clamp(point, plot);
    // A horizontal band is anchored at the plot's top and a vertical one at its left. MoveTo pins
    // the opposite side, so the band spans the whole plot across its direction.
    m_anchor = shape == Shape::Horizontal ? POINT{point.x, plot.top}
               : shape == Shape::Vertical ? POINT{plot.left, point.y}
                                          : point;
    m_rect = RECT{m_anchor.x, m_anchor.y, m_anchor.x + 1, m_anchor.y + 1};
    ::SetCapture(m_control->GetWindow());
    m_control->RedrawFrame();
}

void CXYZoomBand::MoveTo(POINT point)
{
    if (!m_pane) return;
    const RECT& plot = m_pane->GetPlotRect();
    if (m_shape == Shape::Horizontal) point.y = plot.bottom;
    if (m_shape == Shape::Vertical) point.x = plot.right;
    point = Clamp(point, plot);
    // Sorting the ends allows dragging either way, and the added 1 keeps the far pixel inside. An
    // anchor at 50 and a pointer at 30 give 30 to 51, which is 21 pixels.
    m_rect = RECT{std::min(m_anchor.x, point.x), std::min(m_anchor.y, point.y), std::max(m_anchor.x, point.x) + 1,
                  std::max(m_anchor.y, point.y) + 1};
    m_control->RedrawFrame();
}

void CXYZoomBand::Accept()
{
    if (!m_pane) return;
    // Copied before End clears m_pane; the rest works on these locals.
    CXYGraph* pane = m_pane;
    const RECT band = m_rect;
    const Shape shape = m_shape;
    End();
    // A band no wider than a click is no drag: the view stays.
    const bool wide = band.right - band.left > ::GetSystemMetrics(SM_CXDRAG);
    // With a system drag size of 4, a band 5 pixels high passes and one of 4 does not.
    const bool high = band.bottom - band.top > ::GetSystemMetrics(SM_CYDRAG);
    CXYRangeAxis* axis = m_control->GetRangeAxis();
    if (axis && shape != Shape::Vertical && wide) {
        const LONG left = axis->GetRect().left;
        // Pixels are counted from the axis's left edge. The right side is exclusive, so its last
        // covered pixel is right - 1.
        const double min = axis->PixelToValue(band.left - left), max = axis->PixelToValue(band.right - 1 - left);
        if (axis->IsSpanAllowed(min, max)) {
            axis->SetViewRange(min, max);
            m_control->SetPendingBits(kUpdateView);
        }
    }
    CXYVerticalAxis* values = pane->GetVerticalAxis();
    if (values && shape != Shape::Horizontal && high) {
        const LONG bottom = values->GetRect().bottom;
        // Values rise upwards, so pixels are counted from the bottom. With the axis bottom at 400
        // and a band from 100 to 201, low is taken at 200 and top at 300.
        const double low = values->PixelToValue(bottom - (band.bottom - 1)), top = values->PixelToValue(bottom - band.top);
        if (top > low) values->SetViewRange(low, top);
    }
    // Done even when no range was changed, so that the band vanishes from the screen.
    m_control->SetPendingBits(kUpdateStatic);
    m_control->Invalidate();
}

void CXYZoomBand::Cancel()
{
    if (!m_pane) return;
    End();
    m_control->RedrawFrame();
}

void CXYZoomBand::End()
{
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED at
    // once. A Cancel called from there finds no band and returns.
    m_pane = nullptr;
    if (::GetCapture() == m_control->GetWindow()) ::ReleaseCapture();
}

void CXYZoomBand::Draw(HDC dc) const
{
    // Inverting needs no colour choice, but drawing twice over the same pixels would wipe the band
    // out again.
    if (m_pane) ::PatBlt(dc, m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, DSTINVERT);
}

// ---- the cursor tool ----

CXYCursorTool::CXYCursorTool(CXYControl* control) : CXYTool(control, kCursorTool) {}

bool CXYCursorTool::OnMouseMove(POINT point, UINT keys)
{
    if (!(keys & MK_LBUTTON)) return false;
    m_control->GetCursor()->GetSnapper()->SnapToPixel(point.x);
    return true;
}

bool CXYCursorTool::OnLButtonDown(POINT point, UINT keys)
{
    // The button-down message already carries MK_LBUTTON, so a plain click moves the cursor
    // without any drag.
    return OnMouseMove(point, keys);
}

bool CXYCursorTool::OnLButtonDblClk(POINT point, UINT keys)
{
    CXYGraph* pane = m_control->AnyGraphAt(point);
    if (!pane || (keys & MK_SHIFT)) return false;
    using Shape = CXYZoomBand::Shape;
    // Control wins over Alt, and neither means a horizontal band. Alt is not among the mouse
    // message's key flags, so it is asked for separately; a negative result means it is down.
    const Shape shape = (keys & MK_CONTROL)            ? Shape::Free
                        : ::GetKeyState(VK_MENU) < 0 ? Shape::Vertical
                                                     : Shape::Horizontal;
    m_control->GetZoomBand().Begin(pane, point, shape, CXYZoomBand::Kind::Click);
    return true;
}

HCURSOR CXYCursorTool::GetCursor() const
{
    return ::LoadCursorW(nullptr, IDC_ARROW);
}

// ---- the zoom tool ----

CXYZoomTool::CXYZoomTool(CXYControl* control) : CXYTool(control, kZoomTool) {}

bool CXYZoomTool::OnLButtonDown(POINT point, UINT)
{
    CXYGraph* pane = nullptr;
    // With overlapped graphs a point does not tell them apart, so only the active graph can be
    // zoomed, and only from inside its pane.
    if (m_control->GetSettings().GetOverlapMode()) {
        CXYGraph* active = m_control->GetActiveGraph();
        const RECT rect = active ? active->GetPaneRect() : RECT{};
        if (active && ::PtInRect(&rect, point)) pane = active;
    } else {
        pane = m_control->AnyGraphAt(point);
    }
    if (pane) m_control->GetZoomBand().Begin(pane, point, CXYZoomBand::Shape::Free, CXYZoomBand::Kind::Drag);
    return true;
}

bool CXYZoomTool::OnLButtonUp(POINT, UINT)
{
    // The tool serves for one press and release, even when the press began no band.
    m_control->SetCurrentTool(kCursorTool);
    return true;
}

HCURSOR CXYZoomTool::GetCursor() const
{
    // Loaded once and shared: a shared image is never destroyed.
    HCURSOR own = static_cast<HCURSOR>(
        ::LoadImageW(GetCodeModule(), MAKEINTRESOURCEW(kZoomToolPointer), IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
    return own ? own : ::LoadCursorW(nullptr, IDC_CROSS);
}

// The time/distance graph's mouse: routed to the item under the
// pointer or the one holding the capture, the cursor tool otherwise.
#include "tdgraph/control/XYControl.h"

#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/MarkerContainers.h"
#include "tdgraph/panes/XYGraph.h"

using namespace tdgraph;

CXYTool* CXYControl::GetTool(int index) const
{
    return index == kCursorTool ? static_cast<CXYTool*>(m_cursorTool.get())
           : index == kZoomTool ? static_cast<CXYTool*>(m_zoomTool.get())
                                : nullptr;
}

void CXYControl::SetCurrentTool(int index)
{
    CXYTool* tool = GetTool(index);
    if (!tool || tool == m_currentTool) return;
    m_currentTool = tool;
    AddUpdateFlags(kUpdateTool);
    UpdateActionStates();
}

int CXYControl::OnZoomWindow(CVxlAction*)
{
    SetCurrentTool(m_currentTool == m_zoomTool.get() ? kCursorTool : kZoomTool);
    return 1;
}

bool CXYControl::InPanePlot(POINT point) const
{
    CXYGraph* pane = AnyGraphAt(point);
    return pane && ::PtInRect(&pane->GetPlotRect(), point);
}

bool CXYControl::OnBandKey(UINT message, WPARAM key)
{
    if (!m_band.IsActive() || (message != WM_KEYDOWN && message != WM_SYSKEYDOWN)) return false;
    if (m_band.GetKind() == CXYZoomBand::Kind::Drag || key == VK_ESCAPE) m_band.Cancel();
    return true;
}

bool CXYControl::OnLButtonDown(POINT* position, UINT keys)
{
    CGraphControl::OnLButtonDown(position, keys);
    const POINT p = *position;
    // A click ends the cursor tool's band and zooms to it.
    if (m_band.IsActive()) {
        if (m_band.GetKind() == CXYZoomBand::Kind::Click) m_band.Accept();
        return true;
    }
    if (m_currentTool == m_zoomTool.get() && InPanePlot(p)) {
        m_zoomTool->OnLButtonDown(p, keys);
        return true;
    }
    CXYItem* item = m_root.FindChildAt(p);
    bool handled = item && item->OnLButtonDown(p, keys);
    if (handled) {
        m_captured = item;
    } else if (::PtInRect(&m_main->GetRect(), p) && m_root.HasChild(m_cursor.get())) {
        // The cursor tool: the cursor jumps to the press and follows the drag.
        m_cursor->GetSnapper()->SnapToPixel(p.x);
        m_cursor->OnLButtonDown(p, keys | MK_LBUTTON);
        m_captured = m_cursor.get();
        RedrawFrame();
        handled = true;
    }
    if (handled) ::SetCapture(GetWindow());
    return true;
}

bool CXYControl::OnMouseMove(POINT* position, UINT keys)
{
    if (m_band.IsActive()) {
        m_band.MoveTo(*position);
        return true;
    }
    if (m_captured) m_captured->OnMouseMove(*position, keys);
    return true;
}

bool CXYControl::OnLButtonUp(POINT* position, UINT keys)
{
    // The release of the double click that opened a band keeps it going.
    if (m_band.IsActive() && m_band.GetKind() == CXYZoomBand::Kind::Click) return true;
    // The release of the zoom tool's drag zooms, and the cursor tool takes
    // over again (also after a cancelled drag).
    if (m_currentTool == m_zoomTool.get() && !m_captured) {
        if (m_band.IsActive() && m_band.GetKind() == CXYZoomBand::Kind::Drag) m_band.Accept();
        m_zoomTool->OnLButtonUp(*position, keys);
        return true;
    }
    CXYItem* item = m_captured;
    m_captured = nullptr;
    if (::GetCapture() == GetWindow()) ::ReleaseCapture();
    if (item) item->OnLButtonUp(*position, keys);
    return true;
}

bool CXYControl::OnRButtonDown(POINT* position, UINT keys)
{
    CXYItem* item = m_root.FindChildAt(*position);
    if (item && item->OnRButtonDown(*position, keys)) return true;
    return CGraphControl::OnRButtonDown(position, keys);
}

bool CXYControl::OnMouseWheel(WPARAM wParam, LPARAM)
{
    // A notch is one zoom step whatever its size, of the view as the next
    // paint shows it.
    UpdateLayout();
    if (GET_WHEEL_DELTA_WPARAM(wParam) > 0)
        m_navigator.OnZoomIn(nullptr);
    else
        m_navigator.OnZoomOut(nullptr);
    return true;
}

bool CXYControl::OnSetCursor(POINT* position)
{
    if (m_currentTool == m_zoomTool.get() && InPanePlot(*position)) {
        ::SetCursor(m_zoomTool->GetCursor());
        return true;
    }
    CXYItem* hit = m_root.HitTest(*position);
    if (hit != m_hover) {
        if (m_hover) m_hover->OnMouseLeave();
        m_hover = hit;
        if (m_hover) m_hover->OnMouseEnter(*position);
    }
    return m_hover && m_hover->OnSetCursor(*position);
}

bool CXYControl::OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == kMsgRemoveEmptyPane) {
        if (wParam == 0) RemoveEmptyPane(reinterpret_cast<CXYGraph*>(lParam));
        result = 0;
        return true;
    }
    if (OnBandKey(message, wParam)) {
        result = 0;
        return true;
    }
    // Losing the capture ends a band unzoomed.
    if (message == WM_CAPTURECHANGED && m_band.IsActive() && reinterpret_cast<HWND>(lParam) != GetWindow())
        m_band.Cancel();
    if (message == WM_CAPTURECHANGED && m_captured && reinterpret_cast<HWND>(lParam) != GetWindow()) {
        POINT p{-1, -1};
        CXYItem* item = m_captured;
        m_captured = nullptr;
        item->OnLButtonUp(p, 0);
        return false;
    }
    if (message == WM_LBUTTONDBLCLK && !m_terminated) {
        const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const UINT keys = static_cast<UINT>(wParam);
        CXYItem* item = m_root.FindChildAt(p);
        bool handled = item && item->OnLButtonDblClk(p, keys);
        // The first click of the pair moved the cursor under the pointer:
        // the pane below it (its key) still gets the double click.
        CXYGraph* pane = handled ? nullptr : m_main->GraphAt(p);
        if (pane && pane != item) handled = pane->OnLButtonDblClk(p, keys);
        // A double click on a band of the band strip zooms to it.
        if (!handled && ::PtInRect(&m_strips.GetBandContainer()->GetRect(), p)) {
            m_strips.GetBandContainer()->OnBandDblClk(p);
            handled = true;
        }
        // Else the cursor tool's zoom band over the pane.
        if (!handled && m_currentTool == m_cursorTool.get() && InPanePlot(p)) handled = m_cursorTool->OnLButtonDblClk(p, keys);
        if (!handled) return false;
        RedrawFrame();
        result = 0;
        return true;
    }
    return false;
}

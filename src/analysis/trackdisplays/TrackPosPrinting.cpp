// The track position graph on paper, and its colour keys under the mouse
// and the keyboard.
#include "analysis/trackdisplays/TrackPosGraph.h"

#include "tracks/map/TrackMap.h"

void CTrackPosGraph::PrintTo(HDC dc)
{
    if (!IsHosted()) {
        CGraphControl::PrintTo(dc);
        return;
    }
    UpdateLayout();
    m_map->Print(dc);
}

void CTrackPosGraph::PrintFrame(HDC dc)
{
    CGraphControl::PrintFrame(dc);
    HWND window = GetWindow();
    if (!m_map->GetHwnd() || !window) return;
    // The map prints where it shows: at the top left of the plot area.
    RECT plot{};
    ::GetWindowRect(m_map->GetHwnd(), &plot);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&plot), 2);
    POINT origin{};
    ::OffsetViewportOrgEx(dc, plot.left, plot.top, &origin);
    m_map->Print(dc);
    ::SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
}

bool CTrackPosGraph::OnSetCursor(POINT* point)
{
    HWND window = GetWindow();
    if (!point || !window || !m_map->GetHwnd()) return CGraphControl::OnSetCursor(point);
    POINT client = *point;
    ::MapWindowPoints(window, m_map->GetHwnd(), &client, 1);
    if (!m_map->HitTestColorKeys(client)) return CGraphControl::OnSetCursor(point);
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return true;
}

void CTrackPosGraph::ShowAllColorBands()
{
    m_map->ShowAllColorBands();
    RepaintMap();
}

void CTrackPosGraph::HideAllColorBands()
{
    m_map->HideAllColorBands();
    RepaintMap();
}

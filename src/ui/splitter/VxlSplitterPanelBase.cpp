/*
 * Lays out two panes along one axis with a draggable bar between them. IsVertical picks the axis,
 * and offsets along it count from the start of m_splitter, the client area last read by Relayout.
 * Messages enter through ProcessSplitterMessage; sizing leads to Relayout, which chooses the bar's
 * offset, MoveTo, which clamps it, and MovePanes, which places the pane windows. Setters may store
 * a wish before the window exists, and Relayout applies it once there is room.
 */
#include "ui/splitter/VxlSplitterPanelBase.h"

#include <algorithm>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "platform/window/MessageMap.h"

namespace {

constexpr int kProportionScale = 10000;

} // namespace

CVxlSplitterPanelBase::CVxlSplitterPanelBase()
{
    m_alignX.Assign(3);
    m_alignY.Assign(3);
    m_stretchX.Assign(1);
    m_stretchY.Assign(1);
}

CVxlSplitterPanelBase::~CVxlSplitterPanelBase()
{
    for (IVxlWindow*& pane : m_panes) {
        // Cleared first: a pane leaving its parent on deletion finds nothing.
        IVxlWindow* view = pane;
        pane = nullptr;
        if (view) view->Delete();
    }
}

platform::WindowClassInfo CVxlSplitterPanelBase::ClassInfo(const wchar_t* name)
{
    platform::WindowClassInfo info;
    info.name = name;
    // With this style the second press of a double click arrives as WM_LBUTTONDBLCLK, which the
    // panel swallows, so it starts no drag.
    info.style = CS_DBLCLKS;
    info.background = 0;
    return info;
}

// The child's own layout cell picks the side, x for a vertical bar and y otherwise, so it must be
// set before the call. A cell other than 0 or 1 is refused.
int CVxlSplitterPanelBase::AddChild(IVxlWindow* child)
{
    if (!child || child == this) return -1;
    IVxlLayoutableItem* item = child->GetLayoutableItem();
    const int side = IsVertical() ? item->GetX() : item->GetY();
    if (side != 0 && side != 1) return -1;
    SetView(side, child);
    return 0;
}

void CVxlSplitterPanelBase::RemoveChild(IVxlWindow* child)
{
    for (int side = 0; side < 2; ++side) {
        if (child && m_panes[side] == child) SetView(side, nullptr);
    }
}

int CVxlSplitterPanelBase::GetChildCount()
{
    return (m_panes[0] ? 1 : 0) + (m_panes[1] ? 1 : 0);
}

// Replaces one pane. The old view loses its window and its parent but is not deleted here, unlike
// the panes still held when the panel is destroyed.
void CVxlSplitterPanelBase::SetView(int side, IVxlWindow* view)
{
    IVxlWindow* old = m_panes[side];
    if (old == view) return;
    m_panes[side] = nullptr;
    if (old) {
        old->DestroyWindow();
        if (old->GetParent() == this) old->SetParent(nullptr);
    }
    if (view) {
        if (IVxlWindow* parent = view->GetParent(); parent && parent != this) parent->RemoveChild(view);
        view->SetParent(this);
    }
    m_panes[side] = view;
    // Without a window the pane is only stored; CreatePanes gives it its window later.
    if (!m_hWnd) return;
    if (view) view->Create();
    Relayout();
    Invalidate(true);
}

void CVxlSplitterPanelBase::CreatePanes()
{
    // Each pane set before the panel's window gets its window now, also
    // when the other side is still empty.
    for (IVxlWindow* pane : m_panes) {
        if (pane) pane->Create();
    }
    if (m_panes[0] && m_panes[1]) {
        Relayout();
        m_activePane = 1;
        m_panes[1]->SetFocus();
    }
}

void CVxlSplitterPanelBase::DestroyPanes()
{
    for (IVxlWindow* pane : m_panes) {
        if (pane) pane->DestroyWindow();
    }
}

DWORD CVxlSplitterPanelBase::GetWndStyle()
{
    return CVxlWindow::GetWndStyle() | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}

DWORD CVxlSplitterPanelBase::GetWndExStyle()
{
    return CVxlWindow::GetWndExStyle() | WS_EX_CONTROLPARENT;
}

int CVxlSplitterPanelBase::GetBarThickness() const
{
    return ::GetSystemMetrics(IsVertical() ? SM_CXSIZEFRAME : SM_CYSIZEFRAME);
}

// Extra bar room when the window has a client edge. GetMinPaneExtent is zero exactly then, so the
// two always add up to twice the edge metric. Before the window exists the client edge counts as
// absent.
int CVxlSplitterPanelBase::GetBarEdge() const
{
    const bool clientEdge = m_hWnd ? (GetExStyle() & WS_EX_CLIENTEDGE) != 0 : false;
    return clientEdge ? 2 * ::GetSystemMetrics(IsVertical() ? SM_CXEDGE : SM_CYEDGE) : 0;
}

int CVxlSplitterPanelBase::GetMinPaneExtent() const
{
    const bool clientEdge = m_hWnd ? (GetExStyle() & WS_EX_CLIENTEDGE) != 0 : false;
    return clientEdge ? 0 : 2 * ::GetSystemMetrics(IsVertical() ? SM_CXEDGE : SM_CYEDGE);
}

int CVxlSplitterPanelBase::Extent() const
{
    return IsVertical() ? m_splitter.right - m_splitter.left : m_splitter.bottom - m_splitter.top;
}

RECT CVxlSplitterPanelBase::Band(int begin, int end) const
{
    RECT band = m_splitter;
    if (IsVertical()) {
        band.left = m_splitter.left + begin;
        band.right = m_splitter.left + end;
    } else {
        band.top = m_splitter.top + begin;
        band.bottom = m_splitter.top + end;
    }
    return band;
}

// With an extent of 400, position 99, bar 4 and no edge, the panes cover 0 to 99 and 103 to 400. A
// side that is not shown gets an empty rectangle.
RECT CVxlSplitterPanelBase::PaneRect(int side) const
{
    if (m_singlePane == side) return Band(0, Extent());
    if (!IsPaneShown(side)) return RECT{};
    if (side == 0) return Band(0, m_position);
    return Band(m_position + GetBarThickness() + GetBarEdge(), Extent());
}

// Empty without a window or in single pane mode, which keeps the bar from being drawn or hit then.
RECT CVxlSplitterPanelBase::GetBarRect() const
{
    if (!m_hWnd || m_singlePane != kBothPanes) return RECT{};
    return Band(m_position, m_position + GetBarThickness() + GetBarEdge());
}

int CVxlSplitterPanelBase::PreferredExtent(int side)
{
    if (!m_panes[side]) return 0;
    SIZE size{};
    m_panes[side]->GetLayoutableItem()->GetDefaultSize(&size);
    return Along(size);
}

// Adds the panes up along the split axis and takes the larger across it: 100 by 50 beside 200 by
// 80, with a bar of 4, no edge and a minimum of 4, gives 308 by 80.
void CVxlSplitterPanelBase::CalcDefaultSize()
{
    CVxlWindow::CalcDefaultSize();
    if (!m_panes[0] && !m_panes[1]) return;
    int along = GetBarThickness() + GetBarEdge() + GetMinPaneExtent();
    int across = 0;
    for (IVxlWindow* pane : m_panes) {
        if (!pane) continue;
        IVxlLayoutableItem* item = pane->GetLayoutableItem();
        item->CalcDefaultSize();
        SIZE size{};
        item->GetDefaultSize(&size);
        along += Along(size);
        across = std::max(across, Across(size));
    }
    m_defaultSize = IsVertical() ? SIZE{along, across} : SIZE{across, along};
}

// Only records the offset: the next Relayout with room clamps and applies it, ahead of a stored
// proportion or second-pane extent.
void CVxlSplitterPanelBase::SetPosition(int position)
{
    m_position = position;
    m_positionPending = true;
    m_placement = Placement::OnPurpose;
}

void CVxlSplitterPanelBase::SetSplitterExtendedStyle(DWORD style)
{
    m_extendedStyle = style;
}

void CVxlSplitterPanelBase::SetSinglePaneMode(int pane)
{
    if (pane != 0 && pane != 1) pane = kBothPanes;
    if (pane == m_singlePane) return;
    m_singlePane = pane;
    Relayout();
}

int CVxlSplitterPanelBase::GetAnchoredPos() const
{
    return IsRightAligned() ? m_secondExtent : m_position;
}

void CVxlSplitterPanelBase::SetAnchoredPos(int position)
{
    if (!IsRightAligned()) {
        SetPosition(position);
        return;
    }
    // Kept apart from the bar's offset: a narrow window clamps the bar but
    // the second pane gets its width back when there is room again.
    m_secondExtent = position;
    m_positionPending = false;
    m_placement = Placement::OnPurpose;
    Relayout();
}

// Takes ten-thousandths of the room beside the bar, so 2500 is a quarter. The bar does not move
// until a later Relayout, which reads this value only when the panel is not right aligned.
void CVxlSplitterPanelBase::SetProportionalPos(int proportional)
{
    m_proportional = proportional;
    m_positionPending = false;
    m_placement = Placement::OnPurpose;
}

void CVxlSplitterPanelBase::SetSplitterPos(int position, bool update)
{
    m_placement = Placement::OnPurpose;
    MoveTo(position, update, true);
}

// The first pane gets its preferred extent if everything fits, otherwise half the room. In 396
// with a minimum of 4, preferences of 100 and 200 give 100, while 300 and 200 give 198.
int CVxlSplitterPanelBase::DefaultPosition(int available)
{
    const int first = PreferredExtent(0);
    const int second = PreferredExtent(1);
    if (!m_panes[1] || first + second + GetMinPaneExtent() <= available) return first;
    return available / 2;
}

// Clamps the offset and, if asked, stores it as a proportion and as the second pane's extent. With
// an extent of 400, bar 4, no edge and a minimum of 4, position 99 is stored as 2500 and 297,
// while 395 is first cut to 392.
void CVxlSplitterPanelBase::MoveTo(int position, bool update, bool storeProportion)
{
    const int extent = Extent();
    const int bar = GetBarThickness();
    const int edge = GetBarEdge();
    const int minimum = GetMinPaneExtent();
    int p = position;
    if (p < minimum + edge) p = minimum;
    if (p > extent - bar - edge - minimum) p = extent - bar - edge - minimum;
    const bool changed = p != m_position;
    m_position = p;
    // Relayout passes false when it follows a stored proportion or extent, so a clamp in a narrow
    // window does not overwrite the wanted value.
    if (storeProportion) {
        m_positionPending = false;
        const int available = extent - bar - edge;
        m_proportional = available > 0 ? ::MulDiv(p, kProportionScale, available) : 0;
        m_secondExtent = available - p;
    }
    if (update && changed) MovePanes();
}

// The first source that applies sets the bar: a pending position, the default, the second pane's
// extent or the proportion. With 2500 and 297 stored and 800 available, the bar goes to 200 by
// proportion, or to 503 when right aligned.
void CVxlSplitterPanelBase::Relayout()
{
    if (!m_hWnd) return;
    GetClientRect(&m_splitter);
    const int available = Extent() - GetBarThickness() - GetBarEdge();
    if (available > 0) {
        if (m_positionPending) {
            MoveTo(m_position, false, true);
        } else if (m_placement == Placement::None) {
            // When not right aligned the placement stays None, so the default is worked out anew
            // on each layout until the bar is placed on purpose.
            MoveTo(DefaultPosition(available), false, true);
            // The second pane keeps the width it started with.
            if (IsRightAligned()) m_placement = Placement::ByDefault;
        } else if (IsRightAligned()) {
            // As long as the bar stands by default, a first pane about to drop below its preferred
            // extent brings the default back, and the second pane's extent is stored afresh.
            if (m_firstKeepsPreferred && m_placement == Placement::ByDefault && available - m_secondExtent < PreferredExtent(0))
                MoveTo(DefaultPosition(available), false, true);
            else
                MoveTo(available - m_secondExtent, false, false);
        } else {
            MoveTo(::MulDiv(m_proportional, available, kProportionScale), false, false);
        }
    }
    MovePanes();
}

void CVxlSplitterPanelBase::MovePanes()
{
    if (!m_hWnd) return;
    for (int side = 0; side < 2; ++side) {
        if (!m_panes[side]) continue;
        const bool shown = IsPaneShown(side);
        // Reads the style bit because IsWindowVisible is also false for a shown pane whose parent
        // is hidden.
        if (HWND pane = m_panes[side]->GetHwnd(); pane && ((::GetWindowLongW(pane, GWL_STYLE) & WS_VISIBLE) != 0) != shown)
            ::ShowWindow(pane, shown ? SW_SHOWNA : SW_HIDE);
        if (!shown) continue;
        const RECT rect = PaneRect(side);
        m_panes[side]->GetLayoutableItem()->SetBounds(&rect);
    }
    Invalidate(true);
}

void CVxlSplitterPanelBase::SetBarEdgeStyle(int style)
{
    if (style == m_barEdgeStyle) return;
    m_barEdgeStyle = style;
    if (m_hWnd) Invalidate(true);
}

void CVxlSplitterPanelBase::DrawSplitterBar(HDC dc)
{
    RECT bar = GetBarRect();
    if (::IsRectEmpty(&bar)) return;
    ::FillRect(dc, &bar, ::GetSysColorBrush(COLOR_3DFACE));
    if (m_barEdgeStyle != 0) ::DrawEdge(dc, &bar, BDR_RAISEDINNER, static_cast<UINT>(m_barEdgeStyle));
}

void CVxlSplitterPanelBase::Paint()
{
    platform::PaintDC dc(m_hWnd);
    DrawSplitterBar(dc);
    // An empty pane shows a sunken well.
    const bool clientEdge = (GetExStyle() & WS_EX_CLIENTEDGE) != 0;
    for (int side = 0; side < 2; ++side) {
        if (m_panes[side] && m_panes[side]->GetHwnd()) continue;
        RECT pane = PaneRect(side);
        if (::IsRectEmpty(&pane)) continue;
        // BF_ADJUST shrinks the rectangle to the inside of the edge, so the fill below does not
        // cover it.
        if (!clientEdge) ::DrawEdge(dc, &pane, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        ::FillRect(dc, &pane, ::GetSysColorBrush(COLOR_APPWORKSPACE));
    }
}

bool CVxlSplitterPanelBase::IsOnBar(POINT client) const
{
    const RECT bar = GetBarRect();
    return ::PtInRect(&bar, client) != FALSE;
}

bool CVxlSplitterPanelBase::OnSetCursor()
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (!IsOnBar(cursor)) return false;
    ::SetCursor(::LoadCursorW(nullptr, IsVertical() ? IDC_SIZEWE : IDC_SIZENS));
    return true;
}

void CVxlSplitterPanelBase::BeginDrag(POINT client)
{
    // Stays TRUE if the setting cannot be read, and the panes then follow the mouse.
    BOOL fullDrag = TRUE;
    ::SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
    m_ghost = !fullDrag;
    m_dragging = true;
    // How far into the bar it was grabbed: a press at 101 on a bar at 99 gives 2, so moving to 151
    // puts the bar at 149 instead of making it jump to the mouse.
    m_dragOffset = Along(client) - (IsVertical() ? m_splitter.left : m_splitter.top) - m_position;
    SetCapture();
    if (m_ghost) DrawGhostBar();
}

void CVxlSplitterPanelBase::DragTo(POINT client)
{
    const int origin = IsVertical() ? m_splitter.left : m_splitter.top;
    const int position = Along(client) - origin - m_dragOffset;
    if (m_ghost) {
        // Erases the ghost; this must come before the position changes, because the bar is drawn
        // from m_position.
        DrawGhostBar();
        SetSplitterPos(position, false);
        DrawGhostBar();
    } else {
        SetSplitterPos(position, true);
        UpdateWindow();
    }
}

// A normal release gets here twice: ReleaseCapture sends WM_CAPTURECHANGED, which ends the drag,
// and the second call finds m_dragging cleared. Losing the capture otherwise also ends the drag,
// with the bar left where it was dragged.
void CVxlSplitterPanelBase::EndDrag()
{
    if (!m_dragging) return;
    m_dragging = false;
    if (m_ghost) {
        // The ghost must be erased before the panes move and repaint, or this inversion would draw
        // it instead.
        DrawGhostBar();
        MovePanes();
    }
    m_ghost = false;
}

void CVxlSplitterPanelBase::DrawGhostBar()
{
    RECT bar = GetBarRect();
    if (::IsRectEmpty(&bar)) return;
    platform::WindowDC dc(m_hWnd);
    // A halftone pattern inverted twice leaves the window as it was.
    const WORD pattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    platform::Bitmap bits;
    bits.Attach(::CreateBitmap(8, 8, 1, 1, pattern));
    platform::Brush brush;
    brush.Attach(::CreatePatternBrush(bits));
    platform::ScopedSelectObject selected(dc, brush);
    POINT origin{0, 0};
    ::ClientToScreen(m_hWnd, &origin);
    // A window DC starts at the window's corner, so the bar is shifted by the client area's
    // offset: client origin 12, 12 in a window at 10, 10 gives 2, 2.
    RECT window{};
    GetWindowRect(&window);
    ::OffsetRect(&bar, origin.x - window.left, origin.y - window.top);
    ::PatBlt(dc, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top, PATINVERT);
}

// True means the message is answered with result; false means it still needs its usual handling,
// and result is left untouched.
bool CVxlSplitterPanelBase::ProcessSplitterMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                   LRESULT& result)
{
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(&client);
        PaintBackground(reinterpret_cast<HDC>(wParam), client);
        result = 1;
        return true;
    }
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) Relayout();
        result = 0;
        return true;
    case WM_LBUTTONDBLCLK:
        result = 0;
        return true;
    case WM_PAINT:
        Paint();
        result = 0;
        return true;
    case WM_SETCURSOR:
        // A child's cursor message is also offered to its parent, so only one for the panel's own
        // client area counts.
        if (reinterpret_cast<HWND>(wParam) != hwnd || LOWORD(lParam) != HTCLIENT || !OnSetCursor()) return false;
        result = TRUE;
        return true;
    case WM_LBUTTONDOWN: {
        const POINT point = platform::PointFromLParam(lParam);
        if (!IsOnBar(point)) return false;
        BeginDrag(point);
        result = 0;
        return true;
    }
    case WM_MOUSEMOVE:
        if (!m_dragging) return false;
        DragTo(platform::PointFromLParam(lParam));
        result = 0;
        return true;
    case WM_LBUTTONUP:
        if (!m_dragging) return false;
        if (HasCapture()) ::ReleaseCapture();
        EndDrag();   // also when the capture never came
        result = 0;
        return true;
    case WM_CAPTURECHANGED:
        EndDrag();
        return false;
    case WM_SETFOCUS:
        // When single pane mode hides the active pane, the shown one takes its place.
        if (m_activePane >= 0 && !IsPaneShown(m_activePane)) m_activePane = m_singlePane;
        if (m_activePane >= 0 && m_panes[m_activePane] && m_panes[m_activePane]->SetFocus()) {
            result = 0;
            return true;
        }
        return false;
    case WM_SETTINGCHANGE:
        // The system metrics behind the bar's size may have changed.
        Relayout();
        return false;
    default:
        return false;
    }
}

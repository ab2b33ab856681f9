/*
 * Keeps the docked windows, pinned windows, bars and client window of a frame placed, and lets the
 * user resize and move them with the mouse. m_entries holds the docked windows and m_layout the
 * rectangles last worked out for them, under the same indexes. Dock, Undock and DockAt change
 * m_entries and then call UpdateLayout, which brings the two into step again. A splitter drag
 * writes new thicknesses or weights into the entries and lays out anew at each move. A window
 * being dragged asks DockTargetAt for a place, and DockAt carries it out.
 */
#include "platform/docking/DockingFrame.h"

#include <algorithm>

#include "platform/docking/DockingWindow.h"
#include "platform/gdi/BackBuffer.h"
#include "platform/gdi/WindowDCs.h"

namespace platform::docking {

namespace {

// A bar's height settles after a pass or two; more would be a bar that
// changes its height at every placing.
constexpr int kMaxPlacingPasses = 4;

// A missing or hidden bar counts as 0 and so takes no room. IsWindowVisible looks at the parents
// too, so the bars also count as 0 while the frame itself is hidden.
int Height(HWND hwnd)
{
    if (!hwnd || !::IsWindowVisible(hwnd)) return 0;
    RECT rect{};
    ::GetWindowRect(hwnd, &rect);
    return rect.bottom - rect.top;
}

} // namespace

// Null is allowed here and for the two bars: PlaceWindows skips a null handle, and the client's
// area then stays bare.
void DockingFrameCore::SetClientWindow(HWND client)
{
    m_client = client;
    UpdateLayout();
}

void DockingFrameCore::SetToolBarWindow(HWND toolBar)
{
    m_toolBar = toolBar;
    UpdateLayout();
}

void DockingFrameCore::SetStatusBarWindow(HWND statusBar)
{
    m_statusBar = statusBar;
    UpdateLayout();
}

// The index found also fits m_layout.panes, provided a layout has run since m_entries last
// changed.
int DockingFrameCore::Find(const DockingWindowCore& window) const
{
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i)
        if (m_entries[i].window == &window) return i;
    return -1;
}

// Keeps the order of m_entries; LayoutDockedPanes answers by index, so sorting or filtering here
// would give windows each other's rectangles.
std::vector<DockedPane> DockingFrameCore::Panes() const
{
    std::vector<DockedPane> panes;
    for (const Entry& entry : m_entries) panes.push_back(entry.pane);
    return panes;
}

// Adds the window to the given row, joining whatever panes already have that number. Returns false
// without changing anything if the window is docked already or either window does not exist.
bool DockingFrameCore::Dock(DockingWindowCore& window, int edge, int row, float fraction, int width, int height)
{
    if (!m_hWnd || !window.m_hWnd || IsDocked(window)) return false;
    // A pinned window leaves m_pinned first, so that it is never in both lists. The focus timer
    // needs no stop here: OnFocusWatch ends it when it finds m_slidOut null.
    if (const int pinned = FindPinned(window); pinned >= 0) {
        if (m_slidOut == &window) m_slidOut = nullptr;
        StopSlide(&window);
        m_pinned.erase(m_pinned.begin() + pinned);
    }
    DockedPane pane;
    pane.edge = EdgeOf(edge);
    pane.row = std::max(row, 0);
    // The fraction serves as a sort key within the row; the pane's length comes from its weight.
    pane.offset = std::clamp(fraction, 0.0f, 1.0f);
    pane.width = std::max(width, kMinPaneSize);
    pane.height = std::max(height, kMinPaneSize);
    window.m_frame = this;
    // Has to come before UpdateLayout: the pane's rectangle is in the frame's client coordinates,
    // and windows moved in one DeferWindowPos batch must share a parent.
    window.BecomeChild();
    m_entries.push_back({&window, pane});
    UpdateLayout();
    window.OnDockedStateChanged(true);
    return true;
}

// Takes out the entry and closes the gap, no more: m_frame, the window's parent and its visibility
// are left to the caller, and OnDockedStateChanged is not called. Pin relies on false being
// harmless for a window that was not docked.
bool DockingFrameCore::Undock(DockingWindowCore& window)
{
    const int index = Find(window);
    if (index < 0) return false;
    m_entries.erase(m_entries.begin() + index);
    Renumber();
    UpdateLayout();
    return true;
}

// Rows are numbered from the outside without gaps, so the numbers reported
// stay small however often windows come and go.
void DockingFrameCore::Renumber()
{
    // Works from a copy, so the row numbers written below do not disturb the lookup. Rows 0, 2 and
    // 5 become 0, 1 and 2; panes that shared a row still share it.
    const std::vector<DockedPane> panes = Panes();
    for (int edge = 0; edge < 4; ++edge) {
        const std::vector<int> rows = RowsAtEdge(panes, edge);
        for (Entry& entry : m_entries) {
            if (entry.pane.edge != edge) continue;
            entry.pane.row = static_cast<int>(std::lower_bound(rows.begin(), rows.end(), entry.pane.row) - rows.begin());
        }
    }
}

// Reports a docked window by its place on screen, a pinned one by its stored values. False means
// that it is neither, and position is then left as it was.
bool DockingFrameCore::GetDockPosition(const DockingWindowCore& window, DockPosition& position) const
{
    const int index = Find(window);
    if (index < 0) {
        // A pinned window reports its edge and its pin width.
        const int pinned = FindPinned(window);
        if (pinned < 0) return false;
        const PinnedEntry& entry = m_pinned[pinned];
        position = DockPosition{entry.edge, 0, entry.fraction, entry.width, entry.width};
        return true;
    }
    const DockedPane& pane = m_entries[index].pane;
    const std::vector<int> rows = RowsAtEdge(Panes(), pane.edge);
    position.edge = pane.edge;
    // The row's rank among those in use, since Dock can leave gaps: with rows 0 and 4, a pane in
    // row 4 reports 1.
    position.row = static_cast<int>(std::lower_bound(rows.begin(), rows.end(), pane.row) - rows.begin());
    position.width = pane.width;
    position.height = pane.height;
    // Stands as the answer if the layout has no rectangle for this pane yet or the row has no
    // length.
    position.fraction = pane.offset;
    // The centre along the row, from the live layout.
    if (index < static_cast<int>(m_layout.panes.size())) {
        const RECT& rect = m_layout.panes[index];
        RECT strip{};
        bool first = true;
        // The union of the row's panes gives its full extent. In a row from 0 to 400, a pane from
        // 300 to 400 has its centre at 350 and reports 0.875.
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].pane.edge != pane.edge || m_entries[i].pane.row != pane.row) continue;
            const RECT& r = m_layout.panes[i];
            if (first) strip = r;
            else ::UnionRect(&strip, &strip, &r);
            first = false;
        }
        const bool alongX = IsHorizontalEdge(pane.edge);
        const int length = alongX ? strip.right - strip.left : strip.bottom - strip.top;
        if (length > 0) {
            const double centre = alongX ? (rect.left + rect.right) / 2.0 - strip.left
                                         : (rect.top + rect.bottom) / 2.0 - strip.top;
            position.fraction = static_cast<float>(centre / length);
        }
    }
    return true;
}

void DockingFrameCore::UpdateLayout()
{
    if (!m_hWnd) return;
    // A rebar placed at a new width lays its bands out again and reports a
    // new height while it is being placed: the windows placed after it would
    // then go where the old height put them.
    if (m_placing) {
        // Only noted here; the outer call's loop makes another pass when the current one is done,
        // so PlaceWindows never runs inside itself.
        m_placeAgain = true;
        return;
    }
    m_placing = true;
    // Ends at the first pass that caused no new request, or at the limit even if one is still
    // open.
    for (int pass = 0; pass < kMaxPlacingPasses; ++pass) {
        m_placeAgain = false;
        PlaceWindows();
        if (!m_placeAgain) break;
    }
    m_placing = false;
}

// Space is given out from the outside in: bars, tab strips, docked rows, then the client window.
// The order matters, as each step works on the area the one before it left.
void DockingFrameCore::PlaceWindows()
{
    RECT area{};
    ::GetClientRect(m_hWnd, &area);
    const int top = Height(m_toolBar);
    const int bottom = Height(m_statusBar);
    // The three extra places are for the tool bar, the status bar and the client window.
    HDWP defer = ::BeginDeferWindowPos(static_cast<int>(m_entries.size()) + 3);
    auto place = [&](HWND hwnd, const RECT& rect) {
        // DeferWindowPos returns null when it fails, and the batch must then be neither extended
        // nor ended. Hence this test and the one before EndDeferWindowPos.
        if (!hwnd || !defer) return;
        defer = ::DeferWindowPos(defer, hwnd, nullptr, rect.left, rect.top, rect.right - rect.left,
                                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    if (top) place(m_toolBar, RECT{area.left, area.top, area.right, area.top + top});
    if (bottom) place(m_statusBar, RECT{area.left, area.bottom - bottom, area.right, area.bottom});
    area.top += top;
    // In a frame lower than its two bars the area becomes empty rather than upside down.
    area.bottom = std::max(area.top, area.bottom - bottom);
    area = LayOutTabs(area);
    // The area inside bars and tabs, which SlideRect, EdgeAt and EdgePreview measure from.
    m_inner = area;
    m_layout = LayoutDockedPanes(area, Panes());
    for (size_t i = 0; i < m_entries.size(); ++i) place(m_entries[i].window->m_hWnd, m_layout.panes[i]);
    place(m_client, m_layout.client);
    if (defer) ::EndDeferWindowPos(defer);
    // Slid-out windows lie over the docked ones, so they are placed after the batch and against
    // the new m_inner. The sliding test comes first because a window on its way out is also
    // m_slidOut and would otherwise jump to its full size. Zero flags leave hidden windows hidden.
    for (const PinnedEntry& entry : m_pinned) {
        if (entry.window == m_slide.window) PlaceSliding(entry, m_slide.step, 0);
        else if (entry.window == m_slidOut) PlaceSliding(entry, kSlideSteps, 0);
    }
    // Only the splitters are the frame's to paint; the children clip
    // themselves out of it.
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

int DockingFrameCore::HitSplitter(POINT point) const
{
    for (int i = 0; i < static_cast<int>(m_layout.splitters.size()); ++i)
        if (::PtInRect(&m_layout.splitters[i].rect, point)) return i;
    return -1;
}

void DockingFrameCore::OnPaint()
{
    PaintDC dc(m_hWnd);
    const RECT& dirty = dc.Paint().rcPaint;
    const int cx = dirty.right - dirty.left;
    const int cy = dirty.bottom - dirty.top;
    if (cx > 0 && cy > 0) {
        // The buffer is only as large as the dirty rectangle. The shifted viewport lets splitters
        // and tabs be drawn in frame coordinates: with dirty.left at 100, x = 100 lands in the
        // buffer's column 0. The origin goes back to 0 before the blit, which reads from the
        // buffer's corner.
        BackBuffer buffer(dc, cx, cy);
        ::SetViewportOrgEx(buffer.Dc(), -dirty.left, -dirty.top, nullptr);
        ::FillRect(buffer.Dc(), &dirty, ::GetSysColorBrush(COLOR_BTNFACE));
        for (const Splitter& splitter : m_layout.splitters) {
            RECT edge = splitter.rect;
            ::DrawEdge(buffer.Dc(), &edge, BDR_RAISEDINNER, BF_RECT);
        }
        PaintTabs(buffer.Dc());
        ::SetViewportOrgEx(buffer.Dc(), 0, 0, nullptr);
        buffer.Blit(dc, dirty.left, dirty.top);
    }
}

bool DockingFrameCore::OnSetCursor()
{
    POINT point{};
    ::GetCursorPos(&point);
    ::ScreenToClient(m_hWnd, &point);
    // During a drag the splitter in hand decides, wherever the pointer has got to.
    const int hit = m_drag.splitter >= 0 ? m_drag.splitter : HitSplitter(point);
    if (hit < 0) return false;
    // The comparison covers four cases. At the top edge a row splitter gives true == true and the
    // up-down cursor, a pane splitter true == false and the left-right one; at the left edge the
    // two are swapped.
    const Splitter& splitter = m_drag.splitter >= 0 ? m_drag.target : m_layout.splitters[hit];
    // A row splitter runs along its edge; a pane splitter across it.
    const bool acrossX = IsHorizontalEdge(splitter.edge) == (splitter.kind == SplitterKind::Row);
    ::SetCursor(::LoadCursorW(nullptr, acrossX ? IDC_SIZENS : IDC_SIZEWE));
    return true;
}

bool DockingFrameCore::OnLButtonDown(POINT point)
{
    // Tabs come before splitters. A click on the tab of the slid-out window sends it back in, a
    // click on another tab brings that window out.
    if (const int tab = HitTab(point); tab >= 0) {
        DockingWindowCore* window = m_pinned[tab].window;
        if (window == m_slidOut) {
            SlideIn();
        } else {
            SlideOut(*window);
            ::SetFocus(window->m_hWnd);
            // SlideOut noted the focus before SetFocus moved it, so it is read again. OnFocusWatch
            // sends a pane back in only if it once had the focus.
            m_slidOutHadFocus = window->ContainsFocus();
        }
        return true;
    }
    // Any other click on the frame itself sends the slid-out window in, and may still start a
    // splitter drag.
    if (m_slidOut) SlideIn();
    const int hit = HitSplitter(point);
    if (hit < 0) return false;
    BeginDrag(hit, point);
    return true;
}

// Records the state at the press. TrackDrag reckons each move from these values and not from the
// last move, so limits and rounding leave no drift when the pointer comes back.
void DockingFrameCore::BeginDrag(int index, POINT point)
{
    m_drag = Drag{};
    m_drag.splitter = index;
    m_drag.start = point;
    // A copy, because each UpdateLayout during the drag builds m_layout.splitters afresh.
    m_drag.target = m_layout.splitters[index];
    const Splitter& target = m_drag.target;
    if (target.kind == SplitterKind::Row) {
        // The thickest pane sets the row's thickness, as it does in LayoutDockedPanes.
        for (const Entry& entry : m_entries)
            if (entry.pane.edge == target.edge && entry.pane.row == target.row)
                m_drag.startThickness = std::max(m_drag.startThickness, Thickness(entry.pane));
    } else {
        const bool alongX = IsHorizontalEdge(target.edge);
        const RECT& a = m_layout.panes[target.before];
        const RECT& b = m_layout.panes[target.after];
        m_drag.beforeLength = alongX ? a.right - a.left : a.bottom - a.top;
        m_drag.afterLength = alongX ? b.right - b.left : b.bottom - b.top;
    }
    ::SetCapture(m_hWnd);
}

void DockingFrameCore::TrackDrag(POINT point)
{
    const Splitter& target = m_drag.target;
    const int dx = point.x - m_drag.start.x;
    const int dy = point.y - m_drag.start.y;
    if (target.kind == SplitterKind::Row) {
        // Positive means a thicker row. Rows at the bottom and right grow towards smaller
        // coordinates, hence the minus: 30 pixels to the right make a left row 30 thicker and a
        // right row 30 thinner.
        int delta = 0;
        switch (target.edge) {
        case kEdgeTop: delta = dy; break;
        case kEdgeBottom: delta = -dy; break;
        case kEdgeLeft: delta = dx; break;
        default: delta = -dx; break;
        }
        const int thickness = std::max(kMinPaneSize, m_drag.startThickness + delta);
        // Every pane of the row gets the new value; one left at the old, larger thickness would
        // keep the row from shrinking.
        for (Entry& entry : m_entries) {
            if (entry.pane.edge != target.edge || entry.pane.row != target.row) continue;
            (IsHorizontalEdge(entry.pane.edge) ? entry.pane.height : entry.pane.width) = thickness;
        }
    } else {
        const int delta = IsHorizontalEdge(target.edge) ? dx : dy;
        const int total = m_drag.beforeLength + m_drag.afterLength;
        // A pair too short for two minimum sizes stays as it is; std::clamp needs its lower bound
        // not to exceed the upper.
        if (total < 2 * kMinPaneSize) return;
        const int before = std::clamp(m_drag.beforeLength + delta, kMinPaneSize, total - kMinPaneSize);
        DockedPane& a = m_entries[target.before].pane;
        DockedPane& b = m_entries[target.after].pane;
        // The pair's summed weight stays the same, so the row's other panes do not move. With
        // lengths 100 and 300, weights 1 and 3 and a move of 100, before is 200 of 400 and both
        // weights become 2, if kMinPaneSize allows it.
        const double weight = a.weight + b.weight;
        a.weight = weight * before / total;
        b.weight = weight - a.weight;
    }
    UpdateLayout();
    // Full-window tracking: the windows follow at once, painted in one go.
    ::UpdateWindow(m_hWnd);
}

void DockingFrameCore::EndDrag()
{
    if (m_drag.splitter < 0) return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED straight back to
    // HandleFrameMessage.
    m_drag.splitter = -1;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

// True means the message is finished and result holds its answer. False passes it on, which
// WM_CAPTURECHANGED and WM_DESTROY do even after their work here.
bool DockingFrameCore::HandleFrameMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_SIZE:
        UpdateLayout();
        result = 0;
        return true;
    case WM_ERASEBKGND:
        // Claims the background as erased, since OnPaint fills the whole dirty rectangle itself;
        // erasing first would flicker.
        result = 1;
        return true;
    case WM_PAINT:
        OnPaint();
        result = 0;
        return true;
    case WM_SETCURSOR:
        // Child windows pass WM_SETCURSOR up to their parent by default, so wParam is checked to
        // leave the cursor over a child alone.
        if (reinterpret_cast<HWND>(wParam) != m_hWnd || LOWORD(lParam) != HTCLIENT || !OnSetCursor()) return false;
        result = TRUE;
        return true;
    // A quick second click on a tab arrives as a double-click.
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONDOWN:
        if (!OnLButtonDown(PointFromLParam(lParam))) return false;
        result = 0;
        return true;
    case WM_MOUSEMOVE:
        if (m_drag.splitter < 0) return false;
        TrackDrag(PointFromLParam(lParam));
        result = 0;
        return true;
    case WM_LBUTTONUP:
        if (m_drag.splitter < 0) return false;
        EndDrag();
        result = 0;
        return true;
    case WM_CAPTURECHANGED:
        // The capture can also be taken by another window. The drag then ends with the sizes
        // reached so far.
        m_drag.splitter = -1;
        return false;
    case WM_TIMER:
        if (wParam == kSlideTimer) OnSlideTimer();
        else if (wParam == kFocusWatchTimer) OnFocusWatch();
        else return false;
        result = 0;
        return true;
    case WM_DESTROY:
        // The frame gets WM_DESTROY before its children do, and m_hWnd still works for stopping
        // the timers. Emptying the lists drops the window pointers, so later messages find nothing
        // to place or slide.
        StopSlide(m_slide.window);
        ::KillTimer(m_hWnd, kFocusWatchTimer);
        m_entries.clear();
        m_pinned.clear();
        m_slidOut = nullptr;
        return false;
    default:
        return false;
    }
}

// The edge whose band along m_inner holds the screen point, or -1 if there is none or the point
// lies outside.
int DockingFrameCore::EdgeAt(POINT screen) const
{
    if (!m_hWnd) return -1;
    POINT point = screen;
    ::ScreenToClient(m_hWnd, &point);
    if (!::PtInRect(&m_inner, point)) return -1;
    // Indexed by edge number. Right and bottom of a RECT are exclusive, so the 1 taken off gives
    // the last pixel distance 0, like the first pixel on the other side.
    const int distances[4] = {m_inner.bottom - 1 - point.y, m_inner.right - 1 - point.x, point.y - m_inner.top,
                              point.x - m_inner.left};
    int best = -1;
    // The nearest edge wins in a corner; at equal distances the lower edge number stays.
    for (int edge = 0; edge < 4; ++edge)
        if (distances[edge] < kDockBand && (best < 0 || distances[edge] < distances[best])) best = edge;
    return best;
}

RECT DockingFrameCore::EdgePreview(int edge, int thickness) const
{
    // At most half of the inner area, however large the window is: a thickness of 300 in an area
    // 400 across shows 200.
    RECT rect = StripAtEdge(m_inner, edge, std::min(thickness, Across(m_inner, edge) / 2));
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// A new row's place: at the outer side of the edge, or against the client
// area inside the rows already there; in screen coordinates.
RECT DockingFrameCore::RowPreview(int edge, bool outermost, int thickness) const
{
    if (outermost) return EdgePreview(edge, thickness);
    const RECT& client = m_layout.client;
    RECT rect = StripAtEdge(client, edge, std::min(thickness, Across(client, edge) / 2));
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Checked in this order: the band along the inner area's edge (a new
// outermost row), a docked window (its own place, or half of another's
// place in that row), the band inside the client area along an edge that
// has rows (a new innermost row). Anywhere else the window floats.
DockTarget DockingFrameCore::DockTargetAt(POINT screen, const DockingWindowCore& dragged, int width,
                                          int height) const
{
    // The dragged window's size across the edge: its height at top and bottom, its width at the
    // sides.
    auto thickness = [&](int edge) { return IsHorizontalEdge(edge) ? height : width; };
    DockTarget target;
    if (!m_hWnd) return target;
    // Asked first, so the outer band wins over a docked pane that lies beneath it.
    if (const int edge = EdgeAt(screen); edge >= 0) {
        target.kind = DockTarget::Kind::NewRow;
        target.edge = edge;
        target.outermost = true;
        target.preview = RowPreview(edge, true, thickness(edge));
        return target;
    }
    POINT point = screen;
    ::ScreenToClient(m_hWnd, &point);
    // Bounded by both lists, as the layout can be behind m_entries.
    for (size_t i = 0; i < m_entries.size() && i < m_layout.panes.size(); ++i) {
        RECT rect = m_layout.panes[i];
        if (!::PtInRect(&rect, point)) continue;
        const Entry& entry = m_entries[i];
        target.edge = entry.pane.edge;
        if (entry.window == &dragged) {
            target.kind = DockTarget::Kind::Stay;
        } else {
            target.kind = DockTarget::Kind::InRow;
            target.neighbour = entry.window;
            // The half under the pointer tells the side. For a pane from 100 to 300 the middle is
            // 200; at x = 150 before is true and the preview runs from 100 to 200.
            if (IsHorizontalEdge(entry.pane.edge)) {
                const int middle = (rect.left + rect.right) / 2;
                target.before = point.x < middle;
                (target.before ? rect.right : rect.left) = middle;
            } else {
                const int middle = (rect.top + rect.bottom) / 2;
                target.before = point.y < middle;
                (target.before ? rect.bottom : rect.top) = middle;
            }
        }
        ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        target.preview = rect;
        return target;
    }
    const RECT& client = m_layout.client;
    if (::PtInRect(&client, point)) {
        const std::vector<DockedPane> panes = Panes();
        const int distances[4] = {client.bottom - 1 - point.y, client.right - 1 - point.x, point.y - client.top,
                                  point.x - client.left};
        int best = -1;
        for (int edge = 0; edge < 4; ++edge) {
            // An edge without rows is left out: there the client area ends where m_inner does, so
            // EdgeAt has covered that band already.
            if (distances[edge] >= kDockBand || RowsAtEdge(panes, edge).empty()) continue;
            if (best < 0 || distances[edge] < distances[best]) best = edge;
        }
        if (best >= 0) {
            target.kind = DockTarget::Kind::NewRow;
            target.edge = best;
            target.outermost = false;
            target.preview = RowPreview(best, false, thickness(best));
        }
    }
    return target;
}

// Moves the window, docked, pinned or floating, to the target in one step,
// so that the rows the target names are still the ones it was found in.
bool DockingFrameCore::DockAt(DockingWindowCore& window, const DockTarget& target, int width, int height)
{
    if (!m_hWnd || !window.m_hWnd) return false;
    // Nothing moves; the answer only says whether the window is docked.
    if (target.kind == DockTarget::Kind::Stay) return IsDocked(window);
    if (target.kind == DockTarget::Kind::Float || target.edge < 0) return false;
    DockedPane pane;
    pane.edge = EdgeOf(target.edge);
    pane.width = std::max(width, kMinPaneSize);
    pane.height = std::max(height, kMinPaneSize);
    if (target.kind == DockTarget::Kind::InRow) {
        // The neighbour is looked up anew, since it may have left its place after the target was
        // found. Failing here leaves all entries unchanged.
        const int neighbour = target.neighbour ? Find(*target.neighbour) : -1;
        if (neighbour < 0 || target.neighbour == &window) return false;
        // The window takes the half of its neighbour the preview showed, and
        // the row's thickness.
        DockedPane& other = m_entries[neighbour].pane;
        pane.edge = other.edge;
        pane.row = other.row;
        pane.width = other.width;
        pane.height = other.height;
        // Halving shares out the neighbour's length alone: weight 2 becomes 1 and 1, and the row's
        // total stays the same for the other panes.
        other.weight /= 2;
        pane.weight = other.weight;
        // Pointers into m_entries, as other is a reference into it, so nothing may be added or
        // erased until the offsets are written. The window itself is left out, as it may be moving
        // within this row.
        std::vector<Entry*> row;
        for (Entry& entry : m_entries)
            if (entry.window != &window && entry.pane.edge == other.edge && entry.pane.row == other.row)
                row.push_back(&entry);
        std::stable_sort(row.begin(), row.end(),
                         [](const Entry* a, const Entry* b) { return a->pane.offset < b->pane.offset; });
        // Offsets spread evenly over the new order.
        const float count = static_cast<float>(row.size() + 1);
        int slot = 0;
        // With A and B in the row and the window dropped before B, count is 3: A gets 0.5/3, the
        // window 1.5/3 and B 2.5/3.
        for (Entry* entry : row) {
            if (entry->window == target.neighbour && target.before) pane.offset = (slot++ + 0.5f) / count;
            entry->pane.offset = (slot++ + 0.5f) / count;
            if (entry->window == target.neighbour && !target.before) pane.offset = (slot++ + 0.5f) / count;
        }
    } else {
        const std::vector<int> rows = RowsAtEdge(Panes(), pane.edge);
        // Moving the edge's rows up by one frees row 0. A new innermost row takes the number after
        // the last instead.
        if (target.outermost) {
            for (Entry& entry : m_entries)
                if (entry.pane.edge == pane.edge) ++entry.pane.row;
            pane.row = 0;
        } else {
            pane.row = rows.empty() ? 0 : rows.back() + 1;
        }
    }
    // Has to be asked before the old entry goes; a window that was docked or pinned gets no
    // OnDockedStateChanged call for the move.
    const bool wasDocked = IsDocked(window) || IsPinned(window);
    // Erased directly, not through Undock, which would renumber the rows before the new pane has
    // joined the one chosen for it. Renumber runs once, after the pane is in, and closes any gap
    // the window left.
    if (const int index = Find(window); index >= 0) m_entries.erase(m_entries.begin() + index);
    if (const int pinned = FindPinned(window); pinned >= 0) {
        if (m_slidOut == &window) m_slidOut = nullptr;
        StopSlide(&window);
        m_pinned.erase(m_pinned.begin() + pinned);
    }
    window.m_frame = this;
    window.BecomeChild();
    m_entries.push_back({&window, pane});
    Renumber();
    UpdateLayout();
    if (!wasDocked) window.OnDockedStateChanged(true);
    return true;
}

} // namespace platform::docking

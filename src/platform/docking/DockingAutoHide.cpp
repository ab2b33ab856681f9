#include "platform/docking/DockingFrame.h"

#include <algorithm>

#include "platform/docking/DockingWindow.h"

// The frame's auto-hide side: windows pinned to an edge show as tabs along
// it and slide out over the frame when their tab is clicked.

namespace platform::docking {

// Tabs on the left and right edges are written top to bottom, so a title
// fits the strip's width.
void DockingFrameCore::PaintTabs(HDC dc)
{
    if (m_pinned.empty()) return;
    LOGFONTW down{};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(down), &down);
    down.lfEscapement = down.lfOrientation = 2700;
    down.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    HFONT downFont = ::CreateFontIndirectW(&down);
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    for (const PinnedEntry& entry : m_pinned) {
        RECT tab = entry.tab;
        ::FillRect(dc, &tab, ::GetSysColorBrush(entry.window == m_slidOut ? COLOR_WINDOW : COLOR_BTNFACE));
        ::DrawEdge(dc, &tab, EDGE_ETCHED, BF_RECT);
        wchar_t text[128] = L"";
        const int length = ::GetWindowTextW(entry.window->m_hWnd, text, 128);
        ::InflateRect(&tab, -3, -1);
        if (IsHorizontalEdge(entry.edge) || !downFont) {
            ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
            ::DrawTextW(dc, text, -1, &tab, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
            continue;
        }
        ::SelectObject(dc, downFont);
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        // Turned a quarter clockwise, the text's top faces right: the
        // reference point is the cell's top right corner.
        const int x = tab.left + (tab.right - tab.left + metrics.tmHeight) / 2;
        ::ExtTextOutW(dc, x, tab.top + 2, ETO_CLIPPED, &tab, text, static_cast<UINT>(length), nullptr);
    }
    ::SelectObject(dc, oldFont);
    if (downFont) ::DeleteObject(downFont);
}

int DockingFrameCore::FindPinned(const DockingWindowCore& window) const
{
    for (int i = 0; i < static_cast<int>(m_pinned.size()); ++i)
        if (m_pinned[i].window == &window) return i;
    return -1;
}

int DockingFrameCore::HitTab(POINT point) const
{
    for (int i = 0; i < static_cast<int>(m_pinned.size()); ++i)
        if (::PtInRect(&m_pinned[i].tab, point)) return i;
    return -1;
}

RECT DockingFrameCore::GetTabRect(const DockingWindowCore& window) const
{
    const int index = FindPinned(window);
    return index < 0 ? RECT{} : m_pinned[index].tab;
}

RECT DockingFrameCore::GetTabRect(HWND window) const
{
    for (const PinnedEntry& entry : m_pinned)
        if (entry.window->m_hWnd == window) return entry.tab;
    return RECT{};
}

// Cuts a tab strip off each edge that has pinned windows and lays their
// tabs along it, each as long as its title needs.
RECT DockingFrameCore::LayOutTabs(RECT area)
{
    RECT strips[4]{};
    bool used[4]{};
    for (const PinnedEntry& entry : m_pinned) used[entry.edge] = true;
    for (int edge : {kEdgeTop, kEdgeBottom, kEdgeLeft, kEdgeRight}) {
        if (!used[edge]) continue;
        strips[edge] = area;
        switch (edge) {
        case kEdgeTop: strips[edge].bottom = area.top += kTabStripSize; break;
        case kEdgeBottom: strips[edge].top = area.bottom -= kTabStripSize; break;
        case kEdgeLeft: strips[edge].right = area.left += kTabStripSize; break;
        default: strips[edge].left = area.right -= kTabStripSize; break;
        }
    }
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    int next[4] = {};
    for (PinnedEntry& entry : m_pinned) {
        wchar_t text[128] = L"";
        ::GetWindowTextW(entry.window->m_hWnd, text, 128);
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &extent);
        const int length = std::max(40, static_cast<int>(extent.cx) + 10);
        const RECT& strip = strips[entry.edge];
        if (IsHorizontalEdge(entry.edge))
            entry.tab = RECT{strip.left + next[entry.edge], strip.top, strip.left + next[entry.edge] + length,
                             strip.bottom};
        else
            entry.tab = RECT{strip.left, strip.top + next[entry.edge], strip.right,
                             strip.top + next[entry.edge] + length};
        next[entry.edge] += length + 2;
    }
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_hWnd, dc);
    return area;
}

// A slid-out window lies over the inner area along its edge, as thick as
// its pin width; while it slides, step eighths of that.
RECT DockingFrameCore::SlideRect(const PinnedEntry& entry, int step) const
{
    const int width = std::min(entry.width, Across(m_inner, entry.edge));
    return StripAtEdge(m_inner, entry.edge, std::max(1, width * std::clamp(step, 1, kSlideSteps) / kSlideSteps));
}

void DockingFrameCore::PlaceSliding(const PinnedEntry& entry, int step, UINT flags)
{
    const RECT rect = SlideRect(entry, step);
    ::SetWindowPos(entry.window->m_hWnd, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOACTIVATE | flags);
}

bool DockingFrameCore::Pin(DockingWindowCore& window, int edge, int width)
{
    if (!m_hWnd || !window.m_hWnd || IsPinned(window)) return false;
    float fraction = 0.5f;
    if (const int docked = Find(window); docked >= 0) fraction = m_entries[docked].pane.offset;
    Undock(window);
    window.m_frame = this;
    window.BecomeChild();
    ::ShowWindow(window.m_hWnd, SW_HIDE);
    const auto place = std::upper_bound(m_pinned.begin(), m_pinned.end(), fraction,
                                        [](float f, const PinnedEntry& entry) { return f < entry.fraction; });
    m_pinned.insert(place, PinnedEntry{&window, EdgeOf(edge), std::max(width, kMinPaneSize), fraction, {}});
    UpdateLayout();
    window.OnDockedStateChanged(true);
    return true;
}

bool DockingFrameCore::Unpin(DockingWindowCore& window)
{
    const int index = FindPinned(window);
    if (index < 0) return false;
    const PinnedEntry entry = m_pinned[index];
    if (m_slidOut == &window) m_slidOut = nullptr;
    StopSlide(&window);
    m_pinned.erase(m_pinned.begin() + index);
    // Back into the outermost row of its edge.
    DockedPane pane;
    pane.edge = entry.edge;
    pane.row = 0;
    pane.offset = entry.fraction;
    pane.width = entry.width;
    pane.height = entry.width;
    m_entries.push_back({&window, pane});
    ::ShowWindow(window.m_hWnd, SW_SHOWNA);
    UpdateLayout();
    ::SendMessageW(window.m_hWnd, kMsgAutoHideDocked, 0, 0);
    return true;
}

bool DockingFrameCore::SlideOut(DockingWindowCore& window)
{
    const int index = FindPinned(window);
    if (index < 0) return false;
    // Another pane goes in at once.
    if (m_slidOut && m_slidOut != &window) SlideIn();
    if (m_slide.window && m_slide.window != &window) {
        ::ShowWindow(m_slide.window->m_hWnd, SW_HIDE);
        StopSlide(m_slide.window);
    }
    m_slidOut = &window;
    m_slidOutHadFocus = window.ContainsFocus();
    ::SetTimer(m_hWnd, kFocusWatchTimer, kFocusWatchInterval, nullptr);
    ::InvalidateRect(m_hWnd, &m_pinned[index].tab, FALSE);
    // A pane that is sliding in turns round where it is.
    const int from = m_slide.window == &window ? m_slide.step : (::IsWindowVisible(window.m_hWnd) ? kSlideSteps : 0);
    if (!(m_style & kStyleAnimateAutoHide) || from >= kSlideSteps) {
        StopSlide(&window);
        PlaceSliding(m_pinned[index], kSlideSteps, SWP_SHOWWINDOW);
        return true;
    }
    StartSlide(window, true, from);
    return true;
}

bool DockingFrameCore::SlideIn()
{
    if (!m_slidOut) return false;
    DockingWindowCore* window = m_slidOut;
    m_slidOut = nullptr;
    ::KillTimer(m_hWnd, kFocusWatchTimer);
    const int index = FindPinned(*window);
    if (index >= 0) ::InvalidateRect(m_hWnd, &m_pinned[index].tab, FALSE);
    const int from = m_slide.window == window ? m_slide.step : kSlideSteps;
    if (!(m_style & kStyleAnimateAutoHide) || index < 0 || !::IsWindowVisible(window->m_hWnd)) {
        StopSlide(window);
        ::ShowWindow(window->m_hWnd, SW_HIDE);
        return true;
    }
    StartSlide(*window, false, from);
    return true;
}

// The slide runs on a timer of the frame, a step per tick, so the message
// loop goes on while a pane moves.
void DockingFrameCore::StartSlide(DockingWindowCore& window, bool opening, int step)
{
    m_slide = Slide{&window, opening, step};
    OnSlideTimer();
    if (m_slide.window) ::SetTimer(m_hWnd, kSlideTimer, kSlideInterval, nullptr);
}

void DockingFrameCore::OnSlideTimer()
{
    if (!m_slide.window) {
        ::KillTimer(m_hWnd, kSlideTimer);
        return;
    }
    const int index = FindPinned(*m_slide.window);
    if (index < 0) {
        StopSlide(m_slide.window);
        return;
    }
    m_slide.step += m_slide.opening ? 1 : -1;
    if (m_slide.step <= 0) {
        ::ShowWindow(m_slide.window->m_hWnd, SW_HIDE);
        StopSlide(m_slide.window);
        return;
    }
    PlaceSliding(m_pinned[index], m_slide.step, SWP_SHOWWINDOW);
    if (m_slide.step >= kSlideSteps) StopSlide(m_slide.window);
}

// A slid-out pane goes back in once the focus, having been in it, moves to
// another window of the frame: the user works elsewhere. Dialogs and menus
// opened from the pane are not the frame's children and leave it out.
void DockingFrameCore::OnFocusWatch()
{
    if (!m_slidOut) {
        ::KillTimer(m_hWnd, kFocusWatchTimer);
        return;
    }
    if (m_slidOut->ContainsFocus()) {
        m_slidOutHadFocus = true;
        return;
    }
    if (m_slidOutHadFocus && ContainsFocus()) SlideIn();
}

// Ends the slide of the window where it is, if it is the one sliding.
void DockingFrameCore::StopSlide(const DockingWindowCore* window)
{
    if (!window || m_slide.window != window) return;
    m_slide = Slide{};
    ::KillTimer(m_hWnd, kSlideTimer);
}

} // namespace platform::docking

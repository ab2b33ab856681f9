/*
 * Scrolls a window over content larger than its client area, keeping the content size and the
 * current offset in pixels. ProcessMessage turns scroll bar, wheel and key input into distances,
 * and these end in ScrollTo, which clamps the offset, moves the bars and pixels and calls
 * onScroll. UpdateBars decides which bars are needed after a change of content or window size and
 * calls ScrollTo when the offset no longer fits.
 */
#include "platform/window/ScrollView.h"

#include <algorithm>

namespace platform {

void ScrollView::SetContentSize(SIZE content)
{
    m_content = content;
    UpdateBars();
}

SIZE ScrollView::GetClientSize() const
{
    RECT client{};
    if (*m_window) ::GetClientRect(*m_window, &client);
    return {client.right, client.bottom};
}

void ScrollView::UpdateBars()
{
    HWND window = *m_window;
    // Showing or hiding a bar resizes the client area, and the WM_SIZE that follows calls back
    // into this method; the flag ends that inner call at once.
    if (!window || m_updating) return;
    m_updating = true;
    // The client size as if no bar were shown.
    RECT client{};
    ::GetClientRect(window, &client);
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    int width = client.right + ((style & WS_VSCROLL) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
    int height = client.bottom + ((style & WS_HSCROLL) ? ::GetSystemMetrics(SM_CYHSCROLL) : 0);
    bool horizontal = width < m_content.cx;
    if (horizontal) height -= ::GetSystemMetrics(SM_CYHSCROLL);
    const bool vertical = height < m_content.cy;
    if (vertical) width -= ::GetSystemMetrics(SM_CXVSCROLL);
    // The vertical bar takes width, which can make the horizontal one necessary after all. With 17
    // pixel bars, a 300 by 200 area and content of 290 by 250, the height calls for a vertical
    // bar, the width drops to 283, and 283 is less than 290, so both are shown.
    if (!horizontal && width < m_content.cx) {
        horizontal = true;
        height -= ::GetSystemMetrics(SM_CYHSCROLL);
    }
    const int bars[] = {SB_HORZ, SB_VERT};
    const bool needed[] = {horizontal, vertical};
    const int contents[] = {static_cast<int>(m_content.cx), static_cast<int>(m_content.cy)};
    const int pages[] = {width, height};
    for (int i = 0; i < 2; ++i) {
        SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS};
        info.nMin = 0;
        info.nMax = needed[i] ? contents[i] : 0;
        // Windows lets a bar reach nMax - nPage + 1. With nMax as the content size, the page needs
        // one more to end at content less page: 1000 and a page of 300 give 1000 - 301 + 1 = 700.
        info.nPage = needed[i] ? static_cast<UINT>(std::max(pages[i], 0) + 1) : 0;
        info.nPos = i == 0 ? m_offset.x : m_offset.y;
        // A bar is redrawn whenever it is set, changed or not, and that
        // costs milliseconds under Wine.
        SCROLLINFO shown{sizeof(shown), SIF_RANGE | SIF_PAGE | SIF_POS};
        if (!::GetScrollInfo(window, bars[i], &shown) || shown.nMin != info.nMin || shown.nMax != info.nMax ||
            shown.nPage != info.nPage || shown.nPos != info.nPos)
            ::SetScrollInfo(window, bars[i], &info, TRUE);
        ::ShowScrollBar(window, bars[i], needed[i] ? TRUE : FALSE);
    }
    m_updating = false;
    // Keep the offset inside the content for the new client size.
    const SIZE size = GetClientSize();
    POINT clamped{std::clamp<LONG>(m_offset.x, 0, std::max<LONG>(0, m_content.cx - size.cx)),
                  std::clamp<LONG>(m_offset.y, 0, std::max<LONG>(0, m_content.cy - size.cy))};
    if (clamped.x != m_offset.x || clamped.y != m_offset.y) ScrollTo(clamped);
}

void ScrollView::ScrollTo(POINT offset)
{
    HWND window = *m_window;
    const SIZE size = GetClientSize();
    // The inner max keeps the upper bound at zero when the content is smaller than the window,
    // since clamp needs its bounds in order.
    offset.x = std::clamp<LONG>(offset.x, 0, std::max<LONG>(0, m_content.cx - size.cx));
    offset.y = std::clamp<LONG>(offset.y, 0, std::max<LONG>(0, m_content.cy - size.cy));
    if (offset.x == m_offset.x && offset.y == m_offset.y) return;
    const POINT before = m_offset;
    m_offset = offset;
    if (window) {
        // Only a bar that moves is redrawn (see UpdateBars).
        if (m_offset.x != before.x) ::SetScrollPos(window, SB_HORZ, m_offset.x, TRUE);
        if (m_offset.y != before.y) ::SetScrollPos(window, SB_VERT, m_offset.y, TRUE);
        ::ScrollWindowEx(window, before.x - m_offset.x, before.y - m_offset.y, nullptr, nullptr, nullptr, nullptr,
                         SW_INVALIDATE | SW_ERASE);
    }
    if (onScroll) onScroll(before, m_offset);
}

void ScrollView::ScrollBy(int dx, int dy) { ScrollTo(POINT{m_offset.x + dx, m_offset.y + dy}); }

// At least one pixel, so that content shorter than the divisor still moves.
int ScrollView::Step(int content, int divisor) const { return std::max(1, content / divisor); }

void ScrollView::OnScrollBar(int bar, int code)
{
    const bool horizontal = bar == SB_HORZ;
    const int content = horizontal ? m_content.cx : m_content.cy;
    int delta = 0;
    switch (code) {
    case SB_LINEUP: delta = -Step(content, 100); break;
    case SB_LINEDOWN: delta = Step(content, 100); break;
    case SB_PAGEUP: delta = -Step(content, 10); break;
    case SB_PAGEDOWN: delta = Step(content, 10); break;
    // A full content length overshoots from any offset, and ScrollTo clamps it to the end.
    case SB_TOP: delta = -content; break;
    case SB_BOTTOM: delta = content; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // Read from the bar because the position in the message itself has just 16 bits.
        SCROLLINFO info{sizeof(info), SIF_TRACKPOS};
        ::GetScrollInfo(*m_window, bar, &info);
        delta = info.nTrackPos - (horizontal ? m_offset.x : m_offset.y);
        break;
    }
    default: return;
    }
    if (horizontal)
        ScrollBy(delta, 0);
    else
        ScrollBy(0, delta);
}

// Turning the wheel forward gives a positive delta and scrolls up, hence the minus sign; a tilt to
// the right is positive and scrolls right. Content 2000 high and a delta of 240 give 2 * 3 * 20 =
// 120 pixels up.
void ScrollView::OnWheel(int bar, int delta)
{
    const int notches = delta / WHEEL_DELTA;
    if (bar == SB_VERT)
        ScrollBy(0, -notches * 3 * Step(m_content.cy, 100));
    else
        ScrollBy(notches * 3 * Step(m_content.cx, 100), 0);
}

bool ScrollView::OnKeyDown(WPARAM key)
{
    const bool control = ::GetKeyState(VK_CONTROL) < 0;
    switch (key) {
    case VK_UP: OnScrollBar(SB_VERT, SB_LINEUP); return true;
    case VK_DOWN: OnScrollBar(SB_VERT, SB_LINEDOWN); return true;
    case VK_LEFT: OnScrollBar(SB_HORZ, SB_LINEUP); return true;
    case VK_RIGHT: OnScrollBar(SB_HORZ, SB_LINEDOWN); return true;
    case VK_PRIOR: OnScrollBar(control ? SB_HORZ : SB_VERT, SB_PAGEUP); return true;
    case VK_NEXT: OnScrollBar(control ? SB_HORZ : SB_VERT, SB_PAGEDOWN); return true;
    case VK_HOME: OnScrollBar(control ? SB_VERT : SB_HORZ, SB_TOP); return true;
    case VK_END: OnScrollBar(control ? SB_VERT : SB_HORZ, SB_BOTTOM); return true;
    default: return false;
    }
}

bool ScrollView::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    case WM_HSCROLL:
        OnScrollBar(SB_HORZ, LOWORD(wParam));
        return true;
    case WM_VSCROLL:
        OnScrollBar(SB_VERT, LOWORD(wParam));
        return true;
    case WM_MOUSEWHEEL:
        OnWheel(SB_VERT, GET_WHEEL_DELTA_WPARAM(wParam));
        return true;
    case WM_MOUSEHWHEEL:
        OnWheel(SB_HORZ, GET_WHEEL_DELTA_WPARAM(wParam));
        return true;
    case WM_KEYDOWN:
        return OnKeyDown(wParam);
    case WM_SIZE:
        UpdateBars();
        return false;   // the owner may want it too
    default:
        return false;
    }
}

} // namespace platform

/*
 * Runs the scrolling canvas on which a container's component windows lie. Components post messages
 * to it when their layout changes; Refresh then measures the client area and the extent of the
 * component windows and sets the scroll bars from both. m_offset is the content point shown at the
 * upper left corner, shared by scroll bars, wheel and measuring, and it has to change together
 * with the child windows. The canvas also moves the focus by Tab, draws a rubber band and opens
 * the container's menu.
 */
#include "display/worksheet/ControlWindow.h"

#include <algorithm>
#include <climits>
#include <list>
#include <vector>

#include "display/controls/ControlContainer.h"
#include "display/window/MoveHint.h"
#include "ui/menus/VxlPopupMenu.h"
#include "interfaces/window/WindowInterfaces.h"
#include "platform/gdi/WindowDCs.h"

namespace {

// The child windows move with the content, so their positions already contain the scrolling;
// UpdateExtent relies on this.
constexpr UINT kScrollFlags = SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE;

struct TabItem {
    LONG left;
    IControl* control;
};

struct TabRow {
    LONG top;
    std::vector<TabItem> items;
};

} // namespace

// Destroys the window while this object still exists, so that WM_DESTROY reaches
// ProcessWindowMessage and the container can take down its components' windows.
CControlWindow::~CControlWindow()
{
    if (m_hWnd) DestroyWindow();
}

HWND CControlWindow::CreateCanvas(HWND parent, const RECT* rect)
{
    RECT area = rect ? *rect : RECT{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    HWND hwnd = Create(parent, rect ? &area : nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                       WS_EX_CONTROLPARENT);
    // Posted, so the first Refresh runs after the creation is complete.
    if (hwnd) PostMessage(kMsgLayoutChanged);
    return hwnd;
}

// The canvas takes the focus first and hands it to the active component; without one it keeps it.
// A disabled or missing window is left alone.
void CControlWindow::SetFocus()
{
    if (!m_hWnd || !IsWindowEnabled()) return;
    ::SetFocus(m_hWnd);
    if (m_container)
        if (IControl* active = m_container->GetActiveControl()) active->SetFocus();
}

// Turns the lParam of a message into a component, or null. A posted pointer can outlive its
// component, so it is just compared by the container, through OwnsControl, before anyone uses it.
IControl* CControlWindow::ControlFromMessage(LPARAM lParam)
{
    if (!m_container) return nullptr;
    // A pointer sent by another process means nothing here.
    if (::InSendMessageEx(nullptr) & ISMEX_SEND) return nullptr;
    auto* control = reinterpret_cast<IControl*>(lParam);
    return m_container->OwnsControl(control) ? control : nullptr;
}

bool CControlWindow::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD)
{
    switch (message) {
    case WM_CREATE:
        if (m_container) m_container->CreateControlWindows();
        result = 0;
        return true;
    case WM_DESTROY:
        if (m_container) m_container->DestroyControlWindows();
        // Passed on after the container's work. A parent gets WM_DESTROY before its children do,
        // so the component windows still exist at this point.
        return false;
    case WM_SETCURSOR:
        // The default processing of a child window offers this message to its parent, and wParam
        // names the window under the pointer. Over the canvas itself the hint goes and the default
        // pointer is used; for a child that set none, the pointer is set here.
        if (reinterpret_cast<HWND>(wParam) == hwnd) move_hint::Clear();
        if (reinterpret_cast<HWND>(wParam) == hwnd || !m_container) return false;
        ::SetCursor(::LoadCursorW(nullptr, m_container->HasFocus() ? IDC_SIZEALL : IDC_ARROW));
        result = TRUE;
        return true;
    case WM_CONTEXTMENU:
        OnContextMenu();
        result = 0;
        return true;
    case WM_LBUTTONDOWN:
        RubberBand(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        result = 0;
        return true;
    case WM_KEYDOWN:
        // Components send their Tab here as well. Tab with Ctrl or Alt is passed on; Shift
        // reverses the direction.
        if (wParam == VK_TAB && ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_MENU) >= 0) {
            MoveFocus(::GetKeyState(VK_SHIFT) < 0);
            result = 0;
            return true;
        }
        return false;
    case WM_SHOWWINDOW:
        if (m_container) m_container->NotifyVisibilityChanged(wParam != 0);
        result = 0;
        return true;
    case kMsgLayoutChanged:
        Refresh();
        result = 0;
        return true;
    case kMsgControlAdded:
        if (m_container) Refresh();
        result = 0;
        return true;
    case kMsgDeleteControl:
        // A component found here proves that m_container is set, so it is used without a test.
        if (IControl* control = ControlFromMessage(lParam)) {
            m_container->RemoveControl(control);
            Refresh();
        }
        result = 0;
        return true;
    case kMsgPasteControl:
        // The pointer serves as proof that the request comes from one of the canvas's own
        // components; it is not passed on.
        if (ControlFromMessage(lParam)) {
            m_container->PasteControls(nullptr);
            Refresh();
        }
        result = 0;
        return true;
    case kMsgUndoDeleteControl:
        if (ControlFromMessage(lParam)) {
            m_container->RestoreDeletedControls(nullptr);
            Refresh();
        }
        result = 0;
        return true;
    case WM_VSCROLL:
    case WM_HSCROLL:
        OnScroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
        result = 0;
        return true;
    case WM_MOUSEWHEEL:
        OnMouseWheel(static_cast<short>(HIWORD(wParam)));
        result = 0;
        return true;
    case WM_SETTINGCHANGE: {
        UINT lines = 3;
        // If the query fails, the former number of lines stays.
        if (::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) m_wheelLines = static_cast<int>(lines);
        return false;
    }
    case WM_SIZE:
        if (SizeEvent) SizeEvent();
        // Showing or hiding a scroll bar changes the client area and sends WM_SIZE from within
        // UpdateScrollBars. The flag keeps that from starting another Refresh; UpdateScrollBars
        // measures the client area again itself.
        if (!m_updating) Refresh();
        result = 0;
        return true;
    case WM_COMMAND:
        if (m_actionHandler && lParam == 0 && m_actionHandler->ExecuteAction(LOWORD(wParam))) {
            result = 0;
            return true;
        }
        return false;
    default:
        return false;
    }
}

// The order is needed: the scroll bars are worked out from the client size and the extent.
void CControlWindow::Refresh()
{
    UpdateClientSize();
    UpdateExtent();
    UpdateScrollBars(true);
}

void CControlWindow::UpdateClientSize()
{
    RECT client{};
    if (m_hWnd && ::GetClientRect(m_hWnd, &client)) m_client = SIZE{client.right, client.bottom};
}

// Finds the right and lower ends of all component windows. Without a single window the former
// extent stays.
void CControlWindow::UpdateExtent()
{
    if (!m_hWnd || !m_container) return;
    RECT all{LONG_MAX, LONG_MAX, -LONG_MAX, -LONG_MAX};
    bool any = false;
    std::list<IControl*> controls;
    m_container->GetControls(controls);
    for (IControl* control : controls) {
        HWND window = control->GetWindow();
        if (!window) continue;
        RECT r{};
        ::GetWindowRect(window, &r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        if (!any) {
            all = r;
        } else {
            all.left = std::min(all.left, r.left);
            all.top = std::min(all.top, r.top);
            all.right = std::max(all.right, r.right);
            all.bottom = std::max(all.bottom, r.bottom);
        }
        any = true;
    }
    // The windows are measured where they are now, scrolled away by m_offset. A right edge at 500
    // with an offset of 200 makes the content 700 wide.
    if (any) m_extent = SIZE{all.right + m_offset.x, all.bottom + m_offset.y};
}

// Decides which scroll bars are needed, sets them, and pulls the offset back if the content has
// become too small for it.
void CControlWindow::UpdateScrollBars(bool redraw)
{
    if (m_updating || !m_hWnd) return;
    m_updating = true;
    int w = m_client.cx, h = m_client.cy;
    const DWORD style = GetStyle();
    // Adds the bars now visible back on, so the decision starts from the area without bars and
    // does not depend on the former state.
    if (style & WS_VSCROLL) w += ::GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) h += ::GetSystemMetrics(SM_CYHSCROLL);
    bool horizontal = w < m_extent.cx;
    if (horizontal) h -= ::GetSystemMetrics(SM_CYHSCROLL);
    const bool vertical = h < m_extent.cy;
    if (vertical) {
        w -= ::GetSystemMetrics(SM_CXVSCROLL);
        // One bar can make the other necessary. With bars of 17, an area of 300 x 200 and content
        // of 290 x 250, the width fits at first; the vertical bar leaves 283, so the horizontal
        // one is needed too.
        if (w < m_extent.cx) horizontal = true;
    }
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS};
    // Windows lets the position run to nMax - nPage + 1. With an extent of 700 and a client width
    // of 300 that is 700 - 301 + 1 = 400, just the part that does not fit. A range of 0 hides the
    // bar.
    info.nMax = horizontal ? m_extent.cx : 0;
    info.nPage = m_client.cx + 1;
    info.nPos = m_offset.x;
    ::SetScrollInfo(m_hWnd, SB_HORZ, &info, redraw);
    info.nMax = vertical ? m_extent.cy : 0;
    info.nPage = m_client.cy + 1;
    info.nPos = m_offset.y;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, redraw);
    UpdateClientSize();
    if (m_extent.cx && m_extent.cy) {
        // A line is a hundredth and a page a tenth of the content, at least 1 pixel: 700 gives 7
        // and 70. Without the minimum, content under 100 pixels would not move by lines.
        m_line = SIZE{std::max<LONG>(1, m_extent.cx / 100), std::max<LONG>(1, m_extent.cy / 100)};
        m_page = SIZE{std::max<LONG>(1, m_extent.cx / 10), std::max<LONG>(1, m_extent.cy / 10)};
    }
    // The largest offset that leaves no empty space at the end: an offset of 400 with an extent of
    // 600 and a client size of 300 becomes 300. Content that fits gives 0.
    auto clamp = [](LONG offset, LONG extent, LONG client) {
        if (offset <= extent - client) return offset;
        return extent - client > 0 ? extent - client : 0L;
    };
    const POINT clamped{clamp(m_offset.x, m_extent.cx, m_client.cx), clamp(m_offset.y, m_extent.cy, m_client.cy)};
    // Content and child windows move by the old offset less the new one, so going from 400 to 300
    // shifts them by +100.
    if (clamped.x != m_offset.x || clamped.y != m_offset.y) {
        ::ScrollWindowEx(m_hWnd, m_offset.x - clamped.x, m_offset.y - clamped.y, nullptr, nullptr, nullptr, nullptr,
                         kScrollFlags);
        m_offset = clamped;
        ::SetScrollPos(m_hWnd, SB_HORZ, m_offset.x, redraw);
        ::SetScrollPos(m_hWnd, SB_VERT, m_offset.y, redraw);
    }
    if (redraw) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    m_updating = false;
}

// The one way for scroll bars and wheel to change the offset. The lower limit is applied last, so
// content smaller than the window gives 0 and not a negative offset.
void CControlWindow::ScrollTo(POINT offset)
{
    offset.x = std::max<LONG>(0, std::min<LONG>(offset.x, m_extent.cx - m_client.cx));
    offset.y = std::max<LONG>(0, std::min<LONG>(offset.y, m_extent.cy - m_client.cy));
    if (offset.x == m_offset.x && offset.y == m_offset.y) return;
    ::ScrollWindowEx(m_hWnd, m_offset.x - offset.x, m_offset.y - offset.y, nullptr, nullptr, nullptr, nullptr,
                     kScrollFlags);
    m_offset = offset;
    ::SetScrollPos(m_hWnd, SB_HORZ, m_offset.x, TRUE);
    ::SetScrollPos(m_hWnd, SB_VERT, m_offset.y, TRUE);
}

void CControlWindow::OnScroll(int bar, int request)
{
    const bool vertical = bar == SB_VERT;
    const LONG extent = vertical ? m_extent.cy : m_extent.cx;
    const LONG client = vertical ? m_client.cy : m_client.cx;
    if (extent < client) return;
    const LONG line = vertical ? m_line.cy : m_line.cx;
    const LONG page = vertical ? m_page.cy : m_page.cx;
    LONG position = vertical ? m_offset.y : m_offset.x;
    switch (request) {
    case SB_LINEUP: position -= line; break;
    case SB_LINEDOWN: position += line; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = extent - client; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The scroll message carries just 16 bits of the position; the full value is read from the
        // bar.
        SCROLLINFO info{sizeof(info), SIF_TRACKPOS};
        ::GetScrollInfo(m_hWnd, bar, &info);
        position = info.nTrackPos;
        break;
    }
    // Other requests, such as the end of scrolling, change nothing.
    default: return;
    }
    POINT offset = m_offset;
    (vertical ? offset.y : offset.x) = position;
    // The steps above may run past either end; ScrollTo limits them.
    ScrollTo(offset);
}

// Collects wheel movement until a full notch is reached, so three turns of 40 make one step of
// 120, and the rest waits for the next message. Without a vertical bar the wheel scrolls sideways.
void CControlWindow::OnMouseWheel(short delta)
{
    m_wheelRemainder += delta;
    const bool vertical = (GetStyle() & WS_VSCROLL) != 0;
    while (m_wheelRemainder >= WHEEL_DELTA || m_wheelRemainder <= -WHEEL_DELTA) {
        // Turning away from the user gives a positive delta and scrolls back. A remainder of 150
        // makes one step with direction -1 and leaves 30.
        const int direction = m_wheelRemainder > 0 ? -1 : 1;
        m_wheelRemainder += direction * WHEEL_DELTA;
        POINT offset = m_offset;
        // The setting for whole pages is the largest UINT, which was stored as int; hence the same
        // cast for the comparison.
        const LONG step = m_wheelLines == static_cast<int>(WHEEL_PAGESCROLL)
                              ? (vertical ? m_page.cy : m_page.cx)
                              : m_wheelLines * (vertical ? m_line.cy : m_line.cx);
        (vertical ? offset.y : offset.x) += direction * step;
        ScrollTo(offset);
        // Paints each step at once, so several notches in one message are seen as movement.
        UpdateWindow();
    }
}

// Moves the focus in reading order, by rows and from left to right within a row, wrapping at both
// ends. The order is built anew from the window positions at each call, so it follows a changed
// layout.
void CControlWindow::MoveFocus(bool backwards)
{
    if (!m_container) return;
    std::list<IControl*> controls;
    if (m_container->GetControls(controls) <= 1) return;
    // Without an active component the container supplies a starting point, and the focus goes to
    // the one after or before it.
    if (!m_container->GetActiveControl())
        m_container->SetActiveControl(backwards ? m_container->GetPreviousControl() : m_container->GetNextControl());
    std::vector<TabRow> rows;
    for (IControl* control : controls) {
        HWND window = control->GetWindow();
        if (!window) continue;
        RECT r{};
        ::GetWindowRect(window, &r);
        // Components are in one row if their tops are exactly equal; one pixel of difference
        // starts another row.
        auto row = std::find_if(rows.begin(), rows.end(), [&](const TabRow& each) { return each.top == r.top; });
        if (row == rows.end()) {
            rows.push_back(TabRow{r.top, {}});
            row = rows.end() - 1;
        }
        row->items.push_back(TabItem{r.left, control});
    }
    std::sort(rows.begin(), rows.end(), [](const TabRow& a, const TabRow& b) { return a.top < b.top; });
    for (TabRow& row : rows)
        std::sort(row.items.begin(), row.items.end(), [](const TabItem& a, const TabItem& b) { return a.left < b.left; });

    IControl* active = m_container->GetActiveControl();
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t i = 0; i < rows[r].items.size(); ++i) {
            if (rows[r].items[i].control != active) continue;
            // A row is created together with its first item, so front() and back() have something
            // to return. With three rows, forwards from row 2 leads to (2 + 1) % 3 = 0, and
            // backwards from row 0 to (0 + 3 - 1) % 3 = 2; adding the size first keeps the
            // unsigned index from falling below 0.
            const TabItem* target = nullptr;
            if (!backwards) {
                if (i + 1 < rows[r].items.size())
                    target = &rows[r].items[i + 1];
                else
                    target = &rows[(r + 1) % rows.size()].items.front();
            } else {
                if (i > 0)
                    target = &rows[r].items[i - 1];
                else
                    target = &rows[(r + rows.size() - 1) % rows.size()].items.back();
            }
            ::SetFocus(target->control->GetWindow());
            return;
        }
    }
}

// Follows a drag on the empty canvas in its own message loop, which lasts as long as the window
// holds the mouse capture. A press takes the focus and clears the active component even if no drag
// follows.
void CControlWindow::RubberBand(POINT press)
{
    ::SetFocus(m_hWnd);
    if (!m_container) return;
    m_container->SetActiveControl(nullptr);
    POINT screen = press;
    ::ClientToScreen(m_hWnd, &screen);
    if (!::DragDetect(m_hWnd, screen)) return;
    const platform::ClientDC dc(m_hWnd);
    // The extra pixel keeps the rectangle from being empty, when nothing would be drawn.
    RECT band{press.x, press.y, press.x + 1, press.y + 1};
    ::DrawFocusRect(dc, &band);
    ::SetCapture(m_hWnd);
    MSG message{};
    while (::GetCapture() == m_hWnd) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The loop must not swallow the quit request of the thread.
            if (got == 0) ::PostQuitMessage(static_cast<int>(message.wParam));
            ::ReleaseCapture();
            break;
        }
        switch (message.message) {
        // DrawFocusRect inverts the pixels, so drawing the same rectangle a second time removes
        // it. The band must not change between the two calls.
        case WM_MOUSEMOVE: {
            ::DrawFocusRect(dc, &band);
            // The coordinates are signed: with the capture held, the pointer can be left of or
            // above the window.
            const POINT at{static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam))};
            band = RECT{std::min(press.x, at.x), std::min(press.y, at.y), std::max(press.x, at.x) + 1,
                        std::max(press.y, at.y) + 1};
            ::DrawFocusRect(dc, &band);
            break;
        }
        // A key ends the drag as the button does, and is used up by it.
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONUP:
            ::ReleaseCapture();
            break;
        // Other messages go their normal way, so windows keep painting; if a handler takes the
        // capture away, the loop ends too.
        default:
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CControlWindow::OnContextMenu()
{
    if (!m_container) return;
    CVxlPopupMenu* menu = m_container->GetContextMenu();
    if (!menu) return;
    POINT screen{};
    ::GetCursorPos(&screen);
    menu->Attach();
    // The command comes back as the return value, 0 if none was chosen, and is carried out with
    // the screen position at which the menu was opened.
    const int command = static_cast<int>(
        ::TrackPopupMenu(menu->GetHandle(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr));
    if (command) {
        int result = 0;
        menu->ExecuteCommand(command, &result, &screen);
    }
}

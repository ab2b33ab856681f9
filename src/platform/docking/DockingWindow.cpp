/*
 * Moves a tool window between docked, pinned, floating and hidden, and paints and hit-tests the
 * caption it wears while docked or pinned. HandleDockingMessage is the entry for window messages;
 * a press on the caption goes to OnCaptionClick, which arms m_drag, and the mouse messages that
 * follow drive TrackCaptionDrag and EndCaptionDrag. The frame does the layout, while BecomeChild
 * and BecomePopup swap styles and parent. m_floatingRect, m_dockedSize and m_remembered carry a
 * place from one state to the next, so they have to be saved before the window is moved out of the
 * state they describe.
 */
#include "platform/docking/DockingWindow.h"

#include "platform/gdi/BackBuffer.h"
#include "platform/gdi/WindowDCs.h"

#include <algorithm>
#include <cstdlib>

namespace platform::docking {

namespace {

constexpr int kButtonSize = 14;

// The caption strip of a docked window, in window coordinates.
RECT CaptionRect(HWND hwnd)
{
    RECT window{};
    ::GetWindowRect(hwnd, &window);
    return RECT{0, 0, window.right - window.left, DockingWindowCore::kCaptionHeight};
}

} // namespace

// A window that is already docked stays where it is and the call still succeeds, whatever edge and
// row are asked for. Without a frame it fails.
bool DockingWindowCore::Dock(int edge, int row, float fraction, int width, int height)
{
    if (!m_frame) return false;
    if (IsDocked()) return true;
    if (m_hWnd && !m_frame->IsDocked(*this)) {
        RECT rect{};
        ::GetWindowRect(m_hWnd, &rect);
        // Taken before the frame moves the window, since Float returns to this rectangle. A hidden
        // window keeps the rectangle saved earlier.
        if (::IsWindowVisible(m_hWnd)) m_floatingRect = rect;
    }
    m_remembered.reset();
    return m_frame->Dock(*this, edge, row, fraction, width, height);
}

void DockingWindowCore::OnPinClicked()
{
    if (IsPinned()) {
        Unpin();
        return;
    }
    DockPosition position;
    if (!GetDockPosition(position)) return;
    // The thickness is measured across the edge: a window docked at 300 by 120 is pinned with 120
    // on a horizontal edge and with 300 on the others.
    Pin(position.edge, IsHorizontalEdge(position.edge) ? position.height : position.width);
}

bool DockingWindowCore::Float()
{
    if (!m_hWnd) return false;
    if (IsPinned()) m_frame->Unpin(*this);
    // Read after Unpin, so that it tells the state Unpin left behind and not the one on entry.
    const bool wasDocked = IsDocked();
    if (wasDocked) {
        DockPosition position;
        m_frame->GetDockPosition(*this, position);
        // Kept for DockThickness, which falls back on it once the window has no dock position to
        // ask for.
        m_dockedSize = SIZE{position.width, position.height};
        m_frame->Undock(*this);
    }
    BecomePopup();
    ::SetWindowPos(m_hWnd, nullptr, m_floatingRect.left, m_floatingRect.top, m_floatingRect.right - m_floatingRect.left,
                   m_floatingRect.bottom - m_floatingRect.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Told last, when parent, styles and rectangle are already those of a floating window.
    if (wasDocked) OnDockedStateChanged(false);
    return true;
}

bool DockingWindowCore::Hide()
{
    if (!m_hWnd) return false;
    if (IsPinned()) {
        // A pinned window stays pinned when hidden: it only slides back in, and Show slides it out
        // again.
        if (m_frame->GetSlidOut() == this) m_frame->SlideIn();
    } else if (IsDocked()) {
        DockPosition position;
        m_frame->GetDockPosition(*this, position);
        ::ShowWindow(m_hWnd, SW_HIDE);
        // The window is hidden before it floats, so BecomePopup finds WS_VISIBLE clear and the
        // popup does not flash up at its floating place.
        Float();
        m_remembered = position;
    } else {
        // Hidden while floating, so there is no docked place for Show to go back to.
        m_remembered.reset();
        ::ShowWindow(m_hWnd, SW_HIDE);
    }
    OnHidden();
    return true;
}

bool DockingWindowCore::Show()
{
    if (!m_hWnd) return false;
    if (IsPinned()) {
        m_frame->SlideOut(*this);
    } else if (!::IsWindowVisible(m_hWnd)) {
        if (m_remembered) {
            // Copied out first, because the reset destroys the stored position. Should Dock fail,
            // IsDocked stays false below and the window is shown floating.
            const DockPosition position = *m_remembered;
            m_remembered.reset();
            Dock(position.edge, position.row, position.fraction, position.width, position.height);
        }
        ::ShowWindow(m_hWnd, IsDocked() ? SW_SHOWNA : SW_SHOWNOACTIVATE);
    }
    OnShown();
    return true;
}

RECT DockingWindowCore::GetFloatingRect() const
{
    // The live rectangle counts only while the window is visible and not docked; otherwise the
    // saved one is the answer.
    if (m_hWnd && !IsDocked() && ::IsWindowVisible(m_hWnd)) {
        RECT rect{};
        ::GetWindowRect(m_hWnd, &rect);
        return rect;
    }
    return m_floatingRect;
}

RECT DockingWindowCore::GetCloseButtonRect() const
{
    const RECT caption = CaptionRect(m_hWnd);
    const int top = (kCaptionHeight - kButtonSize) / 2;
    // With a caption 200 wide the button spans x from 184 to 198, two pixels short of the right
    // end. The pin button then spans 168 to 182, leaving a gap of two.
    return RECT{caption.right - 2 - kButtonSize, top, caption.right - 2, top + kButtonSize};
}

RECT DockingWindowCore::GetPinButtonRect() const
{
    RECT rect = GetCloseButtonRect();
    ::OffsetRect(&rect, -(kButtonSize + 2), 0);
    return rect;
}

void DockingWindowCore::BecomeChild()
{
    const bool visible = ::IsWindowVisible(m_hWnd) != FALSE;
    // WS_VISIBLE is taken out and put back by hand, since writing GWL_STYLE replaces the whole
    // style word. WS_CHILD has to be set before SetParent, which does not change the style itself.
    const DWORD keep = ::GetWindowLongW(m_hWnd, GWL_STYLE) & ~(kFloatingStyle | WS_VISIBLE | WS_CHILD);
    ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(keep | kDockedStyle | (visible ? WS_VISIBLE : 0)));
    ::SetParent(m_hWnd, m_frame->m_hWnd);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void DockingWindowCore::BecomePopup()
{
    const DWORD style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
    // Read from the window's own style bit: IsWindowVisible would also answer no for a child whose
    // parent is hidden.
    const bool visible = (style & WS_VISIBLE) != 0;
    const DWORD keep = style & ~(kDockedStyle | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU);
    // Only a child is converted, so calling this on a window that already floats changes nothing.
    // The order mirrors BecomeChild: the parent is dropped first, then WS_CHILD is cleared.
    if (style & WS_CHILD) {
        ::SetParent(m_hWnd, nullptr);
        // A top-level tool window owned by the frame: it stays above the
        // frame and goes with it.
        if (m_frame) ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(m_frame->m_hWnd));
        ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(keep | kFloatingStyle | (visible ? WS_VISIBLE : 0)));
    }
}

void DockingWindowCore::PaintCaption()
{
    WindowDC dc(m_hWnd);
    if (dc.IsNull()) return;
    const RECT caption = CaptionRect(m_hWnd);
    // Everything is drawn into the buffer and copied at the end in one step, so the caption does
    // not flicker.
    BackBuffer buffer(dc, caption.right, caption.bottom);
    HDC memory = buffer.Dc();
    const bool active = ContainsFocus();
    ::FillRect(memory, &caption, ::GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_BTNFACE));
    RECT frame = caption;
    ::DrawEdge(memory, &frame, BDR_RAISEDINNER, BF_RECT);
    HGDIOBJ oldFont = ::SelectObject(memory, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(memory, TRANSPARENT);
    ::SetTextColor(memory, ::GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_BTNTEXT));
    wchar_t text[256] = L"";
    ::GetWindowTextW(m_hWnd, text, 256);
    RECT textRect = caption;
    textRect.left += 4;
    // The text stops two pixels before the pin button, and a longer title ends in an ellipsis.
    textRect.right = GetPinButtonRect().left - 2;
    ::DrawTextW(memory, text, -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    RECT close = GetCloseButtonRect();
    // Drawn by hand: the caption-button glyphs need a symbol font that not
    // every system has.
    ::DrawEdge(memory, &close, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    // Two passes, one pixel apart, make the cross two pixels thick. LineTo leaves out its end
    // point: for a button at 0 to 14 the first pass runs from (4,4) to (9,9) and from (9,4) to
    // (4,9).
    for (int d = 0; d < 2; ++d) {
        ::MoveToEx(memory, close.left + 4 + d, close.top + 4, nullptr);
        ::LineTo(memory, close.right - 4 + d, close.bottom - 4);
        ::MoveToEx(memory, close.right - 5 + d, close.top + 4, nullptr);
        ::LineTo(memory, close.left + 3 + d, close.bottom - 4);
    }
    RECT pin = GetPinButtonRect();
    ::DrawEdge(memory, &pin, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    // The pin: a head and a needle.
    const int mx = (pin.left + pin.right) / 2, my = (pin.top + pin.bottom) / 2;
    ::Rectangle(memory, mx - 3, pin.top + 3, mx + 3, my + 1);
    ::MoveToEx(memory, mx, my, nullptr);
    ::LineTo(memory, mx, pin.bottom - 3);
    ::SelectObject(memory, oldFont);
    buffer.Blit(dc, 0, 0);
}

LRESULT DockingWindowCore::HitTest(POINT screen)
{
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    if (screen.y < window.top + kCaptionHeight) return HTCAPTION;
    return HTCLIENT;
}

bool DockingWindowCore::OnCaptionClick(POINT screen)
{
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    // The button rectangles are in window coordinates, so the screen point is shifted to match.
    const POINT point{screen.x - window.left, screen.y - window.top};
    const bool docked = IsDocked() || IsPinned();
    if (docked) {
        const RECT close = GetCloseButtonRect();
        if (::PtInRect(&close, point)) {
            ::SendMessageW(m_hWnd, WM_CLOSE, 0, 0);
            return true;
        }
        const RECT pin = GetPinButtonRect();
        if (::PtInRect(&pin, point)) {
            OnPinClicked();
            return true;
        }
        // A pinned window cannot be dragged; the click is used up here.
        if (IsPinned()) return true;
    } else {
        m_floatingRect = window;
    }
    // Dragged by its caption our way, docked or floating: to a row of an
    // edge or out to float, with a preview of where it will go. No modal
    // loop runs: the mouse is captured and the messages come as usual.
    m_drag = CaptionDrag{};
    m_drag.armed = true;
    m_drag.start = screen;
    m_drag.grip = point;
    ::SetCapture(m_hWnd);
    return true;
}

int DockingWindowCore::DockThickness(int edge) const
{
    DockPosition position;
    if (GetDockPosition(position)) return IsHorizontalEdge(edge) ? position.height : position.width;
    // A window not docked now uses the size it last had when docked, and one with no such size yet
    // uses its floating size.
    if (m_dockedSize.cx > 0) return IsHorizontalEdge(edge) ? m_dockedSize.cy : m_dockedSize.cx;
    const RECT rect = GetFloatingRect();
    return IsHorizontalEdge(edge) ? rect.bottom - rect.top : rect.right - rect.left;
}

void DockingWindowCore::ShowPreview(const RECT& rect)
{
    if (!m_preview) {
        // Made on the first move and kept until EndCaptionDrag destroys it. It takes neither
        // activation nor mouse input. If it cannot be made, the drag goes on without a preview.
        m_preview = ::CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE,
                                      L"STATIC", nullptr, WS_POPUP | SS_GRAYRECT, 0, 0, 0, 0, m_frame->m_hWnd,
                                      nullptr, nullptr, nullptr);
        if (!m_preview) return;
        ::SetLayeredWindowAttributes(m_preview, 0, 110, LWA_ALPHA);
    }
    ::SetWindowPos(m_preview, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void DockingWindowCore::TrackCaptionDrag(POINT screen)
{
    if (!m_drag.moving) {
        // Until the pointer has gone the system's drag distance in one direction, this is still a
        // click. Once moving is set, coming back near the start does not undo it.
        if (std::abs(screen.x - m_drag.start.x) < ::GetSystemMetrics(SM_CXDRAG) &&
            std::abs(screen.y - m_drag.start.y) < ::GetSystemMetrics(SM_CYDRAG))
            return;
        m_drag.moving = true;
    }
    const int cx = m_floatingRect.right - m_floatingRect.left;
    const int cy = m_floatingRect.bottom - m_floatingRect.top;
    // Keeps the pointer over the floating window when that is narrower than the docked one.
    // Gripped at 600 with a floating width of 300, gripX becomes 299.
    const int gripX = std::min(static_cast<int>(m_drag.grip.x), cx - 1);
    m_drag.floating = RECT{screen.x - gripX, screen.y - m_drag.grip.y, screen.x - gripX + cx,
                           screen.y - m_drag.grip.y + cy};
    m_drag.target = m_frame->DockTargetAt(screen, *this, DockThickness(kEdgeLeft), DockThickness(kEdgeTop));
    ShowPreview(m_drag.target.kind == DockTarget::Kind::Float ? m_drag.floating : m_drag.target.preview);
}

void DockingWindowCore::EndCaptionDrag(bool drop)
{
    const CaptionDrag drag = m_drag;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once: with armed still set,
    // that message would end the drag a second time.
    m_drag = CaptionDrag{};
    if (m_preview) {
        ::DestroyWindow(m_preview);
        m_preview = nullptr;
    }
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // A press and release without real movement changes nothing.
    if (!drop || !drag.moving) return;
    switch (drag.target.kind) {
    case DockTarget::Kind::Stay:
        return;
    case DockTarget::Kind::Float:
        m_floatingRect = drag.floating;
        Float();
        ::ShowWindow(m_hWnd, SW_SHOWNA);
        return;
    default:
        break;
    }
    // A floating window's place is saved before the frame docks it, so that a later Float returns
    // there.
    if (!IsDocked()) m_floatingRect = GetFloatingRect();
    m_remembered.reset();
    m_frame->DockAt(*this, drag.target, DockThickness(kEdgeLeft), DockThickness(kEdgeTop));
}

bool DockingWindowCore::HandleDockingMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const bool docked = IsDocked() || IsPinned();
    switch (message) {
    case WM_NCCALCSIZE:
        if (!docked || !wParam) return false;
        // Lowering the top of the proposed rectangle leaves the strip above it to PaintCaption;
        // the rest becomes client area.
        reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0].top += kCaptionHeight;
        result = 0;
        return true;
    case WM_NCPAINT:
        if (!docked) return false;
        PaintCaption();
        result = 0;
        return true;
    case WM_NCACTIVATE:
        if (!docked) return false;
        PaintCaption();
        // TRUE lets the activation change go ahead.
        result = TRUE;
        return true;
    case WM_NCHITTEST:
        if (!docked) return false;
        result = HitTest(PointFromLParam(lParam));
        return true;
    case WM_NCLBUTTONDOWN:
        // The drag code uses m_frame unchecked, so no drag may start without one. Taking the
        // message also for a floating window keeps the system's own move loop from starting.
        if (!m_frame || wParam != HTCAPTION) return false;
        OnCaptionClick(PointFromLParam(lParam));
        result = 0;
        return true;
    case WM_SETTEXT:
        // The new text must be stored first, because PaintCaption reads it back from the window.
        result = ::DefWindowProcW(m_hWnd, message, wParam, lParam);
        if (docked) PaintCaption();
        return true;
    case WM_ERASEBKGND: {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, ::GetSysColorBrush(COLOR_BTNFACE));
        result = 1;
        return true;
    }
    case WM_MOUSEMOVE:
        if (!m_drag.armed) return false;
        {
            // With the mouse captured, the position comes in client coordinates and may be
            // negative; the drag works in screen coordinates.
            POINT screen = PointFromLParam(lParam);
            ::ClientToScreen(m_hWnd, &screen);
            TrackCaptionDrag(screen);
        }
        result = 0;
        return true;
    case WM_LBUTTONUP:
        if (!m_drag.armed) return false;
        EndCaptionDrag(true);
        result = 0;
        return true;
    case WM_CAPTURECHANGED:
        // Lost to another window: the drag ends where it began.
        if (m_drag.armed && reinterpret_cast<HWND>(lParam) != m_hWnd) EndCaptionDrag(false);
        return false;
    case WM_CLOSE:
        Hide();
        result = 0;
        return true;
    case WM_DESTROY:
        // The frame must let go of the window while its handle still exists. IsDocked is asked
        // after Unpin, and false lets the message go on to further handling.
        if (IsPinned()) m_frame->Unpin(*this);
        if (IsDocked()) m_frame->Undock(*this);
        return false;
    default:
        return false;
    }
}

} // namespace platform::docking

/*
 * Moves the placement in m_state to and from a kit window that carries one view. CreateHwnd makes
 * the kit's window, subclasses it so that its messages reach ProcessWindowMessage, and ends in
 * ApplyState, which pushes m_state out; UpdateState reads the live placement back. UpdateState
 * does nothing while m_frozen is set, which holds from construction until Activate has finished
 * and again from Deactivate on. Shows and hides reported by the kit come back through OnShown and
 * OnHidden and reach the observers unless m_quiet is set. Init has to run before the window is
 * made, because CreateHwnd gives up without an owner that has a docking frame.
 */
#include "frame/docking/VxlDockWindow.h"

#include <algorithm>

#include "frame/docking/VxlDockFrame.h"
#include "ui/controls/ActionHandler.h"
#include "ui/window/PrivateMessages.h"

namespace {

constexpr DWORD kCaptionAndFrame = WS_CAPTION | WS_THICKFRAME;

} // namespace

// ---- the kit window ---------------------------------------------------------

bool CVxlDockWindowImpl::PlainShow()
{
    // A pinned pane stays as it is.
    if (IsPinned()) return true;
    // The flag is up only during the call, so it silences an OnShown raised from inside Show, not
    // one that comes later.
    m_quiet = true;
    const bool shown = Show();
    m_quiet = false;
    return shown;
}

// Has no check for pinning, unlike PlainShow: a pinned pane is hidden too.
bool CVxlDockWindowImpl::PlainHide()
{
    m_quiet = true;
    const bool hidden = Hide();
    m_quiet = false;
    return hidden;
}

void CVxlDockWindowImpl::OnShown()
{
    if (!m_quiet) m_owner->ShownNotice();
}

void CVxlDockWindowImpl::OnHidden()
{
    if (!m_quiet) m_owner->HiddenNotice();
}

// The argument is not needed, since ApplyTransparency asks IsDocking itself. Transparency is
// applied only to a floating window, so a change made while docked takes effect here once the
// window floats.
void CVxlDockWindowImpl::OnDockedStateChanged(bool)
{
    m_owner->ApplyTransparency();
}

// ---- the dock window --------------------------------------------------------

CVxlDockWindow::CVxlDockWindow() : m_kit(std::make_unique<CVxlDockWindowImpl>(this))
{
    SetBackgroundColor(::GetSysColor(COLOR_BTNFACE));
}

CVxlDockWindow::~CVxlDockWindow()
{
    // Unsubclassing comes first so that the messages of DestroyWindow no longer arrive at an
    // object being destroyed. The kit object is a member and outlives this body, so it still
    // exists while its window goes.
    if (m_hWnd) {
        HWND hwnd = m_hWnd;
        UnsubclassWindow();
        ::DestroyWindow(hwnd);
    }
    if (m_notifier) {
        m_notifier->Notify(this, kNotifyDestroyed);
        ReleaseNotifier(m_notifier);
    }
}

void CVxlDockWindow::Init(const std::string& name, CVxlDockFrame* owner)
{
    m_name = name;
    m_owner = owner;
    CVxlWindow::SetParent(owner);
}

// Makes the notifier on first use. The show, hide and close notices test m_notifier directly
// instead, so they cost nothing when nobody has asked for one.
INotifier* CVxlDockWindow::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CVxlDockWindow::CreateHwnd()
{
    if (!m_owner || !m_owner->GetDockFrameImpl()) return;
    m_kit->SetFrame(m_owner->GetDockFrameImpl());
    m_kit->SetFloatingRect(m_state.position);
    HWND hwnd = m_kit->Create(GetParentHwnd(), &m_state.position, GetLabel());
    if (!hwnd || !SubclassWindow(hwnd)) return;
    // A view set before this window existed gets its own window now.
    if (m_view) {
        m_view->Create();
        ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_view->GetIcon()));
    }
    // Comes after subclassing because IsDocking and ApplyTransparency do nothing useful until
    // m_hWnd is set.
    ApplyState();
}

// Placement comes first and visibility last, so the window is put in its place before it is shown.
// The quiet calls keep a restored layout from looking like a user's show or hide.
void CVxlDockWindow::ApplyState()
{
    if (m_state.isDocked) {
        Dock(m_state.dockSide, m_state.dockOffset);
        ApplyTransparency();
        if (m_state.isPinned) PinUp();
    } else {
        Float();
        ApplyTransparency();
        RECT bounds = m_state.position;
        ::SetWindowPos(m_hWnd, nullptr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                       SWP_NOACTIVATE | SWP_NOZORDER);
    }
    if (m_state.visible) m_kit->PlainShow();
    else m_kit->PlainHide();
}

void CVxlDockWindow::SetView(IVxlWindow* view)
{
    if (view == m_view) return;
    // The old view is only hidden and detached; it is not owned, so it is never deleted here.
    if (m_view) {
        m_view->SetVisible(false);
        m_view->SetParent(nullptr);
    }
    m_view = view;
    if (!m_view) return;
    m_view->SetParent(this);
    m_view->SetVisible(true);
    // CreateHwnd hands GetLabel() to the kit as the window title, so the label is set before the
    // window is made.
    CVxlWindow::SetLabel(m_view->GetLabel());
    if (!m_hWnd) Create();
    if (!m_hWnd) return;
    m_view->Create();
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_view->GetIcon()));
    // A WM_SIZE that arrived before the view had a window found nothing to resize, so the view is
    // fitted explicitly.
    SizeView();
}

void CVxlDockWindow::SizeView()
{
    HWND view = m_view ? m_view->GetHwnd() : nullptr;
    if (!view || !m_hWnd) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::SetWindowPos(view, nullptr, 0, 0, client.right, client.bottom, SWP_NOACTIVATE | SWP_NOZORDER);
}

HWND CVxlDockWindow::SetFocus()
{
    if (m_view) return m_view->SetFocus();
    return m_hWnd ? ::SetFocus(m_hWnd) : nullptr;
}

// A pinned pane counts as visible even while its window is hidden.
bool CVxlDockWindow::IsVisible()
{
    return IsPinned() || (m_hWnd && ::IsWindowVisible(m_hWnd));
}

bool CVxlDockWindow::Show(bool visible)
{
    // These are the kit's own calls, so observers hear of the change. Without a window only the
    // wish is recorded, and ApplyState carries it out later.
    if (m_hWnd) {
        if (visible) m_kit->Show();
        else m_kit->Hide();
    }
    m_state.visible = visible;
    return visible;
}

void CVxlDockWindow::HiddenNotice()
{
    if (m_owner) m_owner->SetFocus();
    if (m_notifier) m_notifier->Notify(this, kDockWindowHidden);
}

void CVxlDockWindow::ShownNotice()
{
    if (m_notifier) m_notifier->Notify(this, kDockWindowShown);
}

void CVxlDockWindow::Activate()
{
    if (!m_hWnd) Create();
    if (m_hWnd) ApplyState();
    GetNotifier()->Notify(this, IsVisible() ? kDockWindowShown : kDockWindowHidden);
    // Cleared last, so that an UpdateState triggered while the layout is being applied cannot
    // overwrite m_state with a half-finished placement.
    m_frozen = false;
}

bool CVxlDockWindow::Deactivate()
{
    // Freezing before the hide keeps m_state.visible as it was, so the next Activate brings back a
    // window that was showing.
    m_frozen = true;
    return m_hWnd ? m_kit->PlainHide() : false;
}

void CVxlDockWindow::UpdateState()
{
    if (m_frozen || !m_hWnd) return;
    platform::docking::DockPosition position;
    const bool docked = m_kit->GetDockPosition(position);
    m_state.visible = IsVisible();
    // A hidden window records only that it is hidden; edge, size and rectangle keep their last
    // visible values.
    if (!m_state.visible) return;
    m_state.isDocked = IsDocking();
    m_state.isPinned = IsPinned();
    if (docked) {
        m_state.dockSide = position.edge;
        m_state.dockIndex = position.row;
        // Docked sizes are raised to the minimum: with the default 110 x 160, a pane reported as
        // 90 wide and 300 high is stored as 110 x 300, and position becomes {0, 0, 110, 300}, a
        // size without a screen place.
        m_state.height = std::max(position.height, m_minTrackCY);
        m_state.width = std::max(position.width, m_minTrackCX);
        m_state.dockOffset = position.fraction;
        m_state.position = RECT{0, 0, m_state.width, m_state.height};
    } else {
        ::GetWindowRect(m_hWnd, &m_state.position);
        m_state.width = m_state.position.right - m_state.position.left;
        m_state.height = m_state.position.bottom - m_state.position.top;
    }
}

void CVxlDockWindow::SetLabel(const wchar_t* label)
{
    CVxlWindow::SetLabel(label);
    if (m_hWnd) ::SetWindowTextW(m_hWnd, GetLabel());
}

void CVxlDockWindow::SetTransparency(Transparency transparency)
{
    m_state.transparency = transparency.mode;
    m_state.transparencyValue = transparency.value;
    ApplyTransparency();
}

// Applies the stored mode to a floating window only, but sends the notice in either case.
// SetWindowLongW alone does not refresh the frame, hence the SWP_FRAMECHANGED call after the
// switch.
void CVxlDockWindow::ApplyTransparency()
{
    if (m_hWnd && !IsDocking()) {
        LONG style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
        LONG exStyle = ::GetWindowLongW(m_hWnd, GWL_EXSTYLE);
        switch (m_state.transparency) {
        // WS_EX_LAYERED has to be set before the attributes are. Only the low byte of the value
        // counts as alpha: 300 acts as 44.
        case CVxlDockState::kTransparencyAlpha:
            ::SetWindowLongW(m_hWnd, GWL_STYLE, style | kCaptionAndFrame);
            ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
            ::SetLayeredWindowAttributes(m_hWnd, 0, static_cast<BYTE>(m_state.transparencyValue & 0xFF), LWA_ALPHA);
            break;
        // Here the whole value is the colour that becomes transparent, and the caption and sizing
        // frame are taken off.
        case CVxlDockState::kTransparencyColorKey:
            ::SetWindowLongW(m_hWnd, GWL_STYLE, style & ~kCaptionAndFrame);
            ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
            ::SetLayeredWindowAttributes(m_hWnd, static_cast<COLORREF>(m_state.transparencyValue), 0, LWA_COLORKEY);
            break;
        default:
            ::SetWindowLongW(m_hWnd, GWL_STYLE, style | kCaptionAndFrame);
            ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, exStyle & ~WS_EX_LAYERED);
            break;
        }
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    GetNotifier()->Notify(this, kDockWindowTransparencyApplied);
}

void CVxlDockWindow::GetMinTrackSize(int* cx, int* cy)
{
    if (cx) *cx = m_minTrackCX;
    if (cy) *cy = m_minTrackCY;
}

void CVxlDockWindow::SetMinTrackSize(int cx, int cy)
{
    m_minTrackCX = cx;
    m_minTrackCY = cy;
}

bool CVxlDockWindow::Dock(int side, float fraction)
{
    // A window already docked or pinned stays where it is; the given side and fraction are not
    // used.
    if (IsDocking()) return true;
    return m_kit->Dock(side, m_state.dockIndex, fraction, m_state.width, m_state.height);
}

bool CVxlDockWindow::Float()
{
    return m_kit->Float();
}

// Pinned counts as docked, so a pinned pane is never reported as floating.
bool CVxlDockWindow::IsDocking()
{
    return m_hWnd && (m_kit->IsDocked() || m_kit->IsPinned());
}

bool CVxlDockWindow::IsPinned()
{
    return m_hWnd && m_kit->IsPinned();
}

bool CVxlDockWindow::IsFloating()
{
    return m_hWnd && ::IsWindowVisible(m_hWnd) && !IsDocking();
}

bool CVxlDockWindow::PinUp()
{
    return m_kit->Pin(m_state.dockSide, m_state.width);
}

// Changes the stored state only. ApplyState reads both values, and only when isDocked is set.
void CVxlDockWindow::SetDockSide(int side, bool pinned)
{
    m_state.dockSide = side;
    m_state.isPinned = pinned;
}

void CVxlDockWindow::SetFloatingRect(int x, int y, int cx, int cy)
{
    m_state.isDocked = 0;
    m_state.isPinned = 0;
    // RECT holds edges, not sizes: x 100, y 50, cx 220, cy 160 become {100, 50, 320, 210}.
    m_state.position = RECT{x, y, x + cx, y + cy};
    m_kit->SetFloatingRect(m_state.position);
}

bool CVxlDockWindow::Load(IChunkReader* reader)
{
    const bool loaded = m_state.Load(reader);
    m_kit->SetFloatingRect(m_state.position);
    return loaded;
}

void CVxlDockWindow::Save(IChunkWriter* writer)
{
    m_state.Save(writer);
}

void CVxlDockWindow::OnIconChanged()
{
    if (m_hWnd) ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(GetIcon()));
}

bool CVxlDockWindow::OnClose()
{
    const bool allowed = !m_events || m_events->OnClose();
    if (allowed) {
        // The quiet hide skips HiddenNotice, so the event is sent by hand on the next line and the
        // owner is not given the focus.
        m_kit->PlainHide();
        if (m_notifier) m_notifier->Notify(this, kDockWindowHidden);
    }
    m_state.visible = IsVisible();
    return true;
}

void CVxlDockWindow::OnEscape()
{
    if (m_events && m_events->OnEscape()) return;
    if (!IsVisible()) return;
    // A floating or pinned window is hidden; a plainly docked one stays visible and only passes
    // the focus to the owner.
    if (!IsDocking() || IsPinned()) Show(false);
    if (!IsPinned() && m_owner) m_owner->SetFocus();
}

void CVxlDockWindow::OnTab(bool backwards)
{
    HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), backwards);
    if (next) ::SetFocus(next);
}

LRESULT CVxlDockWindow::OnAcceleratorQuery(const MSG* message)
{
    if (message && message->message == WM_KEYDOWN) {
        // GetKeyState sets the high bit of a SHORT while the key is down, which makes the value
        // negative.
        const bool shift = ::GetKeyState(VK_SHIFT) < 0;
        // Shift+Escape is not taken here and goes on to the parent handler.
        if (message->wParam == VK_ESCAPE && !shift) {
            OnEscape();
            return kAcceleratorTranslated;
        }
        if (message->wParam == VK_TAB) {
            OnTab(shift);
            return kAcceleratorTranslated;
        }
    }
    // Keys the dock window does not take are its owner's to translate.
    if (m_parentHandler && message && m_parentHandler->TranslateAccelerator(const_cast<MSG*>(message)))
        return kAcceleratorTranslated;
    return kAcceleratorNotTranslated;
}

bool CVxlDockWindow::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD mapId)
{
    if (mapId != 0) return false;
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client{};
        ::GetClientRect(hwnd, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, ::GetSysColorBrush(COLOR_BTNFACE));
        result = 1;
        return true;
    }
    case WM_SIZE:
        SizeView();
        return false;
    // Reported as handled even when the close was refused, because the default handling of
    // WM_CLOSE would destroy the window.
    case WM_CLOSE:
        OnClose();
        result = 0;
        return true;
    case WM_SETFOCUS:
        if (!m_view) return false;
        m_view->SetFocus();
        result = 0;
        return true;
    case WM_GETMINMAXINFO:
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{m_minTrackCX, m_minTrackCY};
        result = 0;
        return true;
    case WM_COMMAND:
        // Commands from the view go to the owner's handler first.
        if (!m_parentHandler || !m_parentHandler->ExecuteAction(LOWORD(wParam))) return false;
        result = 0;
        return true;
    // The key message travels as a pointer in wParam. One that nobody translated still goes to the
    // base class.
    case kMsgAcceleratorQuery:
        result = OnAcceleratorQuery(reinterpret_cast<const MSG*>(wParam));
        if (result == kAcceleratorTranslated) return true;
        break;
    default:
        break;
    }
    return CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

// A component's input: its window's messages, one handler each (mouse,
// keys, focus, moving and sizing in the layout, its menu and channel drops),
// and the accelerators of the focused component.
#include <commctrl.h>

#include <cmath>

#include "display/window/ControlMessages.h"
#include "display/window/CustomControl.h"
#include "display/window/DragCursor.h"
#include "display/window/MoveHint.h"
#include "platform/controls/ToolTipCtrl.h"
#include "platform/gdi/WindowDCs.h"
#include "platform/window/MessageMap.h"
#include "ui/menus/VxlPopupMenu.h"
#include "ui/window/PrivateMessages.h"

namespace {

// The distance in pixels from an edge at which HitTest takes the pointer for the border. Left and
// top include the limit, right and bottom do not: in a client area 100 wide, x from 0 to 4 is the
// left border and x from 97 to 99 the right one.
constexpr int kBorderHit = 4;
constexpr UINT kSysMoveCaption = 0xF012;   // SC_MOVE with the caption hit code

// The system's shared cursor, looked up at the first call and kept; a shared cursor must not be
// destroyed.
HCURSOR ArrowCursor()
{
    static HCURSOR cursor = ::LoadCursorW(nullptr, IDC_ARROW);
    return cursor;
}

HCURSOR MoveCursor()
{
    static HCURSOR cursor = ::LoadCursorW(nullptr, IDC_SIZEALL);
    return cursor;
}

}  // namespace

// ---- mouse, moving and sizing ----

bool CCustomControl::OnLButtonDown(POINT*, UINT)
{
    SetFocus();
    return true;
}

bool CCustomControl::OnMButtonDown(POINT*, UINT)
{
    SetFocus();
    return true;
}

// Answers WM_NCHITTEST for a screen point. A border code makes Windows run its own sizing loop,
// which comes back as WM_ENTERSIZEMOVE, WM_SIZING and WM_EXITSIZEMOVE; HTCLIENT for a locked
// component therefore keeps its border from being dragged.
LRESULT CCustomControl::HitTest(POINT p)
{
    if (IsLocked()) return HTCLIENT;
    ::ScreenToClient(m_window.m_hWnd, &p);
    RECT r{};
    ::GetClientRect(m_window.m_hWnd, &r);
    const bool left = std::abs(p.x - r.left) <= kBorderHit;
    const bool right = std::abs(p.x - r.right) < kBorderHit;
    const bool bottom = std::abs(p.y - r.bottom) < kBorderHit;
    const bool top = std::abs(p.y - r.top) <= kBorderHit;
    // In a very small window one point can be near two opposite edges: with a width of 6, x = 4 is
    // within 4 of the left edge and 2 from the right one. No side can be chosen then, so the point
    // counts as inside.
    if ((left && right) || (top && bottom)) return HTCLIENT;
    if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    return HTCLIENT;
}

// Records what the whole drag is measured from, before the first WM_MOVING or WM_SIZING arrives:
// where in the window the pointer holds it, and its size in grid cells.
void CCustomControl::OnEnterSizeMove()
{
    m_movingOrSizing = true;
    ::SetFocus(m_window.m_hWnd);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    RECT window{};
    ::GetWindowRect(m_window.m_hWnd, &window);
    m_dragAnchor = POINT{cursor.x - window.left, cursor.y - window.top};
    m_movingGridSize = SIZE{m_gridRect.right - m_gridRect.left, m_gridRect.bottom - m_gridRect.top};
    // Forgets the proposal of an earlier drag, so that a loop that ends without a move or a sizing
    // makes OnExitSizeMove read the real window rectangle.
    m_hasProposed = false;
}

// Snaps the rectangle of a running drag to the grid. The path is screen, parent's client area,
// plus scroll offset, grid cell, and then the same way back; the result replaces *proposed, which
// Windows uses for the window's next place.
void CCustomControl::OnMovingOrSizing(RECT* proposed, bool moving)
{
    m_movingOrSizing = true;
    HWND parent = ::GetParent(m_window.m_hWnd);
    const POINT s = ScrollOffset();
    POINT topLeft{}, bottomRight{};
    // A move starts from the pointer less the anchor and ignores the rectangle Windows proposes,
    // so the snapping of one step does not feed into the next.
    if (moving) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        ::ScreenToClient(parent, &cursor);
        // Grid cells count from the start of the scrolled content, not of the visible part: with
        // an offset of 30, client x = 10 is content x = 40.
        cursor.x += s.x;
        cursor.y += s.y;
        POINT grid = PixelToGridIn(POINT{cursor.x - m_dragAnchor.x, cursor.y - m_dragAnchor.y}, nullptr);
        // The component cannot leave the grid to the left or above. The far corner is added from
        // the stored size afterwards, so a move stopped at 0 keeps the full size.
        if (grid.x < 0) grid.x = 0;
        if (grid.y < 0) grid.y = 0;
        topLeft = grid;
        bottomRight = POINT{grid.x + m_movingGridSize.cx, grid.y + m_movingGridSize.cy};
    } else {
        // Sizing does use the proposed rectangle, since it tells which edges the user has dragged.
        // Both corners are snapped separately.
        POINT corners[2] = {{proposed->left, proposed->top}, {proposed->right, proposed->bottom}};
        ::MapWindowPoints(nullptr, parent, corners, 2);
        for (POINT& corner : corners) corner = PixelToGridIn(POINT{corner.x + s.x, corner.y + s.y}, nullptr);
        if (corners[0].x < 0) corners[0].x = 0;
        if (corners[0].y < 0) corners[0].y = 0;
        // At least one cell remains in each direction. If both corners snap to column 3, the right
        // one becomes 4; it is the right or lower corner that gives way, whichever edge is
        // dragged.
        if (corners[0].x >= corners[1].x) corners[1].x = corners[0].x + 1;
        if (corners[0].y >= corners[1].y) corners[1].y = corners[0].y + 1;
        m_movingGridSize = SIZE{corners[1].x - corners[0].x, corners[1].y - corners[0].y};
        topLeft = corners[0];
        bottomRight = corners[1];
    }
    POINT pixels[2] = {GridToPixelIn(topLeft, nullptr), GridToPixelIn(bottomRight, nullptr)};
    // Takes the scroll offset off again before the corners go back to screen coordinates, the form
    // in which WM_MOVING and WM_SIZING carry them.
    for (POINT& pixel : pixels) pixel = POINT{pixel.x - s.x, pixel.y - s.y};
    ::MapWindowPoints(parent, nullptr, pixels, 2);
    *proposed = RECT{pixels[0].x, pixels[0].y, pixels[1].x, pixels[1].y};
    // Kept for OnExitSizeMove, which may run before the window has reached this place.
    m_lastProposed = *proposed;
    m_hasProposed = true;
    PostToParent(kMsgLayoutChanged);
}

// Ends the drag: leaves the layout's move mode, restores the pointer and writes the settled place
// to m_gridRect.
void CCustomControl::OnExitSizeMove()
{
    IControlContainer* container = GetContainer();
    // The container's HasFocus is the flag that SetCursor and LButtonDown read as "the layout is
    // being edited". It is asked again for the pointer below, so the pointer follows what the
    // container then answers.
    if (container) container->SetHasFocus(false);
    ::SetCursor(container && container->HasFocus() ? MoveCursor() : ArrowCursor());
    // Cleared before the test for a parent, so the state ends even for a window without one.
    m_movingOrSizing = false;
    HWND parent = ::GetParent(m_window.m_hWnd);
    if (!parent) return;
    // The place the loop settled on: some systems send this message before
    // they move the window there, so the last snapped proposal counts.
    RECT r{};
    if (m_hasProposed)
        r = m_lastProposed;
    else
        ::GetWindowRect(m_window.m_hWnd, &r);
    m_hasProposed = false;
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    const POINT s = ScrollOffset();
    // The same conversion as while sizing: the rectangle is now in the parent's client area, and
    // the scroll offset makes it a place in the content.
    const POINT topLeft = PixelToGridIn(POINT{r.left + s.x, r.top + s.y}, nullptr);
    const POINT bottomRight = PixelToGridIn(POINT{r.right + s.x, r.bottom + s.y}, nullptr);
    m_gridRect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    PostToParent(kMsgLayoutChanged);
}

// Posts a message with this component as its lParam, or does nothing without a window or a parent.
// The cast to IControl* comes first because the receiver turns the number straight back into an
// IControl*, and with several bases that address can differ from this. The pointer may be out of
// date on arrival, so the receiver must check it before use.
void CCustomControl::PostToParent(UINT message)
{
    if (HWND parent = m_window.m_hWnd ? ::GetParent(m_window.m_hWnd) : nullptr)
        ::PostMessageW(parent, message, 0, reinterpret_cast<LPARAM>(static_cast<IControl*>(this)));
}

// ---- message map ----

// The handlers of the component window's messages: each answers true when
// it handled the message (with its result), false to pass it on.
struct CCustomControlMessages {
    using Handler = bool (*)(CCustomControl&, WPARAM, LPARAM, LRESULT&);

    // Looks the message up in a fixed table; a message that is not there gives null, and
    // HandleMessage then passes it on. A new handler needs its entry here to be called.
    static Handler Find(UINT message)
    {
        static const struct {
            UINT message;
            Handler handler;
        } handlers[] = {
            {WM_NCHITTEST, NcHitTest},       {WM_MOUSEMOVE, MouseMove},         {WM_SETCURSOR, SetCursor},
            {WM_MOUSEWHEEL, MouseWheel},     {WM_ERASEBKGND, EraseBackground},  {WM_PAINT, Paint},
            {WM_LBUTTONDOWN, LButtonDown},   {WM_LBUTTONUP, LButtonUp},         {WM_MBUTTONDOWN, MButtonDown},
            {WM_RBUTTONDOWN, RButtonDown},   {WM_RBUTTONUP, RButtonUp},         {WM_GETMINMAXINFO, GetMinMaxInfo},
            {WM_ENTERSIZEMOVE, EnterSizeMove}, {WM_MOVING, Moving},             {WM_SIZING, Sizing},
            {WM_EXITSIZEMOVE, ExitSizeMove}, {WM_KEYDOWN, KeyDown},             {WM_SETFOCUS, SetFocus},
            {WM_KILLFOCUS, KillFocus},       {WM_SHOWWINDOW, ShowWindow},       {WM_SIZE, Size},
            {WM_MOVE, Move},                 {WM_CONTEXTMENU, ContextMenu},     {WM_DRAG_OVER, DragOver},
            {WM_DRAG_DROP, DragDrop},        {WM_COMMAND, Command},             {kMsgHideControlBar, HideControlBar},
        };
        for (const auto& entry : handlers) {
            if (entry.message == message) return entry.handler;
        }
        return nullptr;
    }

    static bool NcHitTest(CCustomControl& control, WPARAM, LPARAM lParam, LRESULT& result)
    {
        result = control.HitTest(platform::PointFromLParam(lParam));
        return true;
    }

    // The point is in client coordinates, unlike that of NcHitTest. The component's own answer
    // decides whether the message is handled, as with the other button handlers below.
    static bool MouseMove(CCustomControl& control, WPARAM wParam, LPARAM lParam, LRESULT&)
    {
        POINT p = platform::PointFromLParam(lParam);
        return control.OnMouseMove(&p, static_cast<UINT>(wParam));
    }

    // While the layout is being edited every component shows the move
    // pointer; otherwise the component chooses, or gets the arrow. The
    // status bar says how a component that can be moved is moved.
    static bool SetCursor(CCustomControl& control, WPARAM, LPARAM lParam, LRESULT& result)
    {
        IControlContainer* container = control.GetContainer();
        const bool moveMode = container && container->HasFocus();
        // A locked component cannot be moved, so it leaves the status bar text as it is.
        if (container && !control.IsLocked()) move_hint::Show(moveMode);
        if (moveMode) {
            ::SetCursor(MoveCursor());
            result = TRUE;
            return true;
        }
        POINT p{};
        ::GetCursorPos(&p);
        ::ScreenToClient(control.m_window.m_hWnd, &p);
        if (control.OnSetCursor(&p)) {
            result = TRUE;
            return true;
        }
        // Over the border codes that HitTest gives, the message goes on to the default processing,
        // which shows the matching sizing arrows. Setting the arrow here would hide them.
        if (LOWORD(lParam) != HTCLIENT) return false;
        ::SetCursor(ArrowCursor());
        result = TRUE;
        return true;
    }

    // A component that does not use the wheel answers false, and the default processing hands the
    // message to the parent, which can scroll.
    static bool MouseWheel(CCustomControl& control, WPARAM wParam, LPARAM lParam, LRESULT&)
    {
        return control.OnMouseWheel(wParam, lParam);
    }

    static bool EraseBackground(CCustomControl&, WPARAM, LPARAM, LRESULT& result)
    {
        // Claims that the background is erased, so Windows does not clear it before Paint and the
        // component does not flicker. Paint must therefore cover the whole area.
        result = 1;
        return true;
    }

    static bool Paint(CCustomControl& control, WPARAM, LPARAM, LRESULT& result)
    {
        platform::PaintDC dc(control.m_window.m_hWnd);
        // The layout is brought up to date before drawing, within the same paint.
        control.UpdateLayout();
        control.DrawFrame(dc);
        result = 0;
        return true;
    }

    // While the layout is being edited a press that becomes a drag moves
    // the component.
    static bool LButtonDown(CCustomControl& control, WPARAM wParam, LPARAM lParam, LRESULT& result)
    {
        POINT p = platform::PointFromLParam(lParam);
        IControlContainer* container = control.GetContainer();
        // Outside layout editing the press belongs to the component itself.
        if (!container || !container->HasFocus()) return control.OnLButtonDown(&p, static_cast<UINT>(wParam));
        HWND hwnd = control.m_window.m_hWnd;
        control.SetFocus();
        POINT screen = p;
        ::ClientToScreen(hwnd, &screen);
        // DragDetect waits, in screen coordinates, until the button is released or the pointer has
        // moved far enough; a plain click thus sets the focus and nothing more. The command then
        // runs the move loop of Windows as if a caption were held, and SendMessage returns when
        // that loop is over, after EnterSizeMove, Moving and ExitSizeMove have run.
        if (::DragDetect(hwnd, screen)) ::SendMessageW(hwnd, WM_SYSCOMMAND, kSysMoveCaption, 0);
        result = 0;
        return true;
    }

    static bool LButtonUp(CCustomControl& control, WPARAM wParam, LPARAM lParam, LRESULT&)
    {
        POINT p = platform::PointFromLParam(lParam);
        return control.OnLButtonUp(&p, static_cast<UINT>(wParam));
    }

    static bool MButtonDown(CCustomControl& control, WPARAM wParam, LPARAM lParam, LRESULT&)
    {
        POINT p = platform::PointFromLParam(lParam);
        return control.OnMButtonDown(&p, static_cast<UINT>(wParam));
    }

    static bool RButtonDown(CCustomControl& control, WPARAM wParam, LPARAM lParam, LRESULT&)
    {
        POINT p = platform::PointFromLParam(lParam);
        return control.OnRButtonDown(&p, static_cast<UINT>(wParam));
    }

    static bool RButtonUp(CCustomControl& control, WPARAM wParam, LPARAM lParam, LRESULT&)
    {
        POINT p = platform::PointFromLParam(lParam);
        return control.OnRButtonUp(&p, static_cast<UINT>(wParam));
    }

    static bool GetMinMaxInfo(CCustomControl& control, WPARAM, LPARAM lParam, LRESULT& result)
    {
        // The smallest size is converted as the grid position that lies that many cells from the
        // origin, which gives its width and height in pixels.
        const POINT minimum = control.GridToPixel(POINT{control.m_minGridSize.cx, control.m_minGridSize.cy}, nullptr);
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = minimum;
        result = 0;
        return true;
    }

    static bool EnterSizeMove(CCustomControl& control, WPARAM, LPARAM, LRESULT& result)
    {
        control.OnEnterSizeMove();
        result = 0;
        return true;
    }

    static bool Moving(CCustomControl& control, WPARAM, LPARAM lParam, LRESULT& result)
    {
        control.OnMovingOrSizing(reinterpret_cast<RECT*>(lParam), true);
        // TRUE tells Windows that the rectangle behind lParam was changed and is to be used.
        result = TRUE;
        return true;
    }

    static bool Sizing(CCustomControl& control, WPARAM, LPARAM lParam, LRESULT& result)
    {
        control.OnMovingOrSizing(reinterpret_cast<RECT*>(lParam), false);
        result = TRUE;
        return true;
    }

    static bool ExitSizeMove(CCustomControl& control, WPARAM, LPARAM, LRESULT& result)
    {
        control.OnExitSizeMove();
        result = 0;
        return true;
    }

    // Tab goes on to the container, which moves the focus; other keys stop
    // here.
    static bool KeyDown(CCustomControl& control, WPARAM wParam, LPARAM lParam, LRESULT& result)
    {
        // The parent's answer to Tab becomes this message's result. CControlWindow answers it with
        // MoveFocus, which looks at Shift, Ctrl and Alt itself.
        result = wParam == VK_TAB ? ::SendMessageW(::GetParent(control.m_window.m_hWnd), WM_KEYDOWN, wParam, lParam) : 1;
        return true;
    }

    // Brings the focused component above overlapping siblings without moving, sizing or activating
    // it, and makes it the container's active control. MoveFocus in the canvas takes its start
    // from that, so focus gained by a click and by Tab follow the same path.
    static bool SetFocus(CCustomControl& control, WPARAM, LPARAM, LRESULT& result)
    {
        HWND hwnd = control.m_window.m_hWnd;
        ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (IControlContainer* container = control.GetContainer()) {
            container->CheckFocus();
            container->SetActiveControl(&control);
        }
        control.AddUpdateFlags(kUpdateFocus);
        control.Invalidate();
        result = 0;
        return true;
    }

    // Names no new active control; the container just hears of the change through CheckFocus. The
    // component is redrawn without its focus.
    static bool KillFocus(CCustomControl& control, WPARAM, LPARAM, LRESULT& result)
    {
        if (IControlContainer* container = control.GetContainer()) container->CheckFocus();
        control.AddUpdateFlags(kUpdateFocus);
        control.Invalidate();
        result = 0;
        return true;
    }

    static bool ShowWindow(CCustomControl& control, WPARAM wParam, LPARAM, LRESULT&)
    {
        control.OnVisibilityChanged(wParam != 0);
        // Passed on, so that the default processing of the message still takes place.
        return false;
    }

    static bool Size(CCustomControl& control, WPARAM, LPARAM, LRESULT& result)
    {
        control.RecordWindowRect();
        // A new size changes what is drawn. Move needs no such step, since the picture stays the
        // same.
        control.Invalidate();
        result = 0;
        return true;
    }

    static bool Move(CCustomControl& control, WPARAM, LPARAM, LRESULT& result)
    {
        control.RecordWindowRect();
        result = 0;
        return true;
    }

    static bool ContextMenu(CCustomControl& control, WPARAM, LPARAM, LRESULT& result)
    {
        CVxlPopupMenu* menu = control.GetPopupMenu();
        // Counts as handled even without a menu. Passed on, the message would go up to the parent,
        // which would open its own menu over this component.
        if (!menu) return true;
        POINT screen{};
        ::GetCursorPos(&screen);
        // The menu is attached, its actions updated and its opening announced before it is shown,
        // so that it appears in its current state.
        menu->Attach();
        control.UpdateActions();
        menu->FireOpening();
        // TPM_RETURNCMD returns the chosen command instead of sending WM_COMMAND, so Command does
        // not run as well; 0 means that nothing was chosen.
        const int command = static_cast<int>(::TrackPopupMenu(menu->GetHandle(), TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                               screen.x, screen.y, 0, control.m_window.m_hWnd, nullptr));
        if (command) {
            control.SetFocus();
            control.HandleAction(command);
        }
        result = 0;
        return true;
    }

    // A drag of channels is accepted when the component takes one of them.
    static bool DragOver(CCustomControl& control, WPARAM, LPARAM lParam, LRESULT& result)
    {
        if (CDragCursor* drag = CDragCursor::FromParam(lParam)) {
            bool accept = false;
            if (drag->Carries(CDragCursor::kChannels)) {
                // Stops at the first channel that fits. Just the bit with value 2 of the answer
                // counts: 1 refuses, 2 and 3 accept.
                for (int i = 0; i < drag->count && !accept; ++i)
                    accept = (control.CanDropChannel(drag->GetItem<CChannel>(i)) & 2) != 0;
            }
            drag->accepted = accept;
        }
        // The refusal travels in drag->accepted, not in the result. CDragCursor::DragTo reads a
        // result of 0 as a window that does not know the message.
        result = 1;
        return true;
    }

    static bool DragDrop(CCustomControl& control, WPARAM, LPARAM lParam, LRESULT& result)
    {
        if (CDragCursor* drag = CDragCursor::FromParam(lParam); drag && drag->Carries(CDragCursor::kChannels)) {
            POINT at = drag->position;
            ::ScreenToClient(control.m_window.m_hWnd, &at);
            // Offers every channel of the drag, also those that DragOver did not ask about, so
            // DropChannelAt has to cope with one that does not fit. The items stay valid here
            // because CDragCursor::End resets its record after this message returns.
            for (int i = 0; i < drag->count; ++i) control.DropChannelAt(drag->GetItem<CChannel>(i), at);
        }
        result = 1;
        return true;
    }

    static bool HideControlBar(CCustomControl& control, WPARAM, LPARAM, LRESULT& result)
    {
        control.OnHideControlBarLater();
        result = 0;
        return true;
    }

    // Menu and accelerator commands (no control sends them) are the
    // component's actions.
    static bool Command(CCustomControl& control, WPARAM wParam, LPARAM lParam, LRESULT& result)
    {
        // The high word of wParam tells an accelerator (1) from a menu (0); LOWORD drops it, so
        // both lead to the same action. An unknown command is passed on.
        if (lParam != 0 || !control.HandleAction(LOWORD(wParam))) return false;
        result = 0;
        return true;
    }
};

namespace {

// The accelerator query as TranslateControlAccelerator sends it: only a
// component window answers this form (the frames' walk sends 0).
constexpr LPARAM kComponentKeys = 0x4343;   // "CC"

} // namespace

// The tooltip is a window of its own and does not see the component's mouse messages, which it
// needs to time its showing and hiding. Without a tooltip nothing happens.
void CCustomControl::RelayToToolTip(UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (!m_tooltip) return;
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
        const MSG relayed{m_window.m_hWnd, message, wParam, lParam};
        platform::ToolTipCtrl(m_tooltip).RelayEvent(&relayed);
        break;
    }
    default: break;
    }
}

// The order matters: the tooltip sees the message first, even if it is then used up; next comes
// the accelerator query; then the component's own OnControlMessage, which can so replace an entry
// of the table; and last the table.
bool CCustomControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    RelayToToolTip(message, wParam, lParam);
    if (message == kMsgAcceleratorQuery && lParam == kComponentKeys) {
        // A refusal has its own value because TranslateControlAccelerator takes 0 as no answer and
        // asks further up. The MSG pointer is good while the sender waits in SendMessage.
        result = TranslateAccelerator(reinterpret_cast<MSG*>(wParam)) ? kAcceleratorTranslated : kAcceleratorNotTranslated;
        return true;
    }
    if (OnControlMessage(message, wParam, lParam, result)) return true;
    const CCustomControlMessages::Handler handler = CCustomControlMessages::Find(message);
    return handler && handler(*this, wParam, lParam, result);
}

// ---- accelerators ----

bool TranslateControlAccelerator(MSG* message)
{
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN && message->message != WM_CHAR))
        return false;
    // Without a focus window the class name stays empty and the walk below has nothing to visit,
    // so the answer is false.
    HWND focus = ::GetFocus();
    wchar_t className[32] = {};
    ::GetClassNameW(focus, className, 32);
    const bool editing = ::lstrcmpiW(className, L"Edit") == 0 || ::lstrcmpiW(className, L"ComboBox") == 0 ||
                         ::lstrcmpiW(className, WC_COMBOBOXEXW) == 0;
    if (editing) {
        // Keys an edit box uses itself never become commands.
        const bool modified = (::GetKeyState(VK_CONTROL) < 0) || (::GetKeyState(VK_MENU) < 0);
        const WPARAM key = message->wParam;
        // In an edit box, A alone stays with the box, as do Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z.
        // Ctrl+S or F5 goes on to the components. Alt counts as a modifier like Ctrl.
        const bool plain = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == VK_DELETE ||
                           (key >= VK_LEFT && key <= VK_DOWN) || key == VK_BACK;
        if (plain && !modified) return false;
        if (modified && (key == 'C' || key == 'V' || key == 'X' || key == 'Z')) return false;
    }
    // The first component window up from the focus decides. It is asked
    // through its window, so that a component of another module (a plug-in's,
    // under a host's or a test's loop) answers for itself.
    for (HWND window = focus; window; window = ::GetParent(window)) {
        wchar_t name[32] = {};
        if (!::GetClassNameW(window, name, 32) || ::lstrcmpW(name, L"VxlCustomControl") != 0) continue;
        const LRESULT answer =
            ::SendMessageW(window, kMsgAcceleratorQuery, reinterpret_cast<WPARAM>(message), kComponentKeys);
        // An answer other than 0 ends the walk, also when it is a refusal; after 0 the next parent
        // is tried.
        if (answer != 0) return answer == kAcceleratorTranslated;
    }
    return false;
}

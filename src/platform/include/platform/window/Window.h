#pragma once
// A window handle with typed one-line wrappers over the common window calls.
// It does not own the window: destroying it is the caller's decision.

#include <windows.h>
#include <string>
#include <type_traits>
#include <utility>

namespace platform {

namespace detail {
template <class V>
LPARAM MessageArg(V value)
{
    if constexpr (std::is_pointer_v<V>) {
        return reinterpret_cast<LPARAM>(value);
    } else if constexpr (std::is_null_pointer_v<V>) {
        return 0;
    } else {
        return static_cast<LPARAM>(value);
    }
}
} // namespace detail

// SendMessage with typed arguments (integers, flags, pointers, handles) and a
// typed answer (an integer, bool, pointer or handle, or nothing).
template <class R = LRESULT, class W = WPARAM, class L = LPARAM>
R SendAs(HWND hwnd, UINT message, W wParam = W(), L lParam = L())
{
    const LRESULT result =
        ::SendMessageW(hwnd, message, static_cast<WPARAM>(detail::MessageArg(wParam)), detail::MessageArg(lParam));
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_pointer_v<R>) {
        return reinterpret_cast<R>(result);
    } else if constexpr (std::is_same_v<R, bool>) {
        return result != 0;
    } else {
        return static_cast<R>(result);
    }
}

// Text that a control hands out in two steps: lengthMessage (key, 0) answers
// its length, textMessage (key, buffer) copies it. Empty when there is none.
std::wstring ReadKeyedText(HWND hwnd, UINT lengthMessage, UINT textMessage, WPARAM key);

class Window {
public:
    HWND m_hWnd = nullptr;

    Window(HWND hwnd = nullptr) noexcept : m_hWnd(hwnd) {}

    operator HWND() const noexcept { return m_hWnd; }
    void Attach(HWND hwnd) noexcept { m_hWnd = hwnd; }
    HWND Detach() noexcept
    {
        HWND hwnd = m_hWnd;
        m_hWnd = nullptr;
        return hwnd;
    }

    // Creates a window of a registered class; the handle is kept on success.
    HWND Create(const wchar_t* className, HWND parent, const RECT* rect = nullptr, const wchar_t* text = nullptr,
                DWORD style = 0, DWORD exStyle = 0, UINT id = 0, void* createParam = nullptr);
    // Lets go of the handle before destroying the window: an object that
    // deletes itself on its final message is gone when ::DestroyWindow
    // returns. A routed object still sees its handle in the window's last
    // messages (the routing sets it for each one).
    BOOL DestroyWindow()
    {
        HWND hwnd = std::exchange(m_hWnd, nullptr);
        if (::DestroyWindow(hwnd)) return TRUE;
        m_hWnd = hwnd;   // nothing was destroyed, so nothing was deleted
        return FALSE;
    }

    BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
    BOOL IsChild(HWND child) const { return ::IsChild(m_hWnd, child); }
    HWND GetParent() const { return ::GetParent(m_hWnd); }
    HWND SetParent(HWND parent) { return ::SetParent(m_hWnd, parent); }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    int SetDlgCtrlID(int id) { return static_cast<int>(SetWindowLongPtr(GWLP_ID, id)); }

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageW(m_hWnd, message, wParam, lParam);
    }

    LONG_PTR GetWindowLongPtr(int index) const { return ::GetWindowLongPtrW(m_hWnd, index); }
    LONG_PTR SetWindowLongPtr(int index, LONG_PTR value) { return ::SetWindowLongPtrW(m_hWnd, index, value); }
    DWORD GetStyle() const { return static_cast<DWORD>(GetWindowLongPtr(GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(GetWindowLongPtr(GWL_EXSTYLE)); }
    // Both return true when the style changed; a non-zero swpFlags also
    // refreshes the frame through SetWindowPos.
    bool ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0)
    {
        return ModifyLong(GWL_STYLE, remove, add, swpFlags);
    }
    bool ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0)
    {
        return ModifyLong(GWL_EXSTYLE, remove, add, swpFlags);
    }

    BOOL SetWindowText(const wchar_t* text) { return ::SetWindowTextW(m_hWnd, text); }
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    std::wstring GetWindowText() const;
    void SetFont(HFONT font, bool redraw = true) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }
    HFONT GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }
    void SetRedraw(bool redraw) { SendMessage(WM_SETREDRAW, redraw); }

    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(bool enable = true) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    HWND SetFocus() { return ::SetFocus(m_hWnd); }
    HWND SetCapture() { return ::SetCapture(m_hWnd); }
    bool HasCapture() const { return m_hWnd && ::GetCapture() == m_hWnd; }
    // The keyboard focus is on this window or one of its children.
    bool ContainsFocus() const
    {
        const HWND focus = ::GetFocus();
        return m_hWnd && focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
    }

    BOOL Invalidate(bool erase = true) { return ::InvalidateRect(m_hWnd, nullptr, erase); }
    BOOL InvalidateRect(const RECT* rect, bool erase = true) { return ::InvalidateRect(m_hWnd, rect, erase); }
    BOOL ValidateRect(const RECT* rect = nullptr) { return ::ValidateRect(m_hWnd, rect); }
    BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(const RECT* rect = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, rect, region, flags);
    }

    BOOL GetClientRect(RECT* rect) const { return ::GetClientRect(m_hWnd, rect); }
    BOOL GetWindowRect(RECT* rect) const { return ::GetWindowRect(m_hWnd, rect); }
    BOOL MoveWindow(int x, int y, int cx, int cy, bool repaint = true)
    {
        return ::MoveWindow(m_hWnd, x, y, cx, cy, repaint);
    }
    BOOL MoveWindow(const RECT& rect, bool repaint = true)
    {
        return MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
    }
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
    {
        return ::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
    }
    BOOL SetWindowPos(HWND insertAfter, const RECT* rect, UINT flags)
    {
        return SetWindowPos(insertAfter, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                            flags);
    }
    // Centres the window over another one when that is visible and not
    // minimised, else in the work area, and keeps it inside the work area.
    BOOL CenterWindow(HWND over = nullptr);
    BOOL ClientToScreen(POINT* point) const { return ::ClientToScreen(m_hWnd, point); }
    BOOL ScreenToClient(POINT* point) const { return ::ScreenToClient(m_hWnd, point); }
    int MapWindowPoints(HWND to, POINT* points, UINT count) const
    {
        return ::MapWindowPoints(m_hWnd, to, points, count);
    }

    UINT_PTR SetTimer(UINT_PTR id, UINT elapse) { return ::SetTimer(m_hWnd, id, elapse, nullptr); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

private:
    bool ModifyLong(int index, DWORD remove, DWORD add, UINT swpFlags);
};

} // namespace platform

/*
 * Keeps a disabled, zero-sized window whose messages go to one handler given at creation. Create
 * stores the handler and makes the window, ProcessWindowMessage offers the handler each message,
 * and Destroy, which the destructor also calls, drops both.
 */
#include "platform/window/MessageWindow.h"

#include <utility>

namespace platform {

WindowClassInfo MessageWindow::GetWndClassInfo()
{
    WindowClassInfo info{L"platform.MessageWindow"};
    info.style = 0;
    info.cursor = nullptr;
    info.background = 0;
    return info;
}

MessageWindow::~MessageWindow()
{
    Destroy();
}

bool MessageWindow::Create(Handler handler, HWND parent)
{
    if (m_hWnd || !handler) return false;
    // Stored before the window is created, because messages such as WM_NCCREATE arrive while
    // creation is still running.
    m_handler = std::move(handler);
    const DWORD style = parent ? WS_CHILD | WS_DISABLED : WS_DISABLED;
    const RECT none{0, 0, 0, 0};
    m_window = WindowImpl::Create(parent ? parent : HWND_MESSAGE, &none, L"", style, WS_EX_NOACTIVATE);
    if (!m_window) m_handler = nullptr;
    return m_window != nullptr;
}

void MessageWindow::Destroy()
{
    if (m_hWnd) DestroyWindow();
    m_window = nullptr;
    m_handler = nullptr;
}

bool MessageWindow::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId)
{
    if (message == WM_NCDESTROY) m_window = nullptr;   // a parent took the window with it
    return mapId == 0 && m_handler && m_handler(message, wParam, lParam, result);
}

} // namespace platform

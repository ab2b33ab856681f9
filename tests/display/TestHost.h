/*
 * Creates a visible popup window whose client area has the requested size, registering the window
 * class on the first call only. The caller destroys the window.
 */
#pragma once
// A plain top-level window in the foreground to hold the windows under test.
#include <windows.h>

constexpr wchar_t kHostClass[] = L"DisplayTestHost";

inline HWND CreateHost(int width, int height)
{
    static ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = kHostClass;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        return ::RegisterClassW(&wc);
    }();
    (void)atom;
    // The border is added around the client area: with one-pixel borders, 1000 x 500 becomes a
    // 1002 x 502 window.
    RECT frame{0, 0, width, height};
    ::AdjustWindowRect(&frame, WS_POPUP | WS_BORDER, FALSE);
    HWND host = ::CreateWindowExW(0, kHostClass, L"Worksheet", WS_POPUP | WS_BORDER | WS_VISIBLE, 20, 20,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    ::SetForegroundWindow(host);
    return host;
}


#pragma once
// A visible top-level window with the default procedure, for a benchmark to
// draw into or to place its worksheet canvas on.

#include <windows.h>

inline HWND BenchmarkHostWindow(int width, int height)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VexloBenchmarkHost";
    ::RegisterClassW(&wc);   // a second registration fails and changes nothing
    return ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                             wc.hInstance, nullptr);
}

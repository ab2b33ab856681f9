#pragma once
// What the splash and progress windows share: a small top-level tool window
// of a class of their own, owned by the screen's owner window, centred over
// it and shown.

#include <windows.h>

#include "platform/window/WindowImpl.h"

namespace screens {

using ScreenTraits = platform::WindowTraits<WS_CLIPSIBLINGS | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW>;

inline platform::WindowClassInfo ScreenClassInfo(const wchar_t* name)
{
    platform::WindowClassInfo info;
    info.name = name;
    info.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    info.background = COLOR_WINDOW + 1;
    return info;
}

// Creates the window with a client area about width x clientHeight (the
// small caption and one frame edge added) and shows it.
template <class W>
bool CreateScreen(W& window, int width, int clientHeight, HWND owner, const wchar_t* caption)
{
    RECT rect{0, 0, width, clientHeight + ::GetSystemMetrics(SM_CYSMCAPTION) + ::GetSystemMetrics(SM_CYFRAME)};
    if (!window.Create(owner, &rect, caption)) return false;
    window.CenterWindow(owner);
    window.ShowWindow(SW_SHOW);
    return true;
}

// Destroys the window, if it was made, and deletes the window object.
template <class W>
void DestroyScreen(W*& window)
{
    if (!window) return;
    if (window->m_hWnd) window->DestroyWindow();
    delete window;
    window = nullptr;
}

} // namespace screens

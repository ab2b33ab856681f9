#pragma once
// For tests of which window is in front: the order of the top-level
// windows, a thread that has served what was sent to it, and a click given
// wherever the screen point lies.

#include <windows.h>

#include "ModalDialogs.h"

namespace modal {

// Whether the first top-level window comes before the second, front to back.
inline bool InFrontOf(HWND front, HWND behind)
{
    for (HWND next = ::GetWindow(front, GW_HWNDNEXT); next; next = ::GetWindow(next, GW_HWNDNEXT))
        if (next == behind) return true;
    return false;
}

// Returns once the window's thread has served what other threads sent it
// before: messages sent later wait behind those.
inline void ServeWhatWaited(HWND window)
{
    for (int round = 0; round < 2; ++round)
        ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
}

// A left click in the middle of a control as the user gives it, without
// first making sure that the point is the control's (Click does).
inline void ClickWherever(HWND control)
{
    RECT rect{};
    ::GetWindowRect(control, &rect);
    const POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    INPUT inputs[3] = {MouseAt(middle), MouseAt(middle, MOUSEEVENTF_LEFTDOWN), MouseAt(middle, MOUSEEVENTF_LEFTUP)};
    ::SendInput(3, inputs, sizeof(INPUT));
}

} // namespace modal

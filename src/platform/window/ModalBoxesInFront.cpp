#include "platform/window/ModalBoxesInFront.h"

namespace platform {

ModalBoxesInFront::ModalBoxesInFront() noexcept
    : m_hook(::SetWindowsHookExW(WH_CBT, &OnActivation, nullptr, ::GetCurrentThreadId()))
{
}

HWND ModalBoxesInFront::BoxBlocking(HWND window) noexcept
{
    if (!window || ::IsWindowEnabled(window) || ::GetAncestor(window, GA_ROOT) != window) return nullptr;
    // The last active popup of a window may be a dialog that a box of its own
    // disables in turn (a box over a dialog over the frame): the box is the
    // first enabled one down that chain.
    HWND box = window;
    for (int depth = 0; depth < kMostNestedPopups && !::IsWindowEnabled(box); ++depth) {
        const HWND popup = ::GetLastActivePopup(box);
        if (!popup || popup == box) break;
        box = popup;
    }
    if (box == window || !::IsWindowVisible(box) || !::IsWindowEnabled(box)) return nullptr;
    // A window of another thread is left alone: moving it waits on that thread.
    if (::GetWindowThreadProcessId(box, nullptr) != ::GetCurrentThreadId()) return nullptr;
    return box;
}

LRESULT CALLBACK ModalBoxesInFront::OnActivation(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        if (const HWND box = BoxBlocking(reinterpret_cast<HWND>(wParam))) {
            const UINT activation = ::GetActiveWindow() == box ? SWP_NOACTIVATE : 0;
            ::SetWindowPos(box, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | activation);
            return TRUE;   // the blocked window is not activated
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace platform

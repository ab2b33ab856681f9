#include "platform/window/ModalBoxesInFront.h"

namespace platform {

ModalBoxesInFront::ModalBoxesInFront() noexcept
    : m_hook(::SetWindowsHookExW(WH_CBT, &OnActivation, nullptr, ::GetCurrentThreadId()))
{
}

HWND ModalBoxesInFront::BoxBlocking(HWND window) noexcept
{
    if (!window || ::IsWindowEnabled(window) || ::GetAncestor(window, GA_ROOT) != window) return nullptr;
    // The box is a shown, enabled window of this thread (a window of another
    // thread is left alone: moving it waits on that thread) that the blocked
    // window owns, directly or through dialogs that boxes of their own
    // disable in turn (a box over a dialog over the frame). Its last active
    // popup is not enough: a box that has not been active yet is none.
    struct Search {
        HWND blocked;
        HWND box;
    } search{window, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND candidate, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            if (candidate == s->blocked || !::IsWindowVisible(candidate) || !::IsWindowEnabled(candidate)) return TRUE;
            HWND owner = ::GetWindow(candidate, GW_OWNER);
            for (int depth = 0; owner && depth < kMostNestedPopups; ++depth) {
                if (owner == s->blocked) {
                    s->box = candidate;
                    return FALSE;
                }
                if (::IsWindowEnabled(owner)) break;
                owner = ::GetWindow(owner, GW_OWNER);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.box;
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

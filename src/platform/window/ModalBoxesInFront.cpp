#include "platform/window/ModalBoxesInFront.h"

#include <cwchar>

namespace platform {

ModalBoxesInFront::ModalBoxesInFront() noexcept
    : m_hook(::SetWindowsHookExW(WH_CBT, &OnActivation, nullptr, ::GetCurrentThreadId()))
{
}

namespace {

constexpr wchar_t kDialogClass[] = L"#32770";

bool IsShownAndEnabled(HWND window)
{
    return ::IsWindowVisible(window) && ::IsWindowEnabled(window);
}

bool IsDialog(HWND window)
{
    wchar_t name[16] = {};
    return ::GetClassNameW(window, name, 16) > 0 && ::wcscmp(name, kDialogClass) == 0;
}

} // namespace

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
    if (box == window || !IsShownAndEnabled(box)) box = DialogNotYetActive(window);
    // A window of another thread is left alone: moving it waits on that thread.
    if (!box || ::GetWindowThreadProcessId(box, nullptr) != ::GetCurrentThreadId()) return nullptr;
    return box;
}

HWND ModalBoxesInFront::DialogNotYetActive(HWND window) noexcept
{
    // A box that has not been active yet is no window's last active popup:
    // it is a shown, enabled dialog of this thread that the blocked window
    // owns, directly or through the disabled windows between.
    struct Search {
        HWND blocked;
        HWND box;
    } search{window, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND candidate, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            if (candidate == s->blocked || !IsShownAndEnabled(candidate) || !IsDialog(candidate)) return TRUE;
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

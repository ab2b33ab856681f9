#pragma once
// While it lives, a window of the thread that made it, disabled while a
// modal box of the thread shows over it, does not take the activation from
// the box. Wine on a display without a window manager raises a window it
// activates over every other, its own boxes among them: the box then lies
// behind its disabled owner where it can be neither seen nor reached. Such an
// activation is handed on, for one, when a window of another thread that the
// owner owns (a progress screen) closes, and it may arrive after the box has
// shown.

#include <windows.h>

#include "platform/Handles.h"

namespace platform {

class ModalBoxesInFront {
public:
    ModalBoxesInFront() noexcept;
    ModalBoxesInFront(const ModalBoxesInFront&) = delete;
    ModalBoxesInFront& operator=(const ModalBoxesInFront&) = delete;

    // The box of this thread that keeps the disabled top-level window
    // waiting: its last active popup, or that popup's when it is disabled in
    // turn (a box over a dialog over it), shown and enabled; else a dialog
    // not yet active that it owns through disabled windows; null for any
    // other window.
    static HWND BoxBlocking(HWND window) noexcept;

private:
    static HWND DialogNotYetActive(HWND window) noexcept;
    // Deeper than any chain of boxes over dialogs the program opens.
    static constexpr int kMostNestedPopups = 8;

    // An activation handed to a blocked window goes to its box instead.
    static LRESULT CALLBACK OnActivation(int code, WPARAM wParam, LPARAM lParam);

    HookHandle m_hook;
};

} // namespace platform

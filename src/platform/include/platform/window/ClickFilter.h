#pragma once
// Keeps from a window the left-button input it must not act on: a press
// made before the program was ready for input after the window was hooked
// (a click the user gave while the program was busy making the window, such
// as the second click of the double click that opened it, reaches the window
// under the pointer once the program reads its queue again) and a release
// that ends no press the window took (its press went to a window that is
// gone, or was kept from this one). A control that acts on a release, as a
// list view does with NM_CLICK, then acts only on a click made on it.
// Hooked through the subclass chain onto a control another party created;
// it lets go with the window.

#include <windows.h>

#include "platform/window/WindowImpl.h"

namespace platform {

class ClickFilter final : public WindowImplBase<> {
public:
    // Presses made once the thread takes its messages again reach the
    // window.
    bool Attach(HWND window);

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    bool MadeBeforeReady(HWND hwnd, LPARAM lParam) const;

    DWORD m_readyAt = 0;      // tick count
    bool m_ready = false;     // the thread took its messages again since Attach
    bool m_pressed = false;   // a press the window took is not released yet
};

} // namespace platform

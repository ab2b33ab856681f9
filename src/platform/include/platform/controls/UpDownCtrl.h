/*
 * Forwards each call on an up-down control as a window message to the HWND held by the base class,
 * keeping no state of its own, so position and range live in the control.
 */
#pragma once
// Typed wrapper over the common controls' up-down control.

#include <windows.h>
#include <commctrl.h>

#include "platform/window/Window.h"

namespace platform {

template <class TBase>
class UpDownCtrlT : public TBase {
public:
    UpDownCtrlT(HWND hwnd = nullptr) : TBase(hwnd) {}
    static const wchar_t* GetWndClassName() { return UPDOWN_CLASSW; }

    HWND GetBuddy() const { return SendAs<HWND>(this->m_hWnd, UDM_GETBUDDY); }
    // Returns the buddy set before.
    HWND SetBuddy(HWND buddy) { return SendAs<HWND>(this->m_hWnd, UDM_SETBUDDY, buddy); }
    // The control writes through both pointers while the message is sent.
    void GetRange32(int& lower, int& upper) const { SendAs<void>(this->m_hWnd, UDM_GETRANGE32, &lower, &upper); }
    void SetRange32(int lower, int upper) { SendAs<void>(this->m_hWnd, UDM_SETRANGE32, lower, upper); }
    // A non-null error receives nonzero when the position could not be read, which tells a failure
    // from a real 0.
    int GetPos32(BOOL* error = nullptr) const { return SendAs<int>(this->m_hWnd, UDM_GETPOS32, 0, error); }
    // Returns the position held before.
    int SetPos32(int position) { return SendAs<int>(this->m_hWnd, UDM_SETPOS32, 0, position); }
};

using UpDownCtrl = UpDownCtrlT<Window>;

} // namespace platform

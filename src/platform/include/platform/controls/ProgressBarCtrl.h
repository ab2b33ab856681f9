#pragma once
// Typed wrapper over the common controls' progress bar.

#include <windows.h>
#include <commctrl.h>

#include "platform/window/Window.h"

namespace platform {

template <class TBase>
class ProgressBarCtrlT : public TBase {
public:
    ProgressBarCtrlT(HWND hwnd = nullptr) : TBase(hwnd) {}
    static const wchar_t* GetWndClassName() { return PROGRESS_CLASSW; }

    // Each returns what was set before.
    DWORD SetRange(int lower, int upper)
    {
        return SendAs<DWORD>(this->m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(lower, upper));
    }
    int SetPos(int position) { return SendAs<int>(this->m_hWnd, PBM_SETPOS, position); }
    int GetPos() const { return SendAs<int>(this->m_hWnd, PBM_GETPOS); }
};

using ProgressBarCtrl = ProgressBarCtrlT<Window>;

} // namespace platform

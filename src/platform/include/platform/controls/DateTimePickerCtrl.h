#pragma once
// Typed wrapper over the common controls' date and time picker.

#include <windows.h>
#include <commctrl.h>

#include "platform/window/Window.h"

namespace platform {

template <class TBase>
class DateTimePickerCtrlT : public TBase {
public:
    DateTimePickerCtrlT(HWND hwnd = nullptr) : TBase(hwnd) {}
    static const wchar_t* GetWndClassName() { return DATETIMEPICK_CLASSW; }

    // GDT_VALID, or GDT_NONE when the control shows no date.
    DWORD GetSystemTime(SYSTEMTIME* time) const { return SendAs<DWORD>(this->m_hWnd, DTM_GETSYSTEMTIME, 0, time); }
    bool SetSystemTime(DWORD flag, const SYSTEMTIME* time)
    {
        return SendAs<bool>(this->m_hWnd, DTM_SETSYSTEMTIME, flag, time);
    }
    bool SetFormat(const wchar_t* format) { return SendAs<bool>(this->m_hWnd, DTM_SETFORMATW, 0, format); }
};

using DateTimePickerCtrl = DateTimePickerCtrlT<Window>;

} // namespace platform

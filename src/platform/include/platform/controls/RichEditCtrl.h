#pragma once
// Typed wrapper over the rich edit control (version 2 and later, which the
// caller loads: riched20.dll).

#include <windows.h>
#include <richedit.h>

#include "platform/window/Window.h"

namespace platform {

template <class TBase>
class RichEditCtrlT : public TBase {
public:
    RichEditCtrlT(HWND hwnd = nullptr) : TBase(hwnd) {}
    static const wchar_t* GetWndClassName() { return L"RichEdit20W"; }

    DWORD GetEventMask() const { return SendAs<DWORD>(this->m_hWnd, EM_GETEVENTMASK); }
    DWORD SetEventMask(DWORD mask) { return SendAs<DWORD>(this->m_hWnd, EM_SETEVENTMASK, 0, mask); }
    void GetSel(CHARRANGE& range) const { SendAs<void>(this->m_hWnd, EM_EXGETSEL, 0, &range); }
    void SetSel(const CHARRANGE& range) { SendAs<void>(this->m_hWnd, EM_EXSETSEL, 0, &range); }
    void ReplaceSel(const wchar_t* text, bool canUndo = false)
    {
        SendAs<void>(this->m_hWnd, EM_REPLACESEL, canUndo, text);
    }
    bool SetCharFormat(const CHARFORMAT2W& format, UINT flags)
    {
        return SendAs<bool>(this->m_hWnd, EM_SETCHARFORMAT, flags, &format);
    }
    void LimitText(int maxChars) { SendAs<void>(this->m_hWnd, EM_EXLIMITTEXT, 0, maxChars); }
    void SetReadOnly(bool readOnly) { SendAs<void>(this->m_hWnd, EM_SETREADONLY, readOnly); }
    void Clear() { SendAs<void>(this->m_hWnd, WM_CLEAR); }
};

using RichEditCtrl = RichEditCtrlT<Window>;

} // namespace platform

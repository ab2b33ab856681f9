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
    bool SetCharFormat(const CHARFORMATW& format, UINT flags)
    {
        return SendAs<bool>(this->m_hWnd, EM_SETCHARFORMAT, flags, &format);
    }
    // which: SCF_DEFAULT or SCF_SELECTION; the mask of what the answer holds.
    DWORD GetCharFormat(CHARFORMAT2W& format, UINT which) const
    {
        return SendAs<DWORD>(this->m_hWnd, EM_GETCHARFORMAT, which, &format);
    }
    // The characters of range->chrg into range->lpstrText; their number.
    int GetTextRange(TEXTRANGEW* range) const { return SendAs<int>(this->m_hWnd, EM_GETTEXTRANGE, 0, range); }
    // The client position of a character's top left.
    POINTL PosFromChar(int character) const
    {
        POINTL at{};
        SendAs<void>(this->m_hWnd, EM_POSFROMCHAR, &at, character);
        return at;
    }
    // The character nearest a client position.
    int CharFromPos(POINTL at) const { return SendAs<int>(this->m_hWnd, EM_CHARFROMPOS, 0, &at); }
    // Whether the clipboard holds the format (0: any the control reads).
    bool CanPaste(UINT format = 0) const { return SendAs<bool>(this->m_hWnd, EM_CANPASTE, format); }
    // To the paragraphs of the selection.
    bool SetParaFormat(const PARAFORMAT& format) { return SendAs<bool>(this->m_hWnd, EM_SETPARAFORMAT, 0, &format); }
    // Left to the plain edit's handling; the stops in dialog units.
    bool SetTabStops(int count, const int* tabStops)
    {
        return SendAs<bool>(this->m_hWnd, EM_SETTABSTOPS, count, tabStops);
    }
    void LimitText(int maxChars) { SendAs<void>(this->m_hWnd, EM_EXLIMITTEXT, 0, maxChars); }
    void SetReadOnly(bool readOnly) { SendAs<void>(this->m_hWnd, EM_SETREADONLY, readOnly); }
    void Clear() { SendAs<void>(this->m_hWnd, WM_CLEAR); }
};

using RichEditCtrl = RichEditCtrlT<Window>;

} // namespace platform

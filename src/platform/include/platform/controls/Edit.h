/*
 * Turns calls on an edit control into EM_ messages, and the clipboard calls into WM_ ones, sent to
 * the handle held by the base; text, selection and undo state stay in the control.
 */
#pragma once
// Typed wrapper over the system edit control.

#include <windows.h>
#include <commctrl.h>

#include "platform/window/Window.h"

namespace platform {

template <class TBase>
class EditT : public TBase {
public:
    EditT(HWND hwnd = nullptr) : TBase(hwnd) {}
    static const wchar_t* GetWndClassName() { return L"EDIT"; }

    UINT GetLimitText() const { return SendAs<UINT>(this->m_hWnd, EM_GETLIMITTEXT); }
    // Limits what the user can enter, not text set by the program through WM_SETTEXT.
    void SetLimitText(UINT maxChars) { SendAs<void>(this->m_hWnd, EM_LIMITTEXT, maxChars); }
    // The positions come back through two DWORDs because the message's return value has only 16
    // bits for each. The end is one past the last selected character, so equal values mean no
    // selection.
    void GetSel(int& start, int& end) const
    {
        DWORD first = 0, last = 0;
        SendAs<void>(this->m_hWnd, EM_GETSEL, &first, &last);
        start = static_cast<int>(first);
        end = static_cast<int>(last);
    }
    // Start 0 with end -1 selects all the text, and start -1 removes the selection. EM_SETSEL does
    // not scroll, hence the separate step that brings the caret into view.
    void SetSel(int start, int end, bool noScroll = false)
    {
        SendAs<void>(this->m_hWnd, EM_SETSEL, start, end);
        if (!noScroll) ScrollCaret();
    }
    // With nothing selected the text goes in at the caret.
    void ReplaceSel(const wchar_t* text, bool canUndo = false)
    {
        SendAs<void>(this->m_hWnd, EM_REPLACESEL, canUndo, text);
    }
    void ScrollCaret() { SendAs<void>(this->m_hWnd, EM_SCROLLCARET); }
    bool SetReadOnly(bool readOnly) { return SendAs<bool>(this->m_hWnd, EM_SETREADONLY, readOnly); }
    bool SetTabStops(int count, const int* tabStops)
    {
        return SendAs<bool>(this->m_hWnd, EM_SETTABSTOPS, count, tabStops);
    }
    int GetLineCount() const { return SendAs<int>(this->m_hWnd, EM_GETLINECOUNT); }
    bool GetModify() const { return SendAs<bool>(this->m_hWnd, EM_GETMODIFY); }
    void SetModify(bool modified) { SendAs<void>(this->m_hWnd, EM_SETMODIFY, modified); }
    bool ShowBalloonTip(const EDITBALLOONTIP* tip) { return SendAs<bool>(this->m_hWnd, EM_SHOWBALLOONTIP, 0, tip); }
    bool HideBalloonTip() { return SendAs<bool>(this->m_hWnd, EM_HIDEBALLOONTIP); }
    void Clear() { SendAs<void>(this->m_hWnd, WM_CLEAR); }
    void Copy() { SendAs<void>(this->m_hWnd, WM_COPY); }
    void Cut() { SendAs<void>(this->m_hWnd, WM_CUT); }
    void Paste() { SendAs<void>(this->m_hWnd, WM_PASTE); }
    bool Undo() { return SendAs<bool>(this->m_hWnd, EM_UNDO); }
};

using Edit = EditT<Window>;

} // namespace platform

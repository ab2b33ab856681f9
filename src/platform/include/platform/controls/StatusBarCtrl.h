/*
 * Sends status bar messages through the handle the base class holds. SetParts divides the bar, and
 * text, icons and tips then go to a part by its zero-based number.
 */
#pragma once
// Typed wrapper over the common controls' status bar.

#include <windows.h>
#include <commctrl.h>

#include <cwchar>
#include <string>

#include "platform/window/Window.h"

namespace platform {

template <class TBase>
class StatusBarCtrlT : public TBase {
public:
    StatusBarCtrlT(HWND hwnd = nullptr) : TBase(hwnd) {}
    static const wchar_t* GetWndClassName() { return STATUSCLASSNAMEW; }

    // Edges are client coordinates; -1 as the last one runs that part to the bar's right border.
    bool SetParts(int count, const int* rightEdges) { return SendAs<bool>(this->m_hWnd, SB_SETPARTS, count, rightEdges); }
    int GetParts(int count, int* rightEdges) const { return SendAs<int>(this->m_hWnd, SB_GETPARTS, count, rightEdges); }
    bool SetText(int part, const wchar_t* text, UINT type = 0)
    {
        // The part and its drawing type share one word: part 2 with SBT_NOBORDERS (0x0100) is sent
        // as 0x0102.
        return SendAs<bool>(this->m_hWnd, SB_SETTEXTW, static_cast<UINT>(part) | type, text);
    }
    // The text of a part that is not drawn by its owner.
    std::wstring GetText(int part) const
    {
        // The answer holds the length in its low word and the drawing type in its high word, hence
        // LOWORD. The extra character takes the terminator, which the resize below drops: "Ready"
        // has length 5 and needs 6.
        std::wstring text(LOWORD(SendAs<DWORD>(this->m_hWnd, SB_GETTEXTLENGTHW, part, 0)) + 1, L'\0');
        SendAs<DWORD>(this->m_hWnd, SB_GETTEXTW, part, text.data());
        text.resize(wcslen(text.c_str()));
        return text;
    }
    void SetTipText(int part, const wchar_t* text) { SendAs<void>(this->m_hWnd, SB_SETTIPTEXTW, part, text); }
    bool SetIcon(int part, HICON icon) { return SendAs<bool>(this->m_hWnd, SB_SETICON, part, icon); }
    bool GetRect(int part, RECT* rect) const { return SendAs<bool>(this->m_hWnd, SB_GETRECT, part, rect); }
    void SetSimple(bool simple) { SendAs<void>(this->m_hWnd, SB_SIMPLE, simple); }
};

using StatusBarCtrl = StatusBarCtrlT<Window>;

} // namespace platform

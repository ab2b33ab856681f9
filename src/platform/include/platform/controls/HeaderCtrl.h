/*
 * Turns calls on a header control into HDM_ messages sent to the handle held by the base, with the
 * caller's structures passed through for the control to read or fill.
 */
#pragma once
// Typed wrapper over the common controls' header control.

#include <windows.h>
#include <commctrl.h>

#include "platform/window/Window.h"

namespace platform {

template <class TBase>
class HeaderCtrlT : public TBase {
public:
    HeaderCtrlT(HWND hwnd = nullptr) : TBase(hwnd) {}
    static const wchar_t* GetWndClassName() { return WC_HEADERW; }

    int GetItemCount() const { return SendAs<int>(this->m_hWnd, HDM_GETITEMCOUNT); }
    // The caller sets the mask to the fields wanted and, for text, supplies pszText and
    // cchTextMax.
    bool GetItem(int index, HDITEMW* item) const { return SendAs<bool>(this->m_hWnd, HDM_GETITEMW, index, item); }
    bool SetItem(int index, const HDITEMW* item) { return SendAs<bool>(this->m_hWnd, HDM_SETITEMW, index, item); }
    bool GetItemRect(int index, RECT* rect) const { return SendAs<bool>(this->m_hWnd, HDM_GETITEMRECT, index, rect); }
    // Fills in the WINDOWPOS that layout points to, without moving the header.
    bool Layout(HDLAYOUT* layout) { return SendAs<bool>(this->m_hWnd, HDM_LAYOUT, 0, layout); }
};

using HeaderCtrl = HeaderCtrlT<Window>;

} // namespace platform

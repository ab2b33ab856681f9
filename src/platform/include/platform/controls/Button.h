/*
 * Turns calls on a button into BM_ messages sent to the handle held by the base, so check,
 * highlight and image state stay in the control itself.
 */
#pragma once
// Typed wrapper over the system button control.

#include <windows.h>

#include "platform/window/Window.h"

namespace platform {

template <class TBase>
class ButtonT : public TBase {
public:
    ButtonT(HWND hwnd = nullptr) : TBase(hwnd) {}
    static const wchar_t* GetWndClassName() { return L"BUTTON"; }

    int GetCheck() const { return SendAs<int>(this->m_hWnd, BM_GETCHECK); }
    void SetCheck(int check) { SendAs<void>(this->m_hWnd, BM_SETCHECK, check); }
    UINT GetState() const { return SendAs<UINT>(this->m_hWnd, BM_GETSTATE); }
    void SetState(bool highlight) { SendAs<void>(this->m_hWnd, BM_SETSTATE, highlight); }
    // Button type and flags sit in the low 16 bits, so the mask drops the general window styles:
    // 0x50010003 gives 0x0003.
    UINT GetButtonStyle() const { return static_cast<UINT>(::GetWindowLongPtrW(this->m_hWnd, GWL_STYLE)) & 0xFFFF; }
    void SetButtonStyle(UINT style, bool redraw = true) { SendAs<void>(this->m_hWnd, BM_SETSTYLE, style, redraw); }
    // Hands back the icon shown before; the button does not destroy it.
    HICON SetIcon(HICON icon) { return SendAs<HICON>(this->m_hWnd, BM_SETIMAGE, IMAGE_ICON, icon); }
    HBITMAP SetBitmap(HBITMAP bitmap) { return SendAs<HBITMAP>(this->m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, bitmap); }
    void Click() { SendAs<void>(this->m_hWnd, BM_CLICK); }
};

using Button = ButtonT<Window>;

} // namespace platform

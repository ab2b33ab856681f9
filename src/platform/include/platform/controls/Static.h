#pragma once
// Typed wrapper over the system static control.

#include <windows.h>

#include "platform/window/Window.h"

namespace platform {

template <class TBase>
class StaticT : public TBase {
public:
    StaticT(HWND hwnd = nullptr) : TBase(hwnd) {}
    static const wchar_t* GetWndClassName() { return L"STATIC"; }

    HICON SetIcon(HICON icon) { return SendAs<HICON>(this->m_hWnd, STM_SETICON, icon); }
    HBITMAP GetBitmap() const { return SendAs<HBITMAP>(this->m_hWnd, STM_GETIMAGE, IMAGE_BITMAP); }
    // Returns the bitmap shown before, which the caller owns again.
    HBITMAP SetBitmap(HBITMAP bitmap) { return SendAs<HBITMAP>(this->m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, bitmap); }
};

using Static = StaticT<Window>;

} // namespace platform

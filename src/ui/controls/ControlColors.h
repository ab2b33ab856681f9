#pragma once
// Colours of controls that keep the system's defaults: a reflected
// WM_CTLCOLOR message is answered as the parent window's default procedure
// answers the original one.

#include <windows.h>

#include "platform/window/Reflection.h"

inline LRESULT ParentDefaultColors(HWND parent, UINT reflectedMessage, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(parent, reflectedMessage - platform::kReflectedBase, wParam, lParam);
}

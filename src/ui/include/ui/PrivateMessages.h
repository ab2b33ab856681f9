#pragma once
// The framework's private window messages.

#include <windows.h>

// Asks a window whether its action handler translates a keyboard message
// (the MSG pointer in wParam): 2 when it did, 1 when not.
constexpr UINT kMsgAcceleratorQuery = 0x8004;
constexpr LRESULT kAcceleratorTranslated = 2;
constexpr LRESULT kAcceleratorNotTranslated = 1;

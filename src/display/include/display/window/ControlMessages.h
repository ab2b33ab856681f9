#pragma once
// Private messages between components, the worksheet and its canvas; wParam
// 0 and lParam the component where one is named.
#include <windows.h>

constexpr UINT kMsgDeleteControl = 0x800A;
constexpr UINT kMsgPasteControl = 0x800B;
constexpr UINT kMsgLayoutChanged = 0x800C;
constexpr UINT kMsgControlAdded = 0x8012;
constexpr UINT kMsgUndoDeleteControl = 0x8016;

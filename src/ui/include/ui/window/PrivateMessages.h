#pragma once
// The framework's private window messages (their values are in the
// program's one table) and the answers and properties that go with them.

#include <windows.h>

#include "interfaces/window/AppMessages.h"

// kMsgAcceleratorQuery's answers.
constexpr LRESULT kAcceleratorTranslated = 2;
constexpr LRESULT kAcceleratorNotTranslated = 1;

// A tool tip names the framework window that answers its text requests in a
// window property of ours, never in its user data, which belongs to whoever
// made the tool tip and may hold anything.
constexpr const wchar_t* kToolTipOwnerProperty = L"Vexlo.ToolTipOwner";
inline void SetToolTipOwner(HWND tip, HWND owner) { ::SetPropW(tip, kToolTipOwnerProperty, owner); }
inline HWND GetToolTipOwner(HWND tip) { return static_cast<HWND>(::GetPropW(tip, kToolTipOwnerProperty)); }


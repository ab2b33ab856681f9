#pragma once
// The framework's private window messages.

#include <windows.h>

// Asks a window whether its action handler translates a keyboard message
// (the MSG pointer in wParam): 2 when it did, 1 when not.
constexpr UINT kMsgAcceleratorQuery = 0x8004;
constexpr LRESULT kAcceleratorTranslated = 2;
constexpr LRESULT kAcceleratorNotTranslated = 1;

// Forwarded TTN_GETDISPINFOW of a tool tip (the same wParam and lParam),
// sent to the window the tool tip names as its owner (below).
constexpr UINT kMsgToolTipText = 0x8005;

// A tool tip names the framework window that answers its text requests in a
// window property of ours, never in its user data, which belongs to whoever
// made the tool tip and may hold anything.
constexpr const wchar_t* kToolTipOwnerProperty = L"Vexlo.ToolTipOwner";
inline void SetToolTipOwner(HWND tip, HWND owner) { ::SetPropW(tip, kToolTipOwnerProperty, owner); }
inline HWND GetToolTipOwner(HWND tip) { return static_cast<HWND>(::GetPropW(tip, kToolTipOwnerProperty)); }

// A container or view lays its children out again.
constexpr UINT kMsgRelayout = 0x8008;

// A list view's first fill after its window was made.
constexpr UINT kMsgFirstFill = 0x8009;

// A tab panel rebuilds its tabs. A value of its own: a message that means
// two things depending on the receiving class goes wrong as soon as a window
// forwards it or a class grows both.
constexpr UINT kMsgRebuildTabs = 0x8018;

// A list view that gained or lost the focus offers its default button to
// the dialog.
constexpr UINT kMsgOfferDefaultButton = 0x8015;

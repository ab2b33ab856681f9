#pragma once
// The framework's private window messages.

#include <windows.h>

// Asks a window whether its action handler translates a keyboard message
// (the MSG pointer in wParam): 2 when it did, 1 when not.
constexpr UINT kMsgAcceleratorQuery = 0x8004;
constexpr LRESULT kAcceleratorTranslated = 2;
constexpr LRESULT kAcceleratorNotTranslated = 1;

// Forwarded TTN_GETDISPINFOW of a tool tip (the same wParam and lParam),
// sent to the window whose handle the tool tip keeps as its user data.
constexpr UINT kMsgToolTipText = 0x8005;

// A container or view lays its children out again.
constexpr UINT kMsgRelayout = 0x8008;

// A list view's first fill after its window was made; in a tab panel, the
// rebuild of its tabs.
constexpr UINT kMsgFirstFill = 0x8009;
constexpr UINT kMsgRebuildTabs = 0x8009;

// A list view that gained or lost the focus offers its default button to
// the dialog.
constexpr UINT kMsgOfferDefaultButton = 0x8015;

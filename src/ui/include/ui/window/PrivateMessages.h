#pragma once
// The framework's private window messages (their values are in the
// program's one table) and the answers and properties that go with them.

#include <windows.h>

#include "interfaces/window/AppMessages.h"
#include "platform/controls/ToolTipCtrl.h"

// kMsgAcceleratorQuery's answers.
constexpr LRESULT kAcceleratorTranslated = 2;
constexpr LRESULT kAcceleratorNotTranslated = 1;

// The tool tip's owner, kept by the platform layer.
using platform::GetToolTipOwner;
using platform::SetToolTipOwner;

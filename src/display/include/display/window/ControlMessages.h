#pragma once
// Private messages between components, the worksheet and its canvas
// (kMsgDeleteControl, kMsgPasteControl, kMsgLayoutChanged, kMsgControlAdded,
// kMsgUndoDeleteControl); wParam 0 and lParam the component where one is
// named.
#include "interfaces/window/AppMessages.h"

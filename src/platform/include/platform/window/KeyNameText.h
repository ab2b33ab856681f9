#pragma once
// The keyboard layout's name of a key, as GetKeyNameTextW gives it for a
// key-message lParam (scan code in bits 16-23, extended key bit 24, "do not
// care" bit 25), with the names of the Windows layouts ("Ctrl", "Shift",
// "Alt", "Page Up", "Num Enter", ...). Some layouts answer with the X key
// symbol names instead ("Control_R", "Prior", "KP_Enter"): those are given
// their Windows names here. Empty when the layout has no name for the key.

#include <windows.h>
#include <string>

namespace platform {

std::wstring KeyNameText(LONG lParam);

// The Windows name for an X key symbol name; the name itself when it is no
// such name.
std::wstring WindowsKeyName(const std::wstring& name);

} // namespace platform

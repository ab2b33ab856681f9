#pragma once
// What the screen shows of a rectangle, copied into 32-bit pixels (0x00RRGGBB,
// top row first), for checks of what windows really drew.

#include <windows.h>

#include <vector>

namespace platform {

// Empty when the rectangle is empty or the copy failed.
std::vector<DWORD> CopyScreenPixels(const RECT& screen);

} // namespace platform

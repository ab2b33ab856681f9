#pragma once
// An owned menu: destroyed with its owner unless it was detached (handed to
// a window or a menu bar that destroys it).

#include <windows.h>

#include "platform/OwnedHandle.h"

namespace platform {

struct MenuTraits {
    static bool Free(HMENU menu) noexcept { return ::DestroyMenu(menu) != FALSE; }
};

using OwnedMenu = OwnedHandle<HMENU, MenuTraits>;

} // namespace platform

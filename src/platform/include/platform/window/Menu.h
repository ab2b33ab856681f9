#pragma once
// An owned menu (DestroyMenu, which also destroys its submenus), unless it
// was detached, for instance into a menu that now owns it.

#include <windows.h>

#include "platform/OwnedHandle.h"

namespace platform {

struct MenuTraits {
    static bool Free(HMENU menu) noexcept { return ::DestroyMenu(menu) != FALSE; }
};

class Menu : public OwnedHandle<HMENU, MenuTraits> {
public:
    using OwnedHandle::OwnedHandle;

    HMENU CreatePopupMenu() { return Adopt(::CreatePopupMenu()); }
    HMENU CreateMenu() { return Adopt(::CreateMenu()); }
};

} // namespace platform

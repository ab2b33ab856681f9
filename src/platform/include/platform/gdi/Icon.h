#pragma once
// An owned icon (DestroyIcon), for icons made or loaded as copies; shared
// icons (LoadIcon, LR_SHARED) are not owned and never go in one.

#include <windows.h>

#include "platform/OwnedHandle.h"

namespace platform {

struct IconTraits {
    static bool Free(HICON icon) noexcept { return ::DestroyIcon(icon) != FALSE; }
};

class Icon : public OwnedHandle<HICON, IconTraits> {
public:
    using OwnedHandle::OwnedHandle;

    // An icon resource at the size (0 x 0: the resource's own size).
    HICON LoadIcon(HINSTANCE instance, const wchar_t* name, int cx = 0, int cy = 0)
    {
        return Adopt(static_cast<HICON>(::LoadImageW(instance, name, IMAGE_ICON, cx, cy, 0)));
    }
};

} // namespace platform

#pragma once
// Owner of one GDI object (pen, brush, font, bitmap, region): deleted with the
// owner, unless it was detached or is a stock object, which is never deleted.

#include <windows.h>

#include "platform/OwnedHandle.h"

namespace platform {

bool IsStockObject(HGDIOBJ object) noexcept;

struct GdiObjectTraits {
    static bool Free(HGDIOBJ object) noexcept { return !IsStockObject(object) && ::DeleteObject(object); }
};

template <class H>
class GdiObject : public OwnedHandle<H, GdiObjectTraits> {
public:
    using OwnedHandle<H, GdiObjectTraits>::OwnedHandle;

    bool DeleteObject() noexcept { return this->Reset(); }
    int GetObject(int size, void* out) const noexcept { return ::GetObjectW(this->Handle(), size, out); }
};

} // namespace platform

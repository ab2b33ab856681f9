/*
 * Tells whether a handle is a stock object by comparing it with each one in turn.
 */
#include "platform/gdi/GdiObject.h"

namespace platform {

bool IsStockObject(HGDIOBJ object) noexcept
{
    if (!object) return false;
    for (int index = WHITE_BRUSH; index <= DC_PEN; ++index) {
        if (::GetStockObject(index) == object) return true;
    }
    return false;
}

} // namespace platform

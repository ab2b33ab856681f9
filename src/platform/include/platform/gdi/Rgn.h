/*
 * Owns one GDI region, made by a Create member and then combined, moved or tested in place;
 * CombineRgn needs a region to be held already, even when its shape is to be overwritten.
 */
#pragma once
// An owned region.

#include "platform/gdi/GdiObject.h"

namespace platform {

class Rgn : public GdiObject<HRGN> {
public:
    using GdiObject::GdiObject;

    // The right and bottom edges lie outside the region: for 0, 0, 10, 10 the point 9, 9 is in it
    // and 10, 10 is not.
    HRGN CreateRectRgn(int left, int top, int right, int bottom)
    {
        return Adopt(::CreateRectRgn(left, top, right, bottom));
    }
    HRGN CreateRectRgnIndirect(const RECT& rect) { return Adopt(::CreateRectRgnIndirect(&rect)); }
    HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
    {
        return Adopt(::CreateEllipticRgn(left, top, right, bottom));
    }
    HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int cx, int cy)
    {
        return Adopt(::CreateRoundRectRgn(left, top, right, bottom, cx, cy));
    }
    // This region becomes the combination of a and b (RGN_AND, RGN_OR ...).
    int CombineRgn(HRGN a, HRGN b, int mode) { return ::CombineRgn(Handle(), a, b, mode); }
    // The result is a region type, with ERROR (0) for failure, so an empty region still answers
    // non-zero.
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(Handle(), dx, dy); }
    bool PtInRegion(int x, int y) const { return ::PtInRegion(Handle(), x, y) != FALSE; }
    int GetRgnBox(RECT* rect) const { return ::GetRgnBox(Handle(), rect); }
};

} // namespace platform

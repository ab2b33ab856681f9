#pragma once
// An owned brush.

#include "platform/gdi/GdiObject.h"

namespace platform {

class Brush : public GdiObject<HBRUSH> {
public:
    using GdiObject::GdiObject;

    // A brush made at once (null when it cannot be made).
    static Brush Solid(COLORREF color) { return Brush(::CreateSolidBrush(color)); }

    HBRUSH CreateSolidBrush(COLORREF color) { return Adopt(::CreateSolidBrush(color)); }
    HBRUSH CreateHatchBrush(int hatch, COLORREF color) { return Adopt(::CreateHatchBrush(hatch, color)); }
    HBRUSH CreatePatternBrush(HBITMAP bitmap) { return Adopt(::CreatePatternBrush(bitmap)); }
    bool GetLogBrush(LOGBRUSH* brush) const { return GetObject(sizeof(*brush), brush) == sizeof(*brush); }
};

} // namespace platform

#pragma once
// An owned pen.

#include "platform/gdi/GdiObject.h"

namespace platform {

class Pen : public GdiObject<HPEN> {
public:
    using GdiObject::GdiObject;

    // A pen made at once (null when it cannot be made).
    static Pen Make(int style, int width, COLORREF color) { return Pen(::CreatePen(style, width, color)); }
    // A geometric or cosmetic pen of a brush's kind (ExtCreatePen).
    static Pen MakeExtended(DWORD style, DWORD width, const LOGBRUSH& brush, DWORD styleCount = 0,
                            const DWORD* styles = nullptr)
    {
        return Pen(::ExtCreatePen(style, width, &brush, styleCount, styles));
    }

    HPEN CreatePen(int style, int width, COLORREF color) { return Adopt(::CreatePen(style, width, color)); }
    HPEN CreatePenIndirect(const LOGPEN& pen) { return Adopt(::CreatePenIndirect(&pen)); }
    bool GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(*pen), pen) == sizeof(*pen); }
};

} // namespace platform

#pragma once
// An owned pen.

#include "platform/gdi/GdiObject.h"

namespace platform {

class Pen : public GdiObject<HPEN> {
public:
    using GdiObject::GdiObject;

    HPEN CreatePen(int style, int width, COLORREF color) { return Adopt(::CreatePen(style, width, color)); }
    HPEN CreatePenIndirect(const LOGPEN& pen) { return Adopt(::CreatePenIndirect(&pen)); }
    bool GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(*pen), pen) == sizeof(*pen); }
};

} // namespace platform

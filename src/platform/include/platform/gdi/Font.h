#pragma once
// An owned font.

#include "platform/gdi/GdiObject.h"

namespace platform {

class Font : public GdiObject<HFONT> {
public:
    using GdiObject::GdiObject;

    HFONT CreateFontIndirect(const LOGFONTW& font) { return Adopt(::CreateFontIndirectW(&font)); }
    // A font of a size in tenths of a point on the device (the screen when
    // none is given).
    HFONT CreatePointFont(int tenthsOfPoint, const wchar_t* faceName, HDC dc = nullptr, bool bold = false,
                          bool italic = false);
    bool GetLogFont(LOGFONTW* font) const { return GetObject(sizeof(*font), font) == sizeof(*font); }
};

} // namespace platform

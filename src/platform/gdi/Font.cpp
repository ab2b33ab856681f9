/*
 * Builds a font from a size in tenths of a point, using the vertical resolution of the given
 * device context or else the screen's.
 */
#include "platform/gdi/Font.h"

#include <cwchar>

namespace platform {

HFONT Font::CreatePointFont(int tenthsOfPoint, const wchar_t* faceName, HDC dc, bool bold, bool italic)
{
    HDC device = dc ? dc : ::GetDC(nullptr);   // not owned when given
    if (!device) return nullptr;
    LOGFONTW font{};
    // 90 tenths at 96 dpi give 90 * 96 / 720 = 12. The minus sign asks for character height
    // without internal leading.
    font.lfHeight = -::MulDiv(tenthsOfPoint, ::GetDeviceCaps(device, LOGPIXELSY), 720);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = italic ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    // The zeroed structure keeps the last character as terminator.
    if (faceName) wcsncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    if (!dc) ::ReleaseDC(nullptr, device);
    return CreateFontIndirect(font);
}

} // namespace platform

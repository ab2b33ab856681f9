#include "ui/GdiUtilities.h"

#include <cstdlib>
#include <cwchar>

#include "platform/gdi/Font.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"

namespace {

const wchar_t kFontTextFormat[] = L"%ld,%ld,%ld,%ld,%ld,%d,%d,%d,%d,%d,%d,%d,%d,%s";
// The same fields read back; the face name to a double quote, at most what a
// LOGFONT holds (LF_FACESIZE - 1 characters).
const wchar_t kFontTextScan[] = L"%ld,%ld,%ld,%ld,%ld,%d,%d,%d,%d,%d,%d,%d,%d,%31l[^\"]";
static_assert(LF_FACESIZE == 32, "the face name width in kFontTextScan");

} // namespace

void LogFontToText(LOGFONTW font, tstring& text)
{
    text.Format(kFontTextFormat, font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight,
                font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision,
                font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily, font.lfFaceName);
}

bool TextToLogFont(LOGFONTW* font, const tstring& text)
{
    LONG height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    int bytes[8] = {};
    wchar_t face[LF_FACESIZE] = {};
    const int read =
        swscanf(text.c_str(), kFontTextScan, &height, &width, &escapement, &orientation, &weight, &bytes[0], &bytes[1],
                &bytes[2], &bytes[3], &bytes[4], &bytes[5], &bytes[6], &bytes[7], face);
    if (read != 14) return false;

    font->lfHeight = height;
    font->lfWidth = width;
    font->lfEscapement = escapement;
    font->lfOrientation = orientation;
    font->lfWeight = weight;
    BYTE* const fields[8] = {&font->lfItalic,  &font->lfUnderline,     &font->lfStrikeOut,
                             &font->lfCharSet, &font->lfOutPrecision,  &font->lfClipPrecision,
                             &font->lfQuality, &font->lfPitchAndFamily};
    for (int i = 0; i < 8; ++i) *fields[i] = static_cast<BYTE>(bytes[i] & 0xFF);
    wcscpy(font->lfFaceName, face);
    return true;
}

int GetFontPointSize(LOGFONTW font)
{
    platform::ClientDC screen(nullptr);
    if (screen.IsNull()) return 0;
    platform::Font created;
    if (!created.CreateFontIndirect(font)) return 0;
    platform::ScopedSelectObject select(screen, created);
    TEXTMETRICW metrics{};
    if (!screen.GetTextMetrics(&metrics)) return 0;
    return ::MulDiv(metrics.tmHeight - metrics.tmInternalLeading, 72, screen.GetDeviceCaps(LOGPIXELSY));
}

int PixelsToDecipoints(int pixels)
{
    platform::ClientDC screen(nullptr);
    if (screen.IsNull()) return 0;
    return std::abs(::MulDiv(pixels, 720, screen.GetDeviceCaps(LOGPIXELSY)));
}

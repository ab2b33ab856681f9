/*
 * Converts fonts to and from text, and pixel heights to points by the screen's vertical
 * resolution.
 */
#include "ui/gdi/GdiUtilities.h"

#include <cstdlib>

#include "core/ValueText.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"

void LogFontToText(LOGFONTW font, tstring& text)
{
    text = FormatFontText(font);
}

bool TextToLogFont(LOGFONTW* font, const tstring& text)
{
    return ParseFontText(text.c_str(), *font);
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
    // At 96 dpi, a height of 16 with 3 of internal leading gives 13 * 72 / 96 = 9.75, which MulDiv
    // rounds to 10.
    return ::MulDiv(metrics.tmHeight - metrics.tmInternalLeading, 72, screen.GetDeviceCaps(LOGPIXELSY));
}

int PixelsToDecipoints(int pixels)
{
    platform::ClientDC screen(nullptr);
    if (screen.IsNull()) return 0;
    // The sign is dropped, as LOGFONT heights may be negative: -12 pixels at 96 dpi give 90.
    return std::abs(::MulDiv(pixels, 720, screen.GetDeviceCaps(LOGPIXELSY)));
}

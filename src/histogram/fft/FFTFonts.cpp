/*
 * Hands out the FFT plot's fonts by name, from the application's font manager when it has them and
 * otherwise from a map kept here. The manager is asked on each call, so a font registered later
 * takes over from the local one. Unregistering removes both names from the manager and destroys
 * the local map.
 */
#include "histogram/fft/FFTFonts.h"

#include <map>
#include <string>

#include "core/AppContext.h"
#include "interfaces/host/HostServices.h"
#include "platform/LibrarySingleton.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/WindowDCs.h"

namespace {

IFontMgr* FontManager()
{
    IAppContext* context = GetAppContext();
    return context ? context->GetFontMgr() : nullptr;
}

// 7 point. The rotated title takes a TrueType face: "Small Fonts" is a
// raster face, and raster faces are drawn unrotated.
LOGFONTW Spec(const std::string& name)
{
    LOGFONTW font{};
    font.lfHeight = platform::ScreenFontHeight(70);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    if (name == kFFTVerticalAxisFont) {
        // In tenths of a degree: 900 turns the text by 90 degrees, so that it reads upwards.
        font.lfEscapement = font.lfOrientation = 900;
        font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
        ::lstrcpyW(font.lfFaceName, L"Tahoma");
    } else {
        ::lstrcpyW(font.lfFaceName, L"Small Fonts");
    }
    return font;
}

constinit platform::LibrarySingleton<std::map<std::string, platform::Font>> g_ownFonts;

} // namespace

void RegisterFFTFonts()
{
    IFontMgr* fonts = FontManager();
    if (!fonts) return;
    LOGFONTW vertical = Spec(kFFTVerticalAxisFont);
    fonts->SetFont(kFFTVerticalAxisFont, ::CreateFontIndirectW(&vertical));
    fonts->CreateFont(kFFTAxisFont, 70, L"Small Fonts");
}

void UnregisterFFTFonts()
{
    if (IFontMgr* fonts = FontManager()) {
        fonts->RemoveFont(kFFTVerticalAxisFont);
        fonts->RemoveFont(kFFTAxisFont);
    }
    g_ownFonts.Destroy();
}

HFONT GetFFTFont(const char* name)
{
    if (IFontMgr* fonts = FontManager()) {
        if (HFONT font = fonts->GetFont(name)) return font;
    }
    // A new name gets an empty entry here, filled once below; later calls return the same font.
    platform::Font& own = g_ownFonts.Get()[name];
    if (own.IsNull()) own.CreateFontIndirect(Spec(name));
    return own;
}

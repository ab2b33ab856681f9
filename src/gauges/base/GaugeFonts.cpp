/*
 * Defines the four gauge fonts, registers them with the host and serves them by name from a local
 * cache that builds through Spec. Default and small follow user preferences with a fixed fallback;
 * rotated and numeric are fixed.
 */
#include "gauges/GaugeFonts.h"

#include <string>

#include "core/NamedFontCache.h"
#include "core/prefs/PrefAccess.h"
#include "interfaces/host/HostServices.h"

namespace {

constexpr int kPointTenths = 82;
constexpr wchar_t kFace[] = L"Tahoma";
constexpr wchar_t kDefaultFontPref[] = L"FontDefault";
constexpr wchar_t kSmallFontPref[] = L"FontSmall";

LOGFONTW RotatedFont()
{
    LOGFONTW font = ScreenPointFont(kPointTenths, kFace);
    // Angles are in tenths of a degree, so 900 turns the text 90 degrees anticlockwise.
    font.lfEscapement = font.lfOrientation = 900;
    return font;
}

LOGFONTW NumericFont()
{
    LOGFONTW font{};
    // A negative height asks for a character height of 11 units, without internal leading.
    font.lfHeight = -11;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FF_SWISS;
    ::lstrcpynW(font.lfFaceName, kFace, LF_FACESIZE);
    return font;
}

// Names other than the small font's map to the default preference.
const wchar_t* PreferenceOf(const std::string& name)
{
    return name == kGaugeSmallFont ? kSmallFontPref : kDefaultFontPref;
}

LOGFONTW Spec(const std::string& name)
{
    if (name == kGaugeRotatedFont) return RotatedFont();
    if (name == kGaugeNumericFont) return NumericFont();
    LOGFONTW font{};
    if (ReadPreferenceFont(PreferenceOf(name), font)) return font;
    return ScreenPointFont(kPointTenths, kFace);
}

constinit CNamedFontCache g_fonts{&Spec};

} // namespace

void RegisterGaugeFonts()
{
    // Without a host font manager nothing is registered, though GetGaugeNamedFont can still use
    // its own cache.
    IFontMgr* fonts = GetHostFontMgr();
    if (!fonts) return;
    for (const char* name : {kGaugeDefaultFont, kGaugeSmallFont}) {
        LOGFONTW font{};
        if (ReadPreferenceFont(PreferenceOf(name), font))
            fonts->CreateFontIndirect(name, &font);
        else
            fonts->CreateFont(name, kPointTenths, kFace);
    }
    const LOGFONTW rotated = RotatedFont();
    fonts->SetFont(kGaugeRotatedFont, ::CreateFontIndirectW(&rotated));
    const LOGFONTW numeric = NumericFont();
    fonts->CreateFontIndirect(kGaugeNumericFont, &numeric);
}

void UnregisterGaugeFonts()
{
    // Both preferences are saved before the cached fonts are forgotten.
    SavePrefToUser(kDefaultFontPref);
    SavePrefToUser(kSmallFontPref);
    constexpr const char* kHostFonts[] = {kGaugeDefaultFont, kGaugeSmallFont, kGaugeRotatedFont, kGaugeNumericFont};
    g_fonts.Forget(kHostFonts);
}

HFONT GetGaugeNamedFont(const char* name)
{
    return g_fonts.Get(name);
}

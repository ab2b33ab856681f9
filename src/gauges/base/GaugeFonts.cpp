#include "gauges/GaugeFonts.h"

#include <map>
#include <string>

#include "core/AppContext.h"
#include "core/ValueText.h"
#include "core/prefs/PrefAccess.h"
#include "interfaces/host/HostServices.h"
#include "platform/LibrarySingleton.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/WindowDCs.h"

namespace {

constexpr int kPointTenths = 82;
constexpr wchar_t kFace[] = L"Tahoma";
constexpr wchar_t kDefaultFontPref[] = L"FontDefault";
constexpr wchar_t kSmallFontPref[] = L"FontSmall";

IFontMgr* FontManager()
{
    IAppContext* context = GetAppContext();
    return context ? context->GetFontMgr() : nullptr;
}

LOGFONTW PointFont()
{
    LOGFONTW font{};
    font.lfHeight = platform::ScreenFontHeight(kPointTenths);
    font.lfCharSet = DEFAULT_CHARSET;
    ::lstrcpynW(font.lfFaceName, kFace, LF_FACESIZE);
    return font;
}

LOGFONTW RotatedFont()
{
    LOGFONTW font = PointFont();
    font.lfEscapement = font.lfOrientation = 900;
    return font;
}

LOGFONTW NumericFont()
{
    LOGFONTW font{};
    font.lfHeight = -11;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FF_SWISS;
    ::lstrcpynW(font.lfFaceName, kFace, LF_FACESIZE);
    return font;
}

// The user's font of a preference, when it holds a whole font description.
bool PreferenceFont(const wchar_t* preference, LOGFONTW& font)
{
    const tstring text = ReadPrefText(preference);
    return !text.empty() && ParseFontText(text.c_str(), font);
}

LOGFONTW Spec(const std::string& name)
{
    LOGFONTW font{};
    if (name == kGaugeRotatedFont) return RotatedFont();
    if (name == kGaugeNumericFont) return NumericFont();
    const wchar_t* preference = name == kGaugeSmallFont ? kSmallFontPref : kDefaultFontPref;
    if (PreferenceFont(preference, font)) return font;
    return PointFont();
}

constinit platform::LibrarySingleton<std::map<std::string, platform::Font>> g_ownFonts;

} // namespace

void RegisterGaugeFonts()
{
    IFontMgr* fonts = FontManager();
    if (!fonts) return;
    for (const char* name : {kGaugeDefaultFont, kGaugeSmallFont}) {
        const wchar_t* preference = std::string(name) == kGaugeSmallFont ? kSmallFontPref : kDefaultFontPref;
        LOGFONTW font{};
        if (PreferenceFont(preference, font))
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
    SavePrefToUser(kDefaultFontPref);
    SavePrefToUser(kSmallFontPref);
    if (IFontMgr* fonts = FontManager()) {
        for (const char* name : {kGaugeDefaultFont, kGaugeSmallFont, kGaugeRotatedFont, kGaugeNumericFont})
            fonts->RemoveFont(name);
    }
    g_ownFonts.Destroy();
}

HFONT GetGaugeNamedFont(const char* name)
{
    if (IFontMgr* fonts = FontManager()) {
        if (HFONT font = fonts->GetFont(name)) return font;
    }
    platform::Font& own = g_ownFonts.Get()[name];
    if (own.IsNull()) own.CreateFontIndirect(Spec(name));
    return own;
}

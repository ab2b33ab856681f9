#include "tdgraph/control/GraphFonts.h"

#include <map>
#include <string>

#include "core/AppContext.h"
#include "interfaces/host/HostServices.h"
#include "platform/LibrarySingleton.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/WindowDCs.h"

namespace tdgraph {
namespace {

IFontMgr* FontManager()
{
    IAppContext* context = GetAppContext();
    return context ? context->GetFontMgr() : nullptr;
}

LOGFONTW Spec(const std::string& name)
{
    if (name == kKeyFont || name == kGraphKeyFont) return KeyFont(false);
    if (name == kKeyStrikeoutFont || name == kGraphKeyStrikeoutFont) return KeyFont(true);
    LOGFONTW font = PointFont(70, L"Small Fonts");
    if (name == kVerticalAxisFont) font.lfEscapement = font.lfOrientation = 900;
    return font;
}

// Fonts the library made itself, for hosts without a font manager.
constinit platform::LibrarySingleton<std::map<std::string, platform::Font>> g_ownFonts;

std::map<std::string, platform::Font>& OwnFonts()
{
    return g_ownFonts.Get();
}

constexpr const char* kOrder[] = {kAxisFont, kKeyFont, kKeyStrikeoutFont, kSizerFont, kVerticalAxisFont};
constexpr const char* kGraphKeyFonts[] = {kGraphKeyFont, kGraphKeyStrikeoutFont};

void ForgetOwnFonts()
{
    g_ownFonts.Destroy();
}

} // namespace

LOGFONTW PointFont(int tenths, const wchar_t* face)
{
    LOGFONTW font{};
    font.lfHeight = platform::ScreenFontHeight(tenths);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    ::lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    return font;
}

LOGFONTW KeyFont(bool strikeout)
{
    LOGFONTW font{};
    font.lfHeight = -11;
    font.lfWeight = 400;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FF_SWISS;
    font.lfStrikeOut = strikeout ? TRUE : FALSE;
    ::lstrcpyW(font.lfFaceName, L"Tahoma");
    return font;
}

void InitialiseGraphControls()
{
    IFontMgr* fonts = FontManager();
    if (!fonts) return;
    for (const char* name : kGraphKeyFonts) {
        LOGFONTW spec = Spec(name);
        fonts->CreateFontIndirect(name, &spec);
    }
}

void FinaliseGraphControls()
{
    if (IFontMgr* fonts = FontManager()) {
        for (const char* name : kGraphKeyFonts) fonts->RemoveFont(name);
    }
    ForgetOwnFonts();
}

void InitialiseXYGraphs()
{
    IFontMgr* fonts = FontManager();
    if (!fonts) return;
    for (const char* name : kOrder) {
        const std::string key(name);
        if (key == kAxisFont || key == kSizerFont) {
            fonts->CreateFont(name, 70, L"Small Fonts");
        } else if (key == kVerticalAxisFont) {
            LOGFONTW spec = Spec(key);
            fonts->SetFont(name, ::CreateFontIndirectW(&spec));
        } else {
            LOGFONTW spec = Spec(key);
            fonts->CreateFontIndirect(name, &spec);
        }
    }
}

void FinaliseXYGraphs()
{
    if (IFontMgr* fonts = FontManager()) {
        for (const char* name : kOrder) fonts->RemoveFont(name);
    }
    ForgetOwnFonts();
}

HFONT GetGraphFont(const char* name)
{
    if (IFontMgr* fonts = FontManager()) {
        if (HFONT font = fonts->GetFont(name)) return font;
    }
    platform::Font& own = OwnFonts()[name];
    if (own.IsNull()) own.CreateFontIndirect(Spec(name));
    return own;
}

} // namespace tdgraph

/*
 * Describes the fonts the graphs draw with and gives them to the host's font manager under their
 * names. Spec turns a name into a LOGFONTW; the Initialise functions pass such descriptions to the
 * manager, and the cache behind GetGraphFont is built on the same function. The Finalise functions
 * make that cache forget the names of their own group.
 */
#include "tdgraph/control/GraphFonts.h"

#include <string>

#include "core/NamedFontCache.h"
#include "interfaces/host/HostServices.h"

namespace tdgraph {

LOGFONTW KeyFont(bool strikeout)
{
    LOGFONTW font{};
    // A negative height selects by character height, without internal leading.
    font.lfHeight = -11;
    font.lfWeight = 400;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FF_SWISS;
    font.lfStrikeOut = strikeout ? TRUE : FALSE;
    ::lstrcpyW(font.lfFaceName, L"Tahoma");
    return font;
}

namespace {

LOGFONTW Spec(const std::string& name)
{
    if (name == kKeyFont || name == kGraphKeyFont) return KeyFont(false);
    if (name == kKeyStrikeoutFont || name == kGraphKeyStrikeoutFont) return KeyFont(true);
    LOGFONTW font = ScreenPointFont(70, L"Small Fonts");
    // Both angles are in tenths of a degree, so 900 turns the text by 90 degrees to read upwards.
    if (name == kVerticalAxisFont) font.lfEscapement = font.lfOrientation = 900;
    return font;
}

constinit CNamedFontCache g_fonts{&Spec};

constexpr const char* kOrder[] = {kAxisFont, kKeyFont, kKeyStrikeoutFont, kSizerFont, kVerticalAxisFont};
constexpr const char* kGraphKeyFonts[] = {kGraphKeyFont, kGraphKeyStrikeoutFont};

} // namespace

void InitialiseGraphControls()
{
    // Without a host font manager nothing is registered.
    IFontMgr* fonts = GetHostFontMgr();
    if (!fonts) return;
    for (const char* name : kGraphKeyFonts) {
        LOGFONTW spec = Spec(name);
        fonts->CreateFontIndirect(name, &spec);
    }
}

void FinaliseGraphControls()
{
    g_fonts.Forget(kGraphKeyFonts);
}

void InitialiseXYGraphs()
{
    IFontMgr* fonts = GetHostFontMgr();
    if (!fonts) return;
    for (const char* name : kOrder) {
        const std::string key(name);
        if (key == kAxisFont || key == kSizerFont) {
            fonts->CreateFont(name, 70, L"Small Fonts");
        } else if (key == kVerticalAxisFont) {
            LOGFONTW spec = Spec(key);
            // The rotation exists only in the spec, so this font is made here and handed over as a
            // finished handle.
            fonts->SetFont(name, ::CreateFontIndirectW(&spec));
        } else {
            LOGFONTW spec = Spec(key);
            fonts->CreateFontIndirect(name, &spec);
        }
    }
}

void FinaliseXYGraphs()
{
    g_fonts.Forget(kOrder);
}

HFONT GetGraphFont(const char* name)
{
    return g_fonts.Get(name);
}

} // namespace tdgraph

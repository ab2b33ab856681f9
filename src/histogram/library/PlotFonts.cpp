/*
 * Describes the plots' fonts by name and hands them out from one cache, which builds on Spec. The
 * axis and colour band fonts are also registered with the host's font manager, in one group for
 * the FFT and one for the histogram.
 */
#include "histogram/PlotFonts.h"

#include <span>
#include <string>

#include "core/NamedFontCache.h"
#include "interfaces/host/HostServices.h"
#include "platform/gdi/WindowDCs.h"

namespace {

bool IsRotated(const std::string& name)
{
    return name == kFFTVerticalAxisFont || name == kHistoVerticalAxisFont;
}

// 7 point. The rotated titles take a TrueType face: "Small Fonts" is a
// raster face, and raster faces are drawn unrotated.
LOGFONTW Spec(const std::string& name)
{
    LOGFONTW font{};
    // Sizes are in tenths of a point, so 70 is 7 point and 80 below is 8 point.
    font.lfHeight = platform::ScreenFontHeight(70);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    if (name == kDataAxisFont) {
        font.lfHeight = platform::ScreenFontHeight(80);
        ::lstrcpyW(font.lfFaceName, L"Arial");
    } else if (IsRotated(name)) {
        // GDI angles are in tenths of a degree: 900 is a quarter turn anticlockwise, so the text
        // reads upwards.
        font.lfEscapement = font.lfOrientation = 900;
        font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
        ::lstrcpyW(font.lfFaceName, L"Tahoma");
    } else {
        ::lstrcpyW(font.lfFaceName, L"Small Fonts");
    }
    return font;
}

// Constant initialisation makes the cache ready before any dynamic initialiser runs.
constinit CNamedFontCache g_fonts{&Spec};

constexpr const char* kFFTFonts[] = {kFFTVerticalAxisFont, kFFTAxisFont};
constexpr const char* kHistogramFonts[] = {kHistoAxisFont, kHistoVerticalAxisFont, kHistoColorBandsFont};

void Register(std::span<const char* const> names)
{
    IFontMgr* fonts = GetHostFontMgr();
    if (!fonts) return;
    for (const char* name : names) {
        // CreateFont is given only a size and a face, so a rotated font has to be made from its
        // full description.
        if (IsRotated(name)) {
            LOGFONTW spec = Spec(name);
            fonts->SetFont(name, ::CreateFontIndirectW(&spec));
        } else {
            fonts->CreateFont(name, 70, L"Small Fonts");
        }
    }
}

} // namespace

void RegisterFFTFonts()
{
    Register(kFFTFonts);
}

void UnregisterFFTFonts()
{
    g_fonts.Forget(kFFTFonts);
}

void RegisterHistogramFonts()
{
    Register(kHistogramFonts);
}

void UnregisterHistogramFonts()
{
    g_fonts.Forget(kHistogramFonts);
}

HFONT GetPlotFont(const char* name)
{
    return g_fonts.Get(name);
}

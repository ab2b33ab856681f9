// The scatter plot's named fonts: the trend-line equation and its raised
// exponents, registered with the host's font manager at plug-in start; a
// host without one (a test or a tool) gets the library's own copies.
#include <string>

#include "core/NamedFontCache.h"
#include "interfaces/host/HostServices.h"
#include "scatter/control/PlotControl.h"
#include "tdgraph/control/GraphFonts.h"

namespace scatter {
namespace {

constexpr int kSuperscriptTenths = 64;
constexpr int kInfoLineTenths = 70;

LOGFONTW Spec(const std::string& name)
{
    if (name == kEquationFont) return tdgraph::KeyFont(false);
    if (name == kEquationSuperscriptFont) return ScreenPointFont(kSuperscriptTenths, L"Small Fonts");
    return ScreenPointFont(kInfoLineTenths, L"Small Fonts");
}

constinit CNamedFontCache g_fonts{&Spec};

} // namespace

void RegisterPlotFonts()
{
    IFontMgr* fonts = GetHostFontMgr();
    if (!fonts) return;
    LOGFONTW equation = tdgraph::KeyFont(false);
    fonts->CreateFontIndirect(kEquationFont, &equation);
    fonts->CreateFont(kEquationSuperscriptFont, kSuperscriptTenths, L"Small Fonts");
}

void UnregisterPlotFonts()
{
    if (IFontMgr* fonts = GetHostFontMgr()) {
        fonts->RemoveFont(kEquationFont);
        fonts->RemoveFont(kEquationSuperscriptFont);
    }
    g_fonts.Forget();
}

HFONT GetPlotFont(const char* name)
{
    return g_fonts.Get(name);
}

} // namespace scatter

// The scatter plot's named fonts: the trend-line equation and its raised
// exponents, registered with the host's font manager at plug-in start; a
// host without one (a test or a tool) gets the library's own copies.
#include <map>
#include <string>

#include "core/AppContext.h"
#include "interfaces/host/HostServices.h"
#include "platform/LibrarySingleton.h"
#include "platform/gdi/Font.h"
#include "scatter/control/PlotControl.h"
#include "tdgraph/control/GraphFonts.h"

namespace scatter {
namespace {

constexpr int kSuperscriptTenths = 64;
constexpr int kInfoLineTenths = 70;

IFontMgr* FontManager()
{
    IAppContext* context = GetAppContext();
    return context ? context->GetFontMgr() : nullptr;
}

LOGFONTW Spec(const std::string& name)
{
    if (name == kEquationFont) return tdgraph::KeyFont(false);
    if (name == kEquationSuperscriptFont) return tdgraph::PointFont(kSuperscriptTenths, L"Small Fonts");
    return tdgraph::PointFont(kInfoLineTenths, L"Small Fonts");
}

constinit platform::LibrarySingleton<std::map<std::string, platform::Font>> g_ownFonts;

} // namespace

void RegisterPlotFonts()
{
    IFontMgr* fonts = FontManager();
    if (!fonts) return;
    LOGFONTW equation = tdgraph::KeyFont(false);
    fonts->CreateFontIndirect(kEquationFont, &equation);
    fonts->CreateFont(kEquationSuperscriptFont, kSuperscriptTenths, L"Small Fonts");
}

void UnregisterPlotFonts()
{
    if (IFontMgr* fonts = FontManager()) {
        fonts->RemoveFont(kEquationFont);
        fonts->RemoveFont(kEquationSuperscriptFont);
    }
    g_ownFonts.Destroy();
}

HFONT GetPlotFont(const char* name)
{
    if (IFontMgr* fonts = FontManager()) {
        if (HFONT font = fonts->GetFont(name)) return font;
    }
    platform::Font& own = g_ownFonts.Get()[name];
    if (own.IsNull()) own.CreateFontIndirect(Spec(name));
    return own;
}

} // namespace scatter

#include "tracks/TracksLibrary.h"

#include "core/AppContext.h"
#include "interfaces/host/HostServices.h"
#include "platform/LibrarySingleton.h"
#include "platform/gdi/Font.h"
#include "tracks/map/MapNotes.h"
#include "tracks/map/TrackMap.h"
#include "ui/window/CtrlFactory.h"

namespace {

constexpr int kLabelPointTenths = 70;
constexpr wchar_t kLabelFace[] = L"Small Fonts";

// The module's own label font, for a module that runs without the host's
// font manager.
constinit platform::LibrarySingleton<platform::Font> g_ownLabelFont;

IFontMgr* FontManager()
{
    IAppContext* context = GetAppContext();
    return context ? context->GetFontMgr() : nullptr;
}

} // namespace

void CreateTrackMapLabelFontDefault()
{
    if (IFontMgr* fonts = FontManager()) fonts->CreateFont(kTrackMapLabelFont, kLabelPointTenths, kLabelFace);
}

void RemoveTrackMapLabelFont()
{
    if (IFontMgr* fonts = FontManager()) fonts->RemoveFont(kTrackMapLabelFont);
    g_ownLabelFont.Destroy();
}

HFONT CTrackMap::GetLabelFont() const
{
    if (IFontMgr* fonts = FontManager()) {
        if (HFONT font = fonts->GetFont(kTrackMapLabelFont)) return font;
    }
    platform::Font& own = g_ownLabelFont.Get();
    if (own.IsNull()) own.CreatePointFont(kLabelPointTenths, kLabelFace);
    return own.Handle();
}

void TracksInitialise()
{
    // Layouts and components make the map by its class name.
    GetCtrlFactory()->Register<CTrackMap>(kTrackMapClassName);
    CreateTrackMapLabelFontDefault();
}

void TracksFinalise()
{
    RemoveTrackMapLabelFont();
    FreeNoteCandidates();
}

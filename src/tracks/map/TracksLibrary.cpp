/*
 * Registers the map control with the control factory and manages the font for its labels.
 * TracksInitialise must run before a layout can make a map by class name, and TracksFinalise gives
 * up the font and the note candidates.
 */
#include "tracks/TracksLibrary.h"

#include <string>

#include "core/NamedFontCache.h"
#include "interfaces/host/HostServices.h"
#include "tracks/map/MapNotes.h"
#include "tracks/map/TrackMap.h"
#include "ui/window/CtrlFactory.h"

namespace {

constexpr int kLabelPointTenths = 70;
constexpr wchar_t kLabelFace[] = L"Small Fonts";

LOGFONTW LabelFont(const std::string&)
{
    return ScreenPointFont(kLabelPointTenths, kLabelFace);
}

// Set up at compile time, so it is ready whatever the order in which other globals are
// constructed.
constinit CNamedFontCache g_fonts{&LabelFont};

} // namespace

void CreateTrackMapLabelFontDefault()
{
    // Without a host font manager this does nothing.
    if (IFontMgr* fonts = GetHostFontMgr()) fonts->CreateFont(kTrackMapLabelFont, kLabelPointTenths, kLabelFace);
}

void RemoveTrackMapLabelFont()
{
    if (IFontMgr* fonts = GetHostFontMgr()) fonts->RemoveFont(kTrackMapLabelFont);
    // The cache must let go of its font too, or GetLabelFont could go on handing out the removed
    // one.
    g_fonts.Forget();
}

HFONT CTrackMap::GetLabelFont() const
{
    return g_fonts.Get(kTrackMapLabelFont);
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

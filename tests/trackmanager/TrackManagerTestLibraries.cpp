/*
 * Hands the shared test set-up the library scopes that the track manager tests need, platform
 * first; the display's scope is built here from its two functions.
 */
#include "TestLibraries.h"
#include "channels/ChannelsLibrary.h"
#include "core/CoreLibrary.h"
#include "data/DataLibrary.h"
#include "display/DisplayLibrary.h"
#include "trackmanager/TrackManagerLibrary.h"
#include "tracks/TracksLibrary.h"
#include "ui/UiLibrary.h"

using DisplayScope = platform::LibraryScope<DisplayInitialise, DisplayFinalise>;

VEXLO_TESTED_LIBRARIES(platform::PlatformLibraryScope, CoreLibraryScope, UiLibraryScope, DataLibraryScope, DisplayScope,
                       ChannelsLibraryScope, TracksLibraryScope, TrackManagerLibraryScope)

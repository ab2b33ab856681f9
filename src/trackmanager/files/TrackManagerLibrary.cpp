#include "trackmanager/TrackManagerLibrary.h"

#include "trackmanager/TrackFileTypeRegistry.h"
#include "trackmanager/dialogs/TrackSectionControl.h"

void TrackManagerInitialise()
{
    // Layouts make the section editor by its class name.
    RegisterTrackSectionControl();
}

void TrackManagerFinalise()
{
    CTrackFileTypeRegistry::Destroy();
}

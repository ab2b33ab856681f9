#include "TestLibraries.h"
#include "channels/ChannelsLibrary.h"
#include "core/CoreLibrary.h"
#include "data/DataLibrary.h"
#include "display/DisplayLibrary.h"
#include "gauges/GaugesLibrary.h"
#include "platform/PlatformLibrary.h"
#include "tdgraph/TdGraphLibrary.h"
#include "ui/UiLibrary.h"

void InitialiseTestedLibraries()
{
    platform::PlatformInitialise();
    CoreInitialise();
    UiInitialise();
    DataInitialise();
    DisplayInitialise();
    TdGraphInitialise();
    ChannelsInitialise();
    GaugesInitialise();
}

void FinaliseTestedLibraries()
{
    GaugesFinalise();
    ChannelsFinalise();
    TdGraphFinalise();
    DisplayFinalise();
    DataFinalise();
    UiFinalise();
    CoreFinalise();
    platform::PlatformFinalise();
}

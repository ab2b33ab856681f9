/*
 * Starts the libraries in a fixed order and finalises them in exactly the reverse one, so each is
 * shut down while those started before it are still up.
 */
#include "TestLibraries.h"
#include "analysis/AnalysisLibrary.h"
#include "channels/ChannelsLibrary.h"
#include "core/CoreLibrary.h"
#include "data/DataLibrary.h"
#include "display/DisplayLibrary.h"
#include "mathlang/eval/MathEngine.h"
#include "platform/PlatformLibrary.h"
#include "ui/UiLibrary.h"

// A library added here needs its finaliser at the mirrored place below.
void InitialiseTestedLibraries()
{
    platform::PlatformInitialise();
    CoreInitialise();
    UiInitialise();
    DataInitialise();
    InitialiseMaths();
    DisplayInitialise();
    ChannelsInitialise();
    AnalysisInitialise();
}

void FinaliseTestedLibraries()
{
    AnalysisFinalise();
    ChannelsFinalise();
    DisplayFinalise();
    FinaliseMaths();
    DataFinalise();
    UiFinalise();
    CoreFinalise();
    platform::PlatformFinalise();
}

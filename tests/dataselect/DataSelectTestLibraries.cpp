/*
 * Starts the seven libraries these tests run on, platform first and data-select last, and shuts
 * them down again.
 */
#include "TestLibraries.h"
#include "analysis/AnalysisLibrary.h"
#include "core/CoreLibrary.h"
#include "data/DataLibrary.h"
#include "dataselect/DataSelectLibrary.h"
#include "display/DisplayLibrary.h"
#include "platform/PlatformLibrary.h"
#include "ui/UiLibrary.h"

void InitialiseTestedLibraries()
{
    platform::PlatformInitialise();
    CoreInitialise();
    UiInitialise();
    DataInitialise();
    DisplayInitialise();
    AnalysisInitialise();
    DataSelectInitialise();
}

void FinaliseTestedLibraries()
{
    // The exact reverse of the start order: the last started goes first, so platform is still up
    // while the others finalise.
    DataSelectFinalise();
    AnalysisFinalise();
    DisplayFinalise();
    DataFinalise();
    UiFinalise();
    CoreFinalise();
    platform::PlatformFinalise();
}

#include "TestLibraries.h"
#include "analysis/AnalysisLibrary.h"
#include "core/CoreLibrary.h"
#include "data/DataLibrary.h"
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
}

void FinaliseTestedLibraries()
{
    AnalysisFinalise();
    DisplayFinalise();
    DataFinalise();
    UiFinalise();
    CoreFinalise();
    platform::PlatformFinalise();
}

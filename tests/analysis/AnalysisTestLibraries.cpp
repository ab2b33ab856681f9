#include "TestLibraries.h"
#include "analysis/AnalysisLibrary.h"
#include "core/CoreLibrary.h"
#include "data/DataLibrary.h"
#include "platform/PlatformLibrary.h"
#include "ui/UiLibrary.h"

void InitialiseTestedLibraries()
{
    platform::PlatformInitialise();
    CoreInitialise();
    UiInitialise();
    DataInitialise();
    AnalysisInitialise();
}

void FinaliseTestedLibraries()
{
    AnalysisFinalise();
    DataFinalise();
    UiFinalise();
    CoreFinalise();
    platform::PlatformFinalise();
}

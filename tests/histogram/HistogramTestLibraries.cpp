#include "TestLibraries.h"
#include "core/CoreLibrary.h"
#include "data/DataLibrary.h"
#include "display/DisplayLibrary.h"
#include "histogram/HistogramLibrary.h"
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
    HistogramInitialise();
}

void FinaliseTestedLibraries()
{
    HistogramFinalise();
    TdGraphFinalise();
    DisplayFinalise();
    DataFinalise();
    UiFinalise();
    CoreFinalise();
    platform::PlatformFinalise();
}

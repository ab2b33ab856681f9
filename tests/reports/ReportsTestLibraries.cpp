/*
 * Starts the libraries that the report tests use, from the platform up to the graphs, and shuts
 * them down in exactly the opposite order.
 */
#include "TestLibraries.h"
#include "core/CoreLibrary.h"
#include "data/DataLibrary.h"
#include "display/DisplayLibrary.h"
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
}

void FinaliseTestedLibraries()
{
    TdGraphFinalise();
    DisplayFinalise();
    DataFinalise();
    UiFinalise();
    CoreFinalise();
    platform::PlatformFinalise();
}

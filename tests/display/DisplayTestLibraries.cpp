/*
 * Starts the platform, core, UI and display libraries in that order and ends them in reverse,
 * dependents first.
 */
#include "TestLibraries.h"
#include "core/CoreLibrary.h"
#include "display/DisplayLibrary.h"
#include "platform/PlatformLibrary.h"
#include "ui/UiLibrary.h"

void InitialiseTestedLibraries()
{
    platform::PlatformInitialise();
    CoreInitialise();
    UiInitialise();
    DisplayInitialise();
}

void FinaliseTestedLibraries()
{
    DisplayFinalise();
    UiFinalise();
    CoreFinalise();
    platform::PlatformFinalise();
}

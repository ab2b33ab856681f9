/*
 * Starts the platform, core and ui libraries for the tests and finalises them in reverse order.
 */
#include "TestLibraries.h"
#include "core/CoreLibrary.h"
#include "platform/PlatformLibrary.h"
#include "ui/UiLibrary.h"

void InitialiseTestedLibraries()
{
    platform::PlatformInitialise();
    CoreInitialise();
    UiInitialise();
}

void FinaliseTestedLibraries()
{
    UiFinalise();
    CoreFinalise();
    platform::PlatformFinalise();
}

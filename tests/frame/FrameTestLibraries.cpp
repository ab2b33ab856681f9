/*
 * Starts the platform, core and UI libraries in that order and finalises them in the reverse
 * order.
 */
#include "TestLibraries.h"
#include "platform/PlatformLibrary.h"
#include "core/CoreLibrary.h"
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

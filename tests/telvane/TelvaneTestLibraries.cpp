/*
 * Starts the platform, core and data libraries in that order and stops them in reverse.
 */
#include "TestLibraries.h"
#include "platform/PlatformLibrary.h"
#include "core/CoreLibrary.h"
#include "data/DataLibrary.h"

void InitialiseTestedLibraries()
{
    platform::PlatformInitialise();
    CoreInitialise();
    DataInitialise();
}

void FinaliseTestedLibraries()
{
    DataFinalise();
    CoreFinalise();
    platform::PlatformFinalise();
}

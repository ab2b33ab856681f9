/*
 * Starts the platform, core and data libraries in order of dependency and finalises them in
 * reverse.
 */
#include "TestLibraries.h"
#include "core/CoreLibrary.h"
#include "data/DataLibrary.h"
#include "platform/PlatformLibrary.h"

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

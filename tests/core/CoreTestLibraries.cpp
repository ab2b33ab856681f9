#include "TestLibraries.h"
#include "core/CoreLibrary.h"
#include "platform/PlatformLibrary.h"

void InitialiseTestedLibraries()
{
    platform::PlatformInitialise();
    CoreInitialise();
}

void FinaliseTestedLibraries()
{
    CoreFinalise();
    platform::PlatformFinalise();
}

#include "TestLibraries.h"
#include "core/CoreLibrary.h"
#include "platform/PlatformLibrary.h"

// The grid library itself is a DLL with its own lifetime; these are the test
// executable's own copies of the libraries it links.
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

#include "TestLibraries.h"
#include "platform/PlatformLibrary.h"

void InitialiseTestedLibraries() { platform::PlatformInitialise(); }

void FinaliseTestedLibraries() { platform::PlatformFinalise(); }

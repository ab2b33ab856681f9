/*
 * Releases the cached type library, then the window classes, at shutdown; start-up needs no work.
 */
#include "platform/PlatformLibrary.h"

#include "platform/com/TypeLibrary.h"
#include "platform/window/WindowClass.h"

namespace platform {

void PlatformInitialise() {}

void PlatformFinalise()
{
    ReleaseModuleTypeLibrary();
    UnregisterWindowClasses();
}

} // namespace platform

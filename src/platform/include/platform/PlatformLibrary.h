#pragma once
// The platform library's lifetime in a module. Each deliverable's entry point
// (WinMain, a DLL's exports, a test executable's main) initialises the
// libraries it links in their order (platform, core, then the libraries
// above) and finalises them in the reverse order before it returns or is
// unloaded, outside the loader lock. Nothing of a library keeps a static
// destructor of its own.

namespace platform {

void PlatformInitialise();
// Unregisters the module's window classes and releases its type library.
// Every window of the module must be gone.
void PlatformFinalise();

} // namespace platform

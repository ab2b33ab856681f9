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

// One library initialised for the object's lifetime.
template <void (*Initialise)(), void (*Finalise)()>
class LibraryScope {
public:
    LibraryScope() { Initialise(); }
    ~LibraryScope() { Finalise(); }
    LibraryScope(const LibraryScope&) = delete;
    LibraryScope& operator=(const LibraryScope&) = delete;
};

using PlatformLibraryScope = LibraryScope<PlatformInitialise, PlatformFinalise>;

// The libraries a module links, listed lowest first: initialised in that
// order and finalised in the reverse one (members are built in declaration
// order and destroyed in the reverse).
template <class... Scopes>
class LibraryStack {};

template <class Lowest, class... Above>
class LibraryStack<Lowest, Above...> {
    Lowest m_lowest;
    LibraryStack<Above...> m_above;
};

} // namespace platform

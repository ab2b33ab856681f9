#pragma once
// The module (program or DLL) this code is linked into: window classes are
// registered under it, so that each deliverable owns its own.

#include <windows.h>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace platform {

inline HINSTANCE ModuleInstance() noexcept { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

}   // namespace platform

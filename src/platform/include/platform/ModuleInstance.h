#pragma once
// The module (program or DLL) this code is linked into: each deliverable
// registers its window classes and finds its resources under its own.

#include <windows.h>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace platform {

inline HINSTANCE ModuleInstance() noexcept { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

} // namespace platform

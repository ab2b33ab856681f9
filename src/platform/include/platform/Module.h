#pragma once

#include <windows.h>

namespace platform {

// The module (exe or DLL) that holds the calling code: each deliverable links
// its own copy of the libraries, so this is the deliverable itself.
HMODULE CodeModule();

} // namespace platform

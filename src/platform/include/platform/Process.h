#pragma once
// Starting another program.

#include <windows.h>

#include <string>

#include "platform/Handles.h"

namespace platform {

// Starts a program with its application path (none: the command line's
// first word names it) and command line, no inherited handles, the default
// environment and start-up. The process's handle, or none when it could not
// be started; the thread's handle is let go at once.
KernelHandle StartProcess(const wchar_t* application, const std::wstring& commandLine, DWORD flags = 0);

} // namespace platform

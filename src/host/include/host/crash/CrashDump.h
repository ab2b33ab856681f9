#pragma once
// The unhandled-exception filter: a minidump of the process and a message
// telling the user where it is, instead of the system's crash dialog.
// HKEY_LOCAL_MACHINE "SOFTWARE\Vexlo\Orrel" "EnableDump" = 0 turns it off.

#include <windows.h>

#include "core/tstring.h"

// The dump beside the program file: its path with the extension ".dmp".
tstring CrashDumpPath();
// Where the dump goes when the program's folder cannot be written to (an
// installation under Program Files run by a standard user): the same file
// name in the user's local application-data folder, under "Vexlo".
tstring UserCrashDumpPath();
// The dump of the last crash: the newer of the two files, or empty.
tstring FindCrashDump();

// Whether the registry switch leaves crash dumps on.
bool CrashDumpsEnabled();

// Writes the dump (with the exception when given) to the first of the two
// paths that can be created; the path written, or empty when neither could.
tstring WriteCrashDumpFile(DWORD threadId, EXCEPTION_POINTERS* exception);

// The text of the crash message for the path written (empty: none could be).
tstring CrashMessageText(const tstring& dumpPath);

// Installed with SetUnhandledExceptionFilter. EXCEPTION_EXECUTE_HANDLER when
// it handled the crash, EXCEPTION_CONTINUE_SEARCH when it is off or already
// handling one.
LONG WINAPI CrashFilter(EXCEPTION_POINTERS* exception);

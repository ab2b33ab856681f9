#pragma once
// Renames that move a file or folder on disk: one form for every caller, so
// that none replaces what is already at the target.

#include <windows.h>

#include "core/tstring.h"

// Moves the file or folder to the target (a file also across volumes);
// never replaces what is there. False with the Win32 error otherwise.
bool MovePath(const tstring& from, const tstring& to, DWORD* error = nullptr);

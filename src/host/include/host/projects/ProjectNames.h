#pragma once
// The names of the live projects of the process: two live projects never
// carry the same name. UI thread only.

#include "core/tstring.h"

// The format new projects are named from, with one integer field.
inline constexpr const wchar_t kNewProjectNameFormat[] = L"New Project (%i)";

// False when the name is empty or taken; otherwise registers it.
bool RegisterProjectName(const tstring& name);
void UnregisterProjectName(const tstring& name);
bool IsProjectNameRegistered(const tstring& name);
// The first format(i), i = 1, 2, ..., that is not registered.
tstring FindFreeProjectName(const wchar_t* format);
// FindFreeProjectName, registered.
tstring MakeUniqueProjectName(const wchar_t* format);
// The host library's finalisation, once every project is gone.
void ForgetProjectNames();

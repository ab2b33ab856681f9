#pragma once
// Where outside maths code is installed: the registry keys under
// HKEY_LOCAL_MACHINE that list the outside maths functions (preference
// "Functions") and the maths plug-ins (preference "Plugins"), one subkey per
// COM class, named by its ProgId. The keys are only read.

#include <string>

#include "core/tstring.h"

// The key path the preference manager gives for the preference; empty
// without a manager.
tstring GetMathsInstallKeyPath(const wchar_t* preference);

// Whether the ProgId is listed under the maths plug-in key: only such
// classes are created for maths plug-in items.
bool IsInstalledMathPlugin(const std::string& progId);

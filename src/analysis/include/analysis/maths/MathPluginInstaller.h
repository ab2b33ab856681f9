#pragma once
// Installing a maths plug-in from its DLL: the DLL's own registration entry
// point first, else the .NET assembly registration tool of the newest .NET
// framework installed. The tool runs while the caller's windows keep
// handling their messages.

#include <windows.h>

#include "core/tstring.h"

namespace math_plugins {

// The standard location of the .NET framework's registration data.
inline constexpr wchar_t kDotNetKey[] = L"SOFTWARE\\Microsoft\\.NETFramework\\";

// The folder of the newest framework version listed under the key's
// "Policy\vM.N" subkeys (value names are build numbers): InstallRoot joined
// with "vM.N.build". Empty when anything is missing.
tstring FindDotNetFrameworkFolder(HKEY root = HKEY_LOCAL_MACHINE, const wchar_t* keyPath = kDotNetKey);

// The tool's command line; empty when it would be longer than the tool's
// limit of 260 characters (never cut: a cut line could drop "/codebase"
// or a closing quote).
tstring RegAsmCommandLine(const tstring& regAsm, const tstring& dll);

// Runs the command line and waits for it, delivering the thread's messages
// meanwhile; true when it exited with 0.
bool RunAndWait(const tstring& commandLine);

// True when the DLL registered itself or the registration tool (found
// through the .NET key) did.
bool InstallPlugin(const tstring& dll, HKEY root = HKEY_LOCAL_MACHINE, const wchar_t* dotNetKey = kDotNetKey);

} // namespace math_plugins

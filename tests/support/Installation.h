#pragma once
// The installation the build makes (the program, its plug-ins, profiles,
// units and sample logs in <build>\install): what every test that starts
// the program or loads its plug-ins uses, as scripts/run.sh does.

#include <string>

// <build>\install, from the test program's own place (<build>\tests\<library>).
std::wstring InstallationFolder();
// A file or folder of the installation ("Plugins\\Vexlo.Delvarer.dll").
std::wstring InstalledFile(const std::wstring& name);

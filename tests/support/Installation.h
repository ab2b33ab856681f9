#pragma once
// The installation the build makes (the program, its plug-ins, profiles,
// units and sample logs in <build>\install): what every test that starts
// the program or loads its plug-ins uses, as scripts/run.sh does.

#include <string>

// The test program's own folder (<build>\tests\<library>): where tests
// keep their pictures and find the files the build puts beside them.
std::wstring TestProgramFolder();
// The build's tree, two folders above the test program.
std::wstring BuildFolder();
// <build>\install, from the test program's own place (<build>\tests\<library>).
std::wstring InstallationFolder();
// A file or folder of the installation ("Plugins\\Vexlo.Delvarer.dll").
std::wstring InstalledFile(const std::wstring& name);
// The "Plugins" folder beside the test program: a host running inside the
// test program loads plug-ins only from below its own program folder, so the
// build copies the installation's plug-in there.
std::wstring HostedPluginsFolder();

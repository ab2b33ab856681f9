/*
 * Derives each folder from the running program's path by cutting trailing parts and appending
 * fixed names; nothing checks that the result exists.
 */
#include "Installation.h"

#include <windows.h>

std::wstring TestProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring program = path;
    return program.substr(0, program.rfind(L'\\'));
}

std::wstring BuildFolder()
{
    std::wstring folder = TestProgramFolder();
    // Each pass drops one part: C:\b\tests\scatter becomes C:\b\tests, then C:\b.
    for (int i = 0; i < 2; ++i) folder = folder.substr(0, folder.rfind(L'\\'));
    return folder;
}

std::wstring InstallationFolder()
{
    return BuildFolder() + L"\\install";
}

std::wstring InstalledFile(const std::wstring& name)
{
    return InstallationFolder() + L"\\" + name;
}

std::wstring HostedPluginsFolder()
{
    return TestProgramFolder() + L"\\Plugins";
}

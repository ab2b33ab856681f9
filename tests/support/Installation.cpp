#include "Installation.h"

#include <windows.h>

std::wstring InstallationFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    for (int i = 0; i < 3; ++i) folder = folder.substr(0, folder.rfind(L'\\'));
    return folder + L"\\install";
}

std::wstring InstalledFile(const std::wstring& name)
{
    return InstallationFolder() + L"\\" + name;
}

std::wstring HostedPluginsFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring program = path;
    return program.substr(0, program.rfind(L'\\')) + L"\\Plugins";
}

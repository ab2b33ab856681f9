// A stand-in for the .NET registration tool: called as
// "RegAsm.exe" "<dll>" /codebase, it lists the assembly under the
// HKEY_LOCAL_MACHINE key named by VEXLO_PLUGIN_KEY as subkey
// "Vexlo.Test.Assembly" and exits with the code in VEXLO_REGASM_EXIT (0 when
// unset); any other command line exits with 2.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>

int main()
{
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!arguments || count != 3 || lstrcmpW(arguments[2], L"/codebase") != 0) return 2;
    wchar_t key[512] = {};
    if (!::GetEnvironmentVariableW(L"VEXLO_PLUGIN_KEY", key, 400)) return 3;
    lstrcatW(key, L"\\Vexlo.Test.Assembly");
    HKEY created = nullptr;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_WRITE, nullptr, &created, nullptr) == ERROR_SUCCESS)
        ::RegCloseKey(created);
    wchar_t exitCode[16] = {};
    return ::GetEnvironmentVariableW(L"VEXLO_REGASM_EXIT", exitCode, 16) ? _wtoi(exitCode) : 0;
}

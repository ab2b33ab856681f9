// A maths plug-in DLL whose registration entry point lists it under the
// HKEY_LOCAL_MACHINE key named by VEXLO_PLUGIN_KEY, as subkey
// "Vexlo.Test.SelfRegistered" with its display name as default value.
#include <windows.h>

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer()
{
    wchar_t key[512] = {};
    if (!::GetEnvironmentVariableW(L"VEXLO_PLUGIN_KEY", key, 400)) return E_FAIL;
    lstrcatW(key, L"\\Vexlo.Test.SelfRegistered");
    HKEY created = nullptr;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_WRITE, nullptr, &created, nullptr) != ERROR_SUCCESS)
        return E_FAIL;
    const wchar_t name[] = L"Self Registered Plugin";
    ::RegSetValueExW(created, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(name), sizeof(name));
    ::RegCloseKey(created);
    return S_OK;
}

#pragma once
// Where the data tests find their checked-in files.

#include <cstdlib>
#include <string>

// A file of tests/data/data (VEXLO_TEST_DATA when set, else "data" relative
// to the working folder tests/data).
inline std::wstring TestDataPath(const std::wstring& name)
{
    const wchar_t* folder = _wgetenv(L"VEXLO_TEST_DATA");
    return std::wstring(folder && *folder ? folder : L"data") + L"\\" + name;
}

// A file the library ships in its installation data folder.
inline std::wstring InstallDataPath(const std::wstring& name)
{
    return TestDataPath(L"..\\..\\..\\src\\data\\install\\" + name);
}

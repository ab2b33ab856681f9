#pragma once
// An open registry key, closed with the object, with typed reads and writes
// of its values.

#include <windows.h>

#include <string>

#include "platform/OwnedHandle.h"

namespace platform {

struct RegKeyTraits {
    static bool Free(HKEY key) noexcept { return ::RegCloseKey(key) == ERROR_SUCCESS; }
};

class RegKey : public OwnedHandle<HKEY, RegKeyTraits> {
public:
    using OwnedHandle::OwnedHandle;

    // Both answer the system's error code; the key is kept on success only.
    LONG Create(HKEY parent, const wchar_t* subKey, REGSAM access = KEY_READ | KEY_WRITE);
    LONG Open(HKEY parent, const wchar_t* subKey, REGSAM access = KEY_READ);

    // A string value of at most capacity - 1 characters; false when missing
    // or of another type.
    bool QueryString(const wchar_t* name, std::wstring& value, DWORD capacity = 256) const;
    bool QueryDWORD(const wchar_t* name, DWORD& value) const;
    // The name of the subkey at that index (at most capacity - 1
    // characters); false past the last one.
    bool EnumSubKey(DWORD index, std::wstring& name, DWORD capacity = 256) const;
    bool SetString(const wchar_t* name, const std::wstring& value);
    bool SetDWORD(const wchar_t* name, DWORD value);
    bool DeleteValue(const wchar_t* name);
};

} // namespace platform

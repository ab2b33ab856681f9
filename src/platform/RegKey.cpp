/*
 * Reads and writes registry keys through an owned handle. Create and Open return the system's
 * error code and attach a key only on success; the other methods answer with a bool and refuse a
 * null key. The queries leave the caller's variable untouched when they fail.
 */
#include "platform/RegKey.h"

#include <algorithm>
#include <vector>

namespace platform {

LONG RegKey::Create(HKEY parent, const wchar_t* subKey, REGSAM access)
{
    // Received in a local first, so a failed call does not disturb a key already held.
    HKEY key = nullptr;
    const LONG result =
        ::RegCreateKeyExW(parent, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr);
    if (result == ERROR_SUCCESS) Attach(key);
    return result;
}

LONG RegKey::Open(HKEY parent, const wchar_t* subKey, REGSAM access)
{
    HKEY key = nullptr;
    const LONG result = ::RegOpenKeyExW(parent, subKey, 0, access, &key);
    if (result == ERROR_SUCCESS) Attach(key);
    return result;
}

// The capacity counts characters, and a value that needs more makes the query fail instead of
// being cut to fit.
bool RegKey::QueryString(const wchar_t* name, std::wstring& value, DWORD capacity) const
{
    if (IsNull() || capacity == 0) return false;
    std::vector<wchar_t> buffer(capacity + 1, L'\0');
    DWORD type = 0;
    DWORD bytes = capacity * sizeof(wchar_t);
    if (::RegQueryValueExW(Handle(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes) !=
        ERROR_SUCCESS)
        return false;
    // Text of type REG_EXPAND_SZ is returned as stored, with its variables not replaced.
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    // The stored text need not be terminated.
    buffer[std::min<size_t>(bytes / sizeof(wchar_t), capacity - 1)] = L'\0';
    value = buffer.data();
    return true;
}

// Callers count index up from 0 until this returns false, which also happens when a name does not
// fit.
bool RegKey::EnumSubKey(DWORD index, std::wstring& name, DWORD capacity) const
{
    if (IsNull() || capacity == 0) return false;
    std::vector<wchar_t> buffer(capacity, L'\0');
    DWORD length = capacity;
    if (::RegEnumKeyExW(Handle(), index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    // On success the length leaves out the terminator.
    name.assign(buffer.data(), length);
    return true;
}

bool RegKey::QueryDWORD(const wchar_t* name, DWORD& value) const
{
    if (IsNull()) return false;
    DWORD type = 0;
    DWORD data = 0;
    DWORD bytes = sizeof(data);
    if (::RegQueryValueExW(Handle(), name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &bytes) != ERROR_SUCCESS)
        return false;
    if (type != REG_DWORD || bytes != sizeof(data)) return false;
    value = data;
    return true;
}

bool RegKey::SetString(const wchar_t* name, const std::wstring& value)
{
    // The terminator is stored too: "abc" takes 8 bytes.
    const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return !IsNull() && ::RegSetValueExW(Handle(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                         bytes) == ERROR_SUCCESS;
}

bool RegKey::SetDWORD(const wchar_t* name, DWORD value)
{
    return !IsNull() &&
           ::RegSetValueExW(Handle(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
               ERROR_SUCCESS;
}

bool RegKey::DeleteValue(const wchar_t* name)
{
    return !IsNull() && ::RegDeleteValueW(Handle(), name) == ERROR_SUCCESS;
}

} // namespace platform

/*
 * Reads, writes and deletes single preference values in the registry. A value is addressed by hive
 * number, group key path and a value path that may itself contain subkeys; OpenValueKey joins
 * these into one key and a value name. Reads tell an absent value from a malformed one, so that
 * callers can report only the latter. Writing creates missing keys, and deleting removes subkeys
 * that have become empty.
 */
#include "host/prefs/PrefRegistry.h"

#include "platform/RegKey.h"

namespace {

constexpr REGSAM kReadAccess = KEY_READ;
// Read access is needed beside the write rights because DeleteBelow checks through the same handle
// whether the key has become empty.
constexpr REGSAM kWriteAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

// Splits "A\B\Name" into the subkey path "A\B" and the value name "Name".
void SplitValuePath(const tstring& valuePath, tstring& subKeys, tstring& name)
{
    const size_t slash = valuePath.rfind(L'\\');
    if (slash == tstring::npos) {
        subKeys.clear();
        name = valuePath;
        return;
    }
    subKeys = tstring(valuePath, 0, slash);
    name = tstring(valuePath, slash + 1);
}

tstring JoinKey(const tstring& groupPath, const tstring& subKeys)
{
    // A value path without a backslash has no subkeys, and its value lies directly in the group's
    // key.
    return subKeys.empty() ? groupPath : tstring(groupPath + L"\\" + subKeys);
}

// Opens the key holding the value: for reading only, or for writing with
// every missing key on the way created. False when that fails.
bool OpenValueKey(int hive, const tstring& groupPath, const tstring& valuePath, bool forWriting, platform::RegKey& key,
                  tstring& name)
{
    const HKEY root = CPrefRegistry::HiveFor(hive);
    if (!root) return false;
    tstring subKeys;
    SplitValuePath(valuePath, subKeys, name);
    const tstring path = JoinKey(groupPath, subKeys);
    const LONG status = forWriting ? key.Create(root, path.c_str(), kWriteAccess) : key.Open(root, path.c_str(), kReadAccess);
    return status == ERROR_SUCCESS;
}

// A key with neither subkeys nor named values; the unnamed default value
// does not count, nor does a key whose counts cannot be read.
bool IsEmptyKey(HKEY key)
{
    DWORD subKeys = 0;
    DWORD values = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS) {
        return true;
    }
    if (subKeys) return false;
    if (values == 0) return true;
    if (values > 1) return false;
    DWORD nameLength = 0;
    // With a single value left, the key is empty only if that value is the unnamed default, which
    // this query looks up by its empty name.
    return RegQueryValueExW(key, L"", nullptr, nullptr, nullptr, &nameLength) == ERROR_SUCCESS;
}

// Deletes the value under parent\path and then the emptied subkeys on the
// way back up.
bool DeleteBelow(HKEY parent, const tstring& path)
{
    // Each call peels off one subkey. For Channel Select\View it opens Channel Select, deletes
    // View in it, and then removes Channel Select unless something such as Sort is still there.
    // The group's own key is the starting parent and is not removed.
    const size_t slash = path.find(L'\\');
    if (slash == tstring::npos) return RegDeleteValueW(parent, path.c_str()) == ERROR_SUCCESS;
    const tstring subKeyName(path, 0, slash);
    platform::RegKey subKey;
    if (subKey.Open(parent, subKeyName.c_str(), kWriteAccess) != ERROR_SUCCESS) return false;
    const bool deleted = DeleteBelow(subKey, tstring(path, slash + 1));
    const bool empty = IsEmptyKey(subKey);
    // The handle is let go before the key is deleted, since Windows keeps a deleted key around
    // until its last handle closes.
    subKey.Reset();
    if (empty) RegDeleteKeyW(parent, subKeyName.c_str());
    // Reports on the value alone; failing to remove an emptied subkey does not change the result.
    return deleted;
}

} // namespace

HKEY CPrefRegistry::HiveFor(int hive)
{
    // Bit 2 is tested first, so 3 means the local machine. A number with neither bit has no root,
    // and the operations on it fail or report Absent.
    if (hive & 2) return HKEY_LOCAL_MACHINE;
    if (hive & 1) return HKEY_CURRENT_USER;
    return nullptr;
}

PrefReadResult CPrefRegistry::ReadString(int hive, const tstring& groupPath, const tstring& valuePath,
                                         tstring& value) const
{
    platform::RegKey key;
    tstring name;
    // A key that cannot be opened, for whatever reason, counts as an absent value.
    if (!OpenValueKey(hive, groupPath, valuePath, false, key, name)) return PrefReadResult::Absent;
    wchar_t buffer[kMaxStringChars] = {};
    DWORD type = 0;
    // Sizes are in bytes, here and in the result; a value larger than the buffer fails the query
    // and is reported as malformed.
    DWORD size = sizeof(buffer);
    const LONG status = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    if (status == ERROR_FILE_NOT_FOUND) return PrefReadResult::Absent;
    if (status != ERROR_SUCCESS) return PrefReadResult::Malformed;  // too long, among others
    if (type != REG_SZ && type != REG_EXPAND_SZ) return PrefReadResult::Malformed;
    const DWORD chars = size / sizeof(wchar_t);
    // The registry does not guarantee a terminator, so it is checked before the buffer is used as
    // a string. The text en is stored as 6 bytes, which makes 3 characters with the terminator at
    // index 2. An odd byte count or no data is malformed.
    if (size % sizeof(wchar_t) != 0 || chars == 0 || buffer[chars - 1] != L'\0') return PrefReadResult::Malformed;
    value.assign(buffer);
    return PrefReadResult::Read;
}

PrefReadResult CPrefRegistry::ReadInt(int hive, const tstring& groupPath, const tstring& valuePath, int& value) const
{
    platform::RegKey key;
    tstring name;
    if (!OpenValueKey(hive, groupPath, valuePath, false, key, name)) return PrefReadResult::Absent;
    DWORD data = 0;
    DWORD type = 0;
    DWORD size = sizeof(data);
    const LONG status = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    if (status == ERROR_FILE_NOT_FOUND) return PrefReadResult::Absent;
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(data)) return PrefReadResult::Malformed;
    // The bits are reinterpreted as signed, so 0xFFFFFFFF reads as -1; WriteInt does the reverse.
    value = static_cast<int>(data);
    return PrefReadResult::Read;
}

bool CPrefRegistry::WriteString(int hive, const tstring& groupPath, const tstring& valuePath,
                                const tstring& value) const
{
    platform::RegKey key;
    tstring name;
    if (!OpenValueKey(hive, groupPath, valuePath, true, key, name)) return false;
    // The size counts bytes and includes the terminator that ReadString insists on: en takes (2 +
    // 1) * 2 = 6.
    const DWORD size = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), size) ==
           ERROR_SUCCESS;
}

bool CPrefRegistry::WriteInt(int hive, const tstring& groupPath, const tstring& valuePath, int value) const
{
    platform::RegKey key;
    tstring name;
    if (!OpenValueKey(hive, groupPath, valuePath, true, key, name)) return false;
    const DWORD data = static_cast<DWORD>(value);
    return RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data)) ==
           ERROR_SUCCESS;
}

bool CPrefRegistry::DeleteValue(int hive, const tstring& groupPath, const tstring& valuePath) const
{
    const HKEY root = HiveFor(hive);
    if (!root) return false;
    platform::RegKey groupKey;
    // Opened, not created: deleting from a group that has no key returns false and leaves nothing
    // behind.
    if (groupKey.Open(root, groupPath.c_str(), kWriteAccess) != ERROR_SUCCESS) return false;
    return DeleteBelow(groupKey, valuePath);
}

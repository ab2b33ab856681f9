#pragma once
// Registry access of the preferences: a value path under a group key, where
// each backslash of the path separates a subkey from the rest. Hive selector
// bit 1 is HKEY_CURRENT_USER, bit 2 HKEY_LOCAL_MACHINE (which wins when both
// are set); with neither nothing is read or written.

#include <windows.h>

#include "core/tstring.h"

// What a read found.
enum class PrefReadResult {
    Read,       // the value was taken
    Absent,     // no key or no value: not worth a word
    Malformed,  // a value of the wrong type, size or termination
};

class CPrefRegistry {
public:
    // Strings fit, terminator included, in this many characters.
    static constexpr DWORD kMaxStringChars = 260;

    static HKEY HiveFor(int hive);

    // Keys are opened for reading only: a standard user may read the
    // machine-wide values but not change them.
    PrefReadResult ReadString(int hive, const tstring& groupPath, const tstring& valuePath, tstring& value) const;
    PrefReadResult ReadInt(int hive, const tstring& groupPath, const tstring& valuePath, int& value) const;
    bool WriteString(int hive, const tstring& groupPath, const tstring& valuePath, const tstring& value) const;
    bool WriteInt(int hive, const tstring& groupPath, const tstring& valuePath, int value) const;
    // Removes the value, then each subkey on its path that is left empty;
    // the group key itself stays. The answer is whether the value went.
    bool DeleteValue(int hive, const tstring& groupPath, const tstring& valuePath) const;
};

#pragma once
// The profile file ("Profile.xml" of a kind and locale): the profile's
// name, its marker and range rules, its data views and group names. The
// file is only read.

#include "core/tstring.h"

class CProfile;

// Reads the file into the profile. False, with the profile unchanged and a
// message naming the file and the fault in error, when the file cannot be
// read or parsed or holds no "Profile" element with a "Name". Warnings about
// parts that were skipped (built-in rules this kind does not have) are
// appended to warnings when given.
bool ReadProfileFile(const tstring& path, CProfile& profile, tstring* error = nullptr, tstring* warnings = nullptr);

// The profile file's path: the profiles folder, the kind, the locale,
// "Analysis" and "Profile.xml" joined as folders (empty parts skipped).
tstring MakeProfileFilePath(const tstring& profilesFolder, const tstring& kind, const tstring& locale);

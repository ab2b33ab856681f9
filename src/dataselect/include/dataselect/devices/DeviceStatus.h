#pragma once
// What the device programs leave behind and how their versions are named:
// the version codes of their registry subkeys, the choice of an installed
// program for a log's version, the download status file "LASTLOG.TMP" and
// the engine-control-unit program a status or a log names.

#include <string>
#include <vector>

#include "core/tstring.h"

// "3.41" gives 34 (major x 10 + the first digit after the point), "4.0"
// gives 40; missing digits count as 0, no text gives 0.
int DeviceVersionCode(const tstring& text);
// Two version characters as a code: '1', '2' give 12; -1 unless both are
// digits.
int DigitsToVersion(wchar_t tens, wchar_t units);

// One installed version of a program family, in enumeration order.
struct DeviceProgramEntry {
    tstring deviceType;
    tstring displayName;
    tstring versionText;
    tstring programPath;
};

// The program for a version code: the entry of that code, else the first
// newer one; a dash program newer by a whole generation (code 40 or more)
// is not taken. Empty when none fits.
tstring FindDeviceProgram(const std::vector<DeviceProgramEntry>& entries, int code, bool dash);

// A dash download's status file: the status in its first two characters,
// for status 0 the log's path after them (line breaks removed, from the
// first comma on when there is one). Empty unless the status is 0.
tstring ReadDashStatus(const std::string& bytes);

struct EcuStatus {
    int status = -1;            // -1 when the file holds no status
    tstring path;               // status 0: the downloaded log
    tstring deviceType;         // status 4: the program another unit needs
    tstring versionText;
};
// An engine-control-unit download's status file: "<status>," then, for
// status 0, the log's path, for status 4, the device type and the version
// text as further fields. A status 4 without both fields reads as no
// status.
EcuStatus ReadEcuStatus(const std::string& bytes);

// The default program of an engine-control unit, "C:\Vexlo\<type>-v<code>
// \Bexa.exe", or empty when the type is not one of the units' own names or
// the version gives no code: a name taken from a log or a status file never
// leaves the folder. The version code comes from the status file's version
// text (its second and fourth characters) or from a log's version.
tstring DefaultEcuProgram(const tstring& deviceType, const tstring& versionText, bool fromStatus);

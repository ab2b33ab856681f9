#pragma once
// Texts of a logged-data file as the log reader shows them: field decoding,
// the log date and time in the user's formats, the file size, the device
// name mapping and the device version.

#include <cstdint>
#include <string>

#include "core/tstring.h"

class IQuantityMgr;

// The field's bytes up to the first zero byte (at most length), decoded as
// UTF-8.
tstring ReadUtf8Text(const char* field, size_t length);
// The same decoded from code page 437, as UTF-8, trailing blanks and tabs
// removed.
std::string ReadOemText(const char* field, size_t length);

// "day/month/year" in the user's short date format; empty when the text
// does not give a valid date.
tstring FormatLogDate(const std::string& field);
// "hour:minute:second" in the user's time format without seconds; empty
// when the text does not give a valid time.
tstring FormatLogTime(const std::string& field);
// The fields parsed as the reader parses them; false when fewer than three
// numbers were read.
bool ParseLogDate(const std::string& field, int& day, int& month, int& year);
bool ParseLogTime(const std::string& field, int& hour, int& minute, int& second);

// "1023Bytes", "0.00Mb", "1.00Gb".
tstring FormatLogFileSize(uint64_t size);

// The stored device type as the system names it ("Uvo" is "Zorvik").
tstring MapDeviceType(const tstring& storedType);

// The "Device Version" text (such as "1.13") as version x 100, rounded to
// the nearest whole number; 0 for an empty or unreadable text.
uint16_t ParseDeviceVersion(const tstring& text);

// The unit of that symbol in any quantity of the manager: its quantity's
// symbol and its own symbol. False (both left as they were) without a
// manager or when no unit has the symbol.
bool LookupUnit(IQuantityMgr* manager, const std::string& text, std::string& quantitySymbol, std::string& unitSymbol);

// 1 (previous) for a quantity symbol that is empty or "s", else 3 (linear).
int DefaultInterpolationMode(const std::string& quantitySymbol);

/*
 * Turns the raw text fields of a log into strings for display, and into dates, times, versions and
 * unit symbols. The functions keep no state between them. Input that cannot be parsed gives an
 * empty string, zero or false, so callers must allow for those results.
 */
#include "data/ldfile/LdTextFields.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "core/NumberHelpers.h"
#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "core/ValueText.h"

namespace {

constexpr UINT kOemUnitCodePage = 437;
constexpr int kLogDateCapacity = 32;

std::string FieldPrefix(const std::string& field)
{
    const size_t end = field.find('\0');
    return end == std::string::npos ? field : field.substr(0, end);
}

tstring Decode(UINT codePage, const char* bytes, size_t length)
{
    // The field need not hold a closing zero; the first one within length ends the text, otherwise
    // all of it counts.
    const char* end = static_cast<const char*>(std::memchr(bytes, 0, length));
    const int size = static_cast<int>(end ? end - bytes : length);
    if (size == 0) return {};
    // The first call only measures; the second fills a string of exactly that size.
    const int wide = MultiByteToWideChar(codePage, 0, bytes, size, nullptr, 0);
    if (wide <= 0) return {};
    tstring text(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(codePage, 0, bytes, size, text.data(), wide);
    return text;
}

}  // namespace

tstring ReadUtf8Text(const char* field, size_t length)
{
    return Decode(CP_UTF8, field, length);
}

std::string ReadOemText(const char* field, size_t length)
{
    // Goes through UTF-16, because a code page 437 byte above 0x7F means something else in UTF-8:
    // the degree sign is F8 there and C2 B0 in UTF-8.
    std::string text = ToUtf8(Decode(kOemUnitCodePage, field, length));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

bool ParseLogDate(const std::string& field, int& day, int& month, int& year)
{
    short d = 0, m = 0, y = 0;
    // The outputs are set only when all three numbers were found, so a failed parse leaves the
    // caller's values alone.
    if (std::sscanf(FieldPrefix(field).c_str(), "%hd/%hd/%hd", &d, &m, &y) != 3) return false;
    day = d;
    month = m;
    year = y;
    return true;
}

bool ParseLogTime(const std::string& field, int& hour, int& minute, int& second)
{
    short h = 0, m = 0, s = 0;
    if (std::sscanf(FieldPrefix(field).c_str(), "%hd:%hd:%hd", &h, &m, &s) != 3) return false;
    hour = h;
    minute = m;
    second = s;
    return true;
}

tstring FormatLogDate(const std::string& field)
{
    int day = 0, month = 0, year = 0;
    if (!ParseLogDate(field, day, month, year)) return {};
    // SYSTEMTIME covers the years 1601 to 30827. A date such as 31 February passes this test, but
    // GetDateFormatW then fails and the result is empty as well.
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1601 || year > 30827) return {};
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    wchar_t text[kLogDateCapacity] = {};
    if (!GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, text, kLogDateCapacity)) return {};
    return text;
}

tstring FormatLogTime(const std::string& field)
{
    int hour = 0, minute = 0, second = 0;
    if (!ParseLogTime(field, hour, minute, second)) return {};
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return {};
    SYSTEMTIME time{};
    // Any valid date will do, as only the time is formatted.
    time.wYear = 2000;
    time.wMonth = 1;
    time.wDay = 1;
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    wchar_t text[kLogDateCapacity] = {};
    if (!GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, text, kLogDateCapacity)) return {};
    return text;
}

tstring FormatLogFileSize(uint64_t size)
{
    if (size < 1024) return FormatString(L"%dBytes", static_cast<int>(size));
    // There is no kilobyte step: everything from 1024 bytes to below 1 GiB is shown in units of
    // 1048576 bytes, so 1572864 gives "1.50Mb".
    if (size < (1ull << 30)) return FormatString(L"%.2fMb", static_cast<double>(size) / 1048576.0);
    return FormatString(L"%.2fGb", static_cast<double>(size) / 1073741824.0);
}

tstring MapDeviceType(const tstring& storedType)
{
    static const struct {
        const wchar_t* stored;
        const wchar_t* shown;
    } kMap[] = {{L"Uvo", L"Zorvik"}, {L"Pell", L"Quaz"}, {L"Rask", L"Quazix"}, {L"Wexa", L"Zorv"}};
    for (const auto& entry : kMap) {
        if (storedType == entry.stored) return entry.shown;
    }
    // The comparison is exact, case included; a type outside the table is shown as stored.
    return storedType;
}

uint16_t ParseDeviceVersion(const tstring& text)
{
    double version = 0.0;
    if (text.empty() || !ParseDoubleText(text.c_str(), version)) return 0;
    // Truncating would turn "1.13" (1.12999...) into 112.
    const double scaled = RoundToNearest(version * 100.0);
    // Versions are held in hundredths, so "1.30" gives 130 and the largest that fits is "655.35".
    // Zero is also the answer for text that is no number.
    if (scaled < 0 || scaled > 65535) return 0;
    return static_cast<uint16_t>(scaled);
}

bool LookupUnit(IQuantityMgr* manager, const std::string& text, std::string& quantitySymbol, std::string& unitSymbol)
{
    // Without a manager or a match, both output strings stay as they were.
    IUnit* unit = manager ? manager->FindUnit(text) : nullptr;
    if (!unit) return false;
    IQuantity* quantity = unit->GetQuantity();
    quantitySymbol = quantity ? quantity->GetSymbol() : std::string();
    unitSymbol = unit->GetSymbol();
    return true;
}

int DefaultInterpolationMode(const std::string& quantitySymbol)
{
    // The || binds before the ?:, so an empty symbol and "s" both give 1, and other symbols give
    // 3.
    return quantitySymbol.empty() || quantitySymbol == "s" ? 1 : 3;
}

/*
 * Turns version texts into comparable numbers, picks a program for a version and reads the status
 * texts that device programs leave behind. Versions are handled as tenths, so 2.5 is 25
 * throughout. The dash and engine-control readers take different layouts but share the number,
 * line break and comma helpers. Nothing here touches files or the registry; bad input comes back
 * as an empty string, 0, -1 or an unfilled result.
 */
#include "dataselect/devices/DeviceStatus.h"

#include <cwctype>

#include "core/TextConversion.h"

namespace {

// The status file is read no further than this.
constexpr size_t kStatusBytes = 262;

// The engine-control units' own type names.
const wchar_t* const kEcuTypes[] = {L"Zorvik", L"Selk", L"Quazel", L"Zorv", L"Quaz", L"Quazix"};

// Drops breaks anywhere in the text, not just at its end, after decoding it as UTF-8.
tstring WithoutLineBreaks(const std::string& bytes)
{
    tstring text = FromUtf8(bytes);
    tstring kept;
    for (wchar_t c : text)
        if (c != L'\r' && c != L'\n') kept += c;
    return kept;
}

// The leading decimal number, and where it ends; false without one.
bool ReadStatus(const std::string& text, int& status, size_t& end)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative || (i < text.size() && text[i] == '+')) ++i;
    const size_t digits = i;
    // Digits stop once the value reaches a million, which keeps it within an int: "12345678" gives
    // 1234567.
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 1000000) value = value * 10 + (text[i++] - '0');
    if (i == digits) return false;
    status = static_cast<int>(negative ? -value : value);
    end = i;
    return true;
}

// Gives one field more than there are commas, so an empty text yields one empty field.
std::vector<tstring> SplitAtCommas(const tstring& text)
{
    std::vector<tstring> fields(1);
    for (wchar_t c : text) {
        if (c == L',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

} // namespace

// Just the first decimal counts: "4.0" gives 40, "3.95" gives 39 and "12" gives 120. No leading
// digit, or a major number above 100000, gives 0.
int DeviceVersionCode(const tstring& text)
{
    size_t i = 0;
    int major = 0;
    bool any = false;
    while (i < text.size() && std::iswdigit(text[i])) {
        major = major * 10 + (text[i++] - L'0');
        any = true;
        if (major > 100000) return 0;
    }
    if (!any) return 0;
    int tenth = 0;
    if (i < text.size() && text[i] == L'.' && i + 1 < text.size() && std::iswdigit(text[i + 1])) tenth = text[i + 1] - L'0';
    return major * 10 + tenth;
}

int DigitsToVersion(wchar_t tens, wchar_t units)
{
    if (tens < L'0' || tens > L'9' || units < L'0' || units > L'9') return -1;
    return (tens - L'0') * 10 + (units - L'0');
}

tstring FindDeviceProgram(const std::vector<DeviceProgramEntry>& entries, int code, bool dash)
{
    // Exact matches are sought through the whole list first, as a newer version may stand before
    // the right one.
    for (const DeviceProgramEntry& entry : entries)
        if (DeviceVersionCode(entry.versionText) == code) return entry.programPath;
    for (const DeviceProgramEntry& entry : entries) {
        const int version = DeviceVersionCode(entry.versionText);
        if (version <= code) continue;
        // The first newer entry in list order decides. For a dash with code 35, a 3.8 program is
        // taken but a 4.1 program ends the search with nothing.
        return dash && version >= 40 ? tstring() : entry.programPath;
    }
    return tstring();
}

tstring ReadDashStatus(const std::string& bytes)
{
    const std::string file = bytes.substr(0, kStatusBytes);
    int status = -1;
    size_t end = 0;
    if (!ReadStatus(file.substr(0, 2), status, end) || status != 0) return tstring();
    // The bound matters for a file of one byte, where substr(2) would throw.
    tstring path = WithoutLineBreaks(file.substr(std::min<size_t>(2, file.size())));
    if (const size_t comma = path.find(L','); comma != tstring::npos) path = tstring(path.substr(comma + 1));
    return path;
}

EcuStatus ReadEcuStatus(const std::string& bytes)
{
    EcuStatus result;
    const std::string file = bytes.substr(0, kStatusBytes);
    int status = -1;
    size_t end = 0;
    if (!ReadStatus(file, status, end)) return result;
    const tstring text = WithoutLineBreaks(file);
    if (status == 0) {
        const size_t comma = text.find(L',');
        result.status = 0;
        result.path = comma == tstring::npos ? text : tstring(text.substr(comma + 1));
        return result;
    }
    if (status == 4) {
        const std::vector<tstring> fields = SplitAtCommas(text);
        // A hand-over such as "4,Selk,V2.5" needs both type and version; lacking either, 4 is not
        // reported.
        if (fields.size() < 3 || fields[1].empty() || fields[2].empty()) return result;
        result.status = 4;
        result.deviceType = fields[1];
        result.versionText = fields[2];
        return result;
    }
    result.status = status;
    return result;
}

tstring DefaultEcuProgram(const tstring& deviceType, const tstring& versionText, bool fromStatus)
{
    bool known = false;
    for (const wchar_t* type : kEcuTypes) known = known || deviceType == type;
    if (!known) return tstring();
    int code = -1;
    if (fromStatus)
        code = versionText.size() >= 4 ? DigitsToVersion(versionText[1], versionText[3]) : -1;
    else
        code = DeviceVersionCode(versionText);
    // Catches unreadable status texts, since DeviceVersionCode gives no negative codes.
    if (code < 0) return tstring();
    // Two digits are kept for status versions: digits 0 and 5 give "Zorvik-v05". The path is built
    // without checking that it exists.
    const tstring folder = fromStatus ? FormatString(L"%s-v%02d", deviceType.c_str(), code)
                                      : FormatString(L"%s-v%d", deviceType.c_str(), code);
    return L"C:\\Vexlo\\" + folder + L"\\Bexa.exe";
}

/*
 * Turns numbers, colors and fonts into text and back. Numbers are written with as few digits as
 * still read back to the same value, which the formatter tests with the same parser that
 * ParseDoubleText and ParseFloatText use. The parsers return false on bad input and set the output
 * just when the whole value has been read.
 */
#include "core/ValueText.h"

#include <charconv>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string>

namespace {

// The field order must match kFontTextScan. The five LONG members use %ld; the eight BYTE members
// are promoted to int when passed and use %d.
const wchar_t kFontTextFormat[] = L"%ld,%ld,%ld,%ld,%ld,%d,%d,%d,%d,%d,%d,%d,%d,%s";
// The same fields read back; the face name to a double quote, at most what a
// LOGFONT holds (LF_FACESIZE - 1 characters).
const wchar_t kFontTextScan[] = L"%ld,%ld,%ld,%ld,%ld,%d,%d,%d,%d,%d,%d,%d,%d,%31l[^\"]";
// The scan width is a literal 31, so it would not follow a change of LF_FACESIZE by itself.
static_assert(LF_FACESIZE == 32, "the face name width in kFontTextScan");

// The number's ASCII characters after leading blanks, with a '+' sign
// dropped (from_chars takes only '-').
std::string NumberChars(const wchar_t* text)
{
    std::string chars;
    if (!text) return chars;
    while (*text && iswspace(*text)) ++text;
    if (*text == L'+') {
        ++text;
        // Gives up on "+-5" with no characters, so the parse fails; with the plus sign dropped it
        // would otherwise read as -5.
        if (*text == L'-') return chars;
    }
    // Stops at the first non-ASCII character, because the cast would turn some of them into
    // digits: 0x131 would become 0x31, which is '1'.
    for (; *text && *text < 0x80; ++text) chars.push_back(static_cast<char>(*text));
    return chars;
}

template <typename T>
bool ParseNumber(const wchar_t* text, T& value)
{
    const std::string chars = NumberChars(text);
    T parsed{};
    // Where the parse stopped is not checked, so "12.5 km" reads as 12.5. Text without a number
    // and a number out of range for T both set ec.
    const auto result = std::from_chars(chars.data(), chars.data() + chars.size(), parsed, std::chars_format::general);
    if (result.ec != std::errc()) return false;
    value = parsed;
    return true;
}

// The shortest "%.Ng" (N from 6 up) that reads back as the same value.
template <typename T>
tstring FormatRoundTrip(T value, int maxDigits)
{
    tstring text;
    // The runtime's "1.#INF" and "1.#QNAN" would read back as 1.
    if (std::isnan(value)) return L"nan";
    if (std::isinf(value)) return value < 0 ? L"-inf" : L"inf";
    // Reading back as T matters for float: 0.1f is not exactly 0.1 as a double, yet "0.1" reads
    // back as the same float and is returned at six digits. A double of 1/3 goes on to 16 digits.
    for (int digits = 6; digits < maxDigits; ++digits) {
        text.Format(L"%.*g", digits, static_cast<double>(value));
        T back{};
        if (ParseNumber(text.c_str(), back) && back == value) return text;
    }
    // Needs no test, as the callers pass the digit count that is enough for any value of the type:
    // 17 for double, 9 for float.
    return text.Format(L"%.*g", maxDigits, static_cast<double>(value));
}

} // namespace

tstring FormatDoubleText(double value)
{
    return FormatRoundTrip(value, 17);
}

tstring FormatFloatText(float value)
{
    return FormatRoundTrip(value, 9);
}

bool ParseDoubleText(const wchar_t* text, double& value)
{
    return ParseNumber(text, value);
}

bool ParseFloatText(const wchar_t* text, float& value)
{
    return ParseNumber(text, value);
}

tstring FormatColorText(COLORREF color)
{
    return FormatString(L"%d,%d,%d", GetRValue(color), GetGValue(color), GetBValue(color));
}

bool ParseColorText(const wchar_t* text, COLORREF& color)
{
    if (!text) return false;
    int red = 0, green = 0, blue = 0;
    if (swscanf(text, L"%d,%d,%d", &red, &green, &blue) != 3) return false;
    // Each part keeps its low eight bits, so 300 becomes 44 and -1 becomes 255.
    color = RGB(red & 0xFF, green & 0xFF, blue & 0xFF);
    return true;
}

tstring FormatFontText(const LOGFONTW& font)
{
    // The bounded length copes with a face name that fills the array without a terminator.
    const tstring face(font.lfFaceName, wcsnlen(font.lfFaceName, LF_FACESIZE));
    return FormatString(kFontTextFormat, font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation,
                        font.lfWeight, font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet,
                        font.lfOutPrecision, font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily, face.c_str());
}

bool ParseFontText(const wchar_t* text, LOGFONTW& font)
{
    if (!text) return false;
    LOGFONTW read{};
    // %d stores a whole int, so the BYTE members are read through this array; scanning straight
    // into them would overwrite their neighbours.
    int bytes[8] = {};
    // All 14 fields must convert, and the face name needs at least one character to count.
    if (swscanf(text, kFontTextScan, &read.lfHeight, &read.lfWidth, &read.lfEscapement, &read.lfOrientation,
                &read.lfWeight, &bytes[0], &bytes[1], &bytes[2], &bytes[3], &bytes[4], &bytes[5], &bytes[6], &bytes[7],
                read.lfFaceName) != 14)
        return false;
    BYTE* const fields[8] = {&read.lfItalic,  &read.lfUnderline,    &read.lfStrikeOut,
                             &read.lfCharSet, &read.lfOutPrecision, &read.lfClipPrecision,
                             &read.lfQuality, &read.lfPitchAndFamily};
    for (int i = 0; i < 8; ++i) *fields[i] = static_cast<BYTE>(bytes[i] & 0xFF);
    // Assigned last, so a failed parse leaves the caller's font as it was.
    font = read;
    return true;
}

#include "data/markers/TimeText.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

namespace {

constexpr wchar_t kTimeSeparator = L':';
constexpr wchar_t kDecimalSeparator = L'.';

// Reads the text the way the C library's scanf reads "%d", "%s" and literal
// characters, bounded and without overflow.
class TimeTextReader {
public:
    explicit TimeTextReader(const wchar_t* text) : m_at(text) {}

    bool Number(long long& value)
    {
        SkipBlanks();
        const wchar_t* at = m_at;
        bool negative = false;
        if (*at == L'+' || *at == L'-') negative = *at++ == L'-';
        if (!std::iswdigit(*at)) return false;
        long long n = 0;
        for (; std::iswdigit(*at); ++at) {
            if (n < 1000000000000LL) n = n * 10 + (*at - L'0');
        }
        m_at = at;
        value = negative ? -n : n;
        return true;
    }
    bool Literal(wchar_t c)
    {
        if (*m_at != c) return false;
        ++m_at;
        return true;
    }
    // A word of at least one character; its first three digits count as
    // hundreds, tens and units of milliseconds, and it ends at the first
    // character that is not a digit.
    bool Fraction(long long& milliseconds)
    {
        SkipBlanks();
        if (*m_at == 0 || std::iswspace(*m_at)) return false;
        static constexpr long long kWeights[] = {100, 10, 1};
        milliseconds = 0;
        for (int i = 0; i < 3 && std::iswdigit(m_at[i]); ++i) milliseconds += (m_at[i] - L'0') * kWeights[i];
        while (*m_at && !std::iswspace(*m_at)) ++m_at;
        return true;
    }

private:
    void SkipBlanks()
    {
        while (std::iswspace(*m_at)) ++m_at;
    }

    const wchar_t* m_at;
};

long long Magnitude(long long value)
{
    return value < 0 ? -value : value;
}

// Milliseconds of one layout; false when the text does not match it.
bool ReadLayout(const wchar_t* text, int form, long long& ms)
{
    TimeTextReader reader(text);
    long long a = 0, b = 0, c = 0, fraction = 0;
    switch (form) {
    case TF_HHMM:
        if (!reader.Number(a) || !reader.Literal(L':') || !reader.Number(b)) return false;
        ms = (Magnitude(a) * 60 + b) * 60000;
        break;
    case TF_HHMMSS:
        if (!reader.Number(a) || !reader.Literal(L':') || !reader.Number(b) || !reader.Literal(L':') ||
            !reader.Number(c))
            return false;
        ms = (Magnitude(a) * 3600 + b * 60 + c) * 1000;
        break;
    case TF_MMSS:
        if (!reader.Number(a) || !reader.Literal(L':') || !reader.Number(b)) return false;
        ms = (Magnitude(a) * 60 + b) * 1000;
        break;
    case TF_MMSSHH:
        if (!reader.Number(a) || !reader.Literal(L':') || !reader.Number(b) || !reader.Literal(kDecimalSeparator) ||
            !reader.Fraction(fraction))
            return false;
        ms = (Magnitude(a) * 60 + b) * 1000 + fraction;
        break;
    case TF_SSHH:
        if (!reader.Number(a) || !reader.Literal(kDecimalSeparator) || !reader.Fraction(fraction)) return false;
        ms = Magnitude(a) * 1000 + fraction;
        break;
    case TF_SS:
        if (!reader.Number(a)) return false;
        ms = a * 1000;
        return true;
    default:
        return false;
    }
    if (a < 0) ms = -ms;
    return true;
}

// ".%s": the fraction alone.
bool ReadFractionOnly(const wchar_t* text, long long& ms)
{
    TimeTextReader reader(text);
    return reader.Literal(kDecimalSeparator) && reader.Fraction(ms);
}

}  // namespace

bool ParseTimeValue(const tstring& text, int code, double& microseconds)
{
    const int form = code & ~TF_SIGN;
    const wchar_t* start = text.c_str();
    while (std::iswspace(*start)) ++start;
    const bool negative = *start == L'-';
    long long ms = 0;
    double value = 0;
    if (ReadLayout(start, form, ms)) {
        value = static_cast<double>(ms) * 1000.0;
    } else if (form == TF_SSHH && ReadFractionOnly(start, ms)) {
        value = static_cast<double>(ms) * 1000.0;
    } else {
        // The shorter layout's result stands as it is.
        int fallback = 0;
        if (form == TF_HHMMSS) fallback = TF_HHMM;
        if (form == TF_MMSSHH) fallback = TF_MMSS;
        if (form == TF_SSHH) fallback = TF_SS;
        if (!fallback || !ParseTimeValue(text, fallback, value)) return false;
    }
    if (negative && value > 0) value = -value;
    microseconds = value;
    return true;
}

bool ParseWholeTimeValue(const tstring& text, int code, double& microseconds)
{
    const int form = code & ~TF_SIGN;
    int allowedSeparators = 0;
    if (form == TF_HHMM || form == TF_MMSS || form == TF_MMSSHH) allowedSeparators = 1;
    if (form == TF_HHMMSS) allowedSeparators = 2;
    size_t end = text.size();
    while (end > 0 && std::iswspace(text[end - 1])) --end;
    size_t at = 0;
    while (at < end && std::iswspace(text[at])) ++at;
    if (at < end && (text[at] == L'-' || text[at] == L'+')) ++at;
    int separators = 0;
    int points = 0;
    for (; at < end; ++at) {
        const wchar_t c = text[at];
        if (c == kTimeSeparator && points == 0) {
            ++separators;
        } else if (c == kDecimalSeparator) {
            ++points;
        } else if (!std::iswdigit(c)) {
            return false;
        }
    }
    if (separators > allowedSeparators || points > 1) return false;
    return ParseTimeValue(text, code, microseconds);
}

tstring GetTimeFormatLabel(int code)
{
    switch (code) {
    case TF_HHMM: return L"(HH:MM)";
    case TF_HHMMSS: return L"(HH:MM:SS)";
    case TF_MMSS: return L"(MM:SS)";
    case TF_MMSSHH: return L"(MM:SS.hh)";
    case TF_SSHH: return L"(SS.hh)";
    case TF_SS: return L"(SS)";
    default: return tstring();
    }
}

tstring FormatFloatValue(float value, int precision, bool withSign)
{
    tstring text;
    text.Format(withSign ? L"%+.*f" : L"%.*f", precision, static_cast<double>(value));
    return text;
}

bool ParseFloatValue(const tstring& text, float& value)
{
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    const double read = std::wcstod(start, &end);
    if (end == start) return false;
    value = static_cast<float>(read);
    return true;
}

namespace {

// A time text written character by character into a buffer: reports and
// lists show thousands of times, and the runtime's formatting costs far
// more.
class TimeTextWriter {
public:
    explicit TimeTextWriter(wchar_t* out) : m_out(out) {}

    // The value in decimal, zero-padded to at least width digits, as "%0*llu".
    TimeTextWriter& Digits(unsigned long long value, int width)
    {
        wchar_t reversed[24];
        int n = 0;
        do {
            reversed[n++] = static_cast<wchar_t>(L'0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (n < width) reversed[n++] = L'0';
        while (n > 0) m_out[m_length++] = reversed[--n];
        return *this;
    }
    TimeTextWriter& Char(wchar_t c)
    {
        m_out[m_length++] = c;
        return *this;
    }
    int Length() const { return m_length; }

private:
    wchar_t* m_out;
    int m_length = 0;
};

// A sign and three fields of at most 20 digits with their separators fit.
static_assert(kTimeTextCapacity >= 1 + 3 * 20 + 2);

}  // namespace

int FormatTimeChars(wchar_t* out, double microseconds, int code)
{
    const int form = code & ~TF_SIGN;
    const bool negative = microseconds < 0;
    // Whole microseconds first, so that a time a hair below a millisecond
    // boundary (arithmetic on doubles) shows the boundary; 64-bit counts keep
    // times of 2^32 ms and more.
    const unsigned long long us = static_cast<unsigned long long>(std::llround(std::fabs(microseconds)));
    const unsigned long long ms = us / 1000;
    const unsigned long long seconds = ms / 1000;
    const unsigned long long fraction = ms % 1000;
    const unsigned long long s = seconds % 60;
    const unsigned long long minutes = seconds / 60;
    TimeTextWriter text(out);
    if (negative) text.Char(L'-');
    else if (code & TF_SIGN) text.Char(L'+');
    switch (form) {
    case TF_SSHH:
        text.Digits(seconds, 2).Char(kDecimalSeparator).Digits(fraction, 3);
        break;
    case TF_SS:
        text.Digits(seconds, 2);
        break;
    case TF_MMSS:
        text.Digits(minutes, 1).Char(kTimeSeparator).Digits(s, 2);
        break;
    case TF_MMSSHH:
        text.Digits(minutes, 1).Char(kTimeSeparator).Digits(s, 2).Char(kDecimalSeparator).Digits(fraction, 3);
        break;
    case TF_HHMM:
        text.Digits(minutes / 60, 2).Char(kTimeSeparator).Digits(minutes % 60, 2);
        break;
    default:
        text.Digits(minutes / 60, 1).Char(kTimeSeparator).Digits(minutes % 60, 2).Char(kTimeSeparator).Digits(s, 2);
        break;
    }
    return text.Length();
}

tstring FormatTimeValue(double microseconds, int code)
{
    wchar_t text[kTimeTextCapacity];
    return tstring(text, static_cast<size_t>(FormatTimeChars(text, microseconds, code)));
}

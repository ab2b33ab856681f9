#include "core/NumberHelpers.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/tstring.h"

namespace {

// The longest text the formatter writes, terminator included.
constexpr int kTextCapacity = 64;
// The plain form is refused beyond this many digits.
constexpr int kMaxPlainDigits = 28;

// Digits of a value as the runtime's e-style conversion delivers them.
struct DecimalDigits {
    char digits[_CVTBUFSIZE] = {};
    int length = 0;
    int point = 0;
    bool negative = false;
};

DecimalDigits ToDecimalDigits(double value, int count)
{
    DecimalDigits result;
    int sign = 0;
    if (count > _CVTBUFSIZE - 2) count = _CVTBUFSIZE - 2;
    if (_ecvt_s(result.digits, sizeof(result.digits), value, count, &result.point, &sign) != 0) result.digits[0] = '\0';
    if (result.digits[0] == '\0') {
        // No digit asked for (or the conversion refused): show a zero.
        result.digits[0] = '0';
        result.digits[1] = '\0';
    }
    result.negative = sign != 0;
    result.length = static_cast<int>(std::strlen(result.digits));
    while (result.length > 1 && result.digits[result.length - 1] == '0') result.digits[--result.length] = '\0';
    return result;
}

int AppendText(char* text, int used, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    used += FormatToBuffer(text + used, kTextCapacity - used, format, args);
    va_end(args);
    return used;
}

std::string ExponentForm(const DecimalDigits& d)
{
    char mantissa[4] = {};
    int used = 0;
    if (d.negative) mantissa[used++] = '-';
    mantissa[used++] = d.digits[0];
    if (d.length > 1) mantissa[used++] = '.';
    char text[kTextCapacity];
    // The rest of the digits is cut where the text would overflow.
    AppendText(text, 0, "%s%.*sE%+.2d", mantissa, kTextCapacity - 16, d.digits + 1, d.point - 1);
    return text;
}

// The plain form's length: sign, "0." and leading zeros or padding zeros.
int PlainLength(const DecimalDigits& d)
{
    const int sign = d.negative ? 1 : 0;
    if (d.point <= 0) return sign + 2 - d.point + d.length;
    return sign + (d.point > d.length ? d.point : d.length) + (d.length > d.point ? 1 : 0);
}

std::string PlainForm(DecimalDigits d, int digits)
{
    if (d.length + 2 > 30) return "?";
    if (d.digits[0] == '0') {
        d.point = 1;
        d.negative = false;
        if (d.length == digits) {
            // Zero with one significant digit shows as 0.0.
            d.digits[1] = '0';
            d.digits[2] = '\0';
            d.length = 2;
        }
    }
    std::string text;
    if (d.negative) text += '-';
    if (d.point <= 0) {
        text += '0';
        if (digits > 0) text += '.';
        text.append(static_cast<size_t>(-d.point), '0');
        text.append(d.digits, static_cast<size_t>(d.length));
        return text;
    }
    std::string all(d.digits, static_cast<size_t>(d.length));
    if (d.point > d.length) all.append(static_cast<size_t>(d.point - d.length), '0');
    text.append(all, 0, static_cast<size_t>(d.point));
    if (static_cast<int>(all.size()) > d.point) {
        text += '.';
        text.append(all, static_cast<size_t>(d.point));
    }
    return text;
}

} // namespace

double RoundToNearest(double value)
{
    // From 2^52 on every double is a whole number (and NaN and infinities
    // stay as they are).
    if (!(std::fabs(value) < 0x1p52)) return value;
    // The truncation and the fraction it leaves are exact in every rounding
    // mode, so the nearest whole number (a tie going to the even one, as
    // nearbyint's in the default mode) needs the mode neither read nor
    // switched: both cost more than the rest, and drawing code and data
    // arrays round per pixel and per sample index.
    int64_t whole = static_cast<int64_t>(value);
    const double fraction = std::fabs(value - static_cast<double>(whole));
    if (fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0)) whole += value < 0 ? -1 : 1;
    return std::copysign(static_cast<double>(whole), value);
}

double AbsValue(double value)
{
    return value > 0 ? value : -value;
}

bool IsNearlyEqual(double a, double b)
{
    return AbsValue(b - a) < 1e-6;
}

std::string FormatSignificantDigits(double value, int digits, bool exponentAllowed)
{
    const DecimalDigits d = ToDecimalDigits(value, digits);
    const bool nonZero = d.digits[0] != '0';
    const bool exponent = exponentAllowed && nonZero && (d.length - d.point >= digits || d.point > digits);
    if (exponent) return ExponentForm(d);
    // Magnitudes beyond the single-precision range would not fit the text:
    // they are shown in exponent form even where it was not asked for.
    if (nonZero && d.length <= kMaxPlainDigits && PlainLength(d) >= kTextCapacity) return ExponentForm(d);
    return PlainForm(d, digits);
}

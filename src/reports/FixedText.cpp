#include "reports/FixedText.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr int kMostDecimals = 9;

// The text when its rounding is plain; false to leave it to the runtime.
// A float's 24-bit mantissa times 5^9 fits a double's 53 bits, so the value
// scaled by up to 10^9 is exact, and so are its whole part and fraction.
bool FormatPlain(float value, int decimals, wchar_t* out, int& length)
{
    if (decimals < 0 || decimals > kMostDecimals || !std::isfinite(value)) return false;
    const double scaled = std::fabs(static_cast<double>(value)) * kPowersOfTen[decimals];
    // Zero, and what rounds to it, keep the runtime's sign rules; a tie its
    // rounding.
    if (!(scaled >= 0.5) || scaled >= 1e15) return false;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (fraction == 0.5) return false;
    uint64_t digits = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    wchar_t reversed[24];
    int n = 0;
    do {
        reversed[n++] = static_cast<wchar_t>(L'0' + digits % 10);
        digits /= 10;
    } while (digits);
    while (n < decimals + 1) reversed[n++] = L'0';
    length = 0;
    if (value < 0) out[length++] = L'-';
    for (int i = n - 1; i >= 0; --i) {
        out[length++] = reversed[i];
        if (i == decimals && decimals > 0) out[length++] = L'.';
    }
    return true;
}

} // namespace

void FormatFixed(tstring& text, float value, int decimals)
{
    wchar_t plain[32];
    int length = 0;
    if (FormatPlain(value, decimals, plain, length))
        text.assign(plain, static_cast<size_t>(length));
    else
        text.Format(L"%.*f", decimals, static_cast<double>(value));
}

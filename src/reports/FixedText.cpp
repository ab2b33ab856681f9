#include "reports/FixedText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kMostDecimals = 9;

// Pairs of digits "00" to "99", to write two at a time.
constexpr auto kDigitPairs = [] {
    std::array<wchar_t, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<wchar_t>(L'0' + i / 10);
        pairs[2 * i + 1] = static_cast<wchar_t>(L'0' + i % 10);
    }
    return pairs;
}();

constexpr auto kPowersOfTen = [] {
    std::array<uint64_t, 20> powers{};
    uint64_t power = 1;
    for (uint64_t& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// From the value's bit length: 1233 / 4096 is just above log10(2), so t is
// the count of digits after the first or one more, which the power of ten
// settles; no branch per digit. Zero counts as one (the powers above one
// are even, so value | 1 changes no other count).
int DigitCount(uint64_t value)
{
    const int bits = 64 - __builtin_clzll(value | 1);
    const int t = (bits * 1233) >> 12;
    return t + 1 - ((value | 1) < kPowersOfTen[t] ? 1 : 0);
}

// What a plainly rounded text is made of: its digits as a whole number,
// how many of them are written, its length and sign.
struct FixedPlan {
    uint64_t digits;
    int count;
    int length;
    bool negative;
};

// A float's 24-bit mantissa times 5^9 fits a double's 53 bits, so the value
// scaled by up to 10^9 is exact, and so are its whole part and fraction.
bool PlanFixed(float value, int decimals, FixedPlan& plan)
{
    if (decimals < 0 || decimals > kMostDecimals || !std::isfinite(value)) return false;
    const double scaled = std::fabs(static_cast<double>(value)) * static_cast<double>(kPowersOfTen[decimals]);
    // Zero, and what rounds to it, keep the runtime's sign rules; a tie its
    // rounding.
    if (!(scaled >= 0.5) || scaled >= 1e15) return false;
    // Below 2^53 the truncation is the whole part, exactly.
    const uint64_t whole = static_cast<uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    if (fraction == 0.5) return false;
    plan.digits = whole + (fraction > 0.5 ? 1 : 0);
    // At least one digit before the point: the digits are zero-padded to
    // decimals + 1.
    plan.count = std::max(DigitCount(plan.digits), decimals + 1);
    plan.negative = value < 0;
    plan.length = (plan.negative ? 1 : 0) + plan.count + (decimals > 0 ? 1 : 0);
    return true;
}

} // namespace

int FormatFixedChars(wchar_t* out, float value, int decimals)
{
    FixedPlan plan;
    if (!PlanFixed(value, decimals, plan)) return -1;
    uint64_t digits = plan.digits;
    // Written from the last digit, two at a time.
    wchar_t* at = out + plan.length;
    const auto putDigits = [&](int n) {
        for (; n >= 2; n -= 2) {
            const unsigned pair = static_cast<unsigned>(digits % 100);
            digits /= 100;
            at -= 2;
            at[0] = kDigitPairs[2 * pair];
            at[1] = kDigitPairs[2 * pair + 1];
        }
        if (n == 1) {
            *--at = static_cast<wchar_t>(L'0' + digits % 10);
            digits /= 10;
        }
    };
    putDigits(decimals);
    if (decimals > 0) *--at = L'.';
    putDigits(plan.count - decimals);
    if (plan.negative) *--at = L'-';
    return plan.length;
}

bool ShapeFixedChars(float value, int decimals, FixedTextShape& shape)
{
    FixedPlan plan;
    if (!PlanFixed(value, decimals, plan)) return false;
    shape = FixedTextShape{plan.count, decimals > 0, plan.negative};
    return true;
}

std::wstring_view WriteFixed(float value, int decimals, wchar_t* plain, tstring& spill)
{
    const int length = FormatFixedChars(plain, value, decimals);
    if (length >= 0) return {plain, static_cast<size_t>(length)};
    spill.Format(L"%.*f", decimals, static_cast<double>(value));
    return {spill.c_str(), spill.size()};
}

void FormatFixed(tstring& text, float value, int decimals)
{
    wchar_t plain[kFixedCharsCapacity];
    const std::wstring_view written = WriteFixed(value, decimals, plain, text);
    if (written.data() == plain) text.assign(written.data(), written.size());
}

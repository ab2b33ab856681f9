#include "data/markers/TimeText.h"

#include <cmath>

namespace {

constexpr wchar_t kTimeSeparator = L':';
constexpr wchar_t kDecimalSeparator = L'.';

}  // namespace

tstring FormatTimeValue(double microseconds, int code)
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
    tstring text;
    switch (form) {
    case TF_SSHH:
        text.Format(L"%02llu%c%03llu", seconds, kDecimalSeparator, fraction);
        break;
    case TF_SS:
        text.Format(L"%02llu", seconds);
        break;
    case TF_MMSS:
        text.Format(L"%llu%c%02llu", minutes, kTimeSeparator, s);
        break;
    case TF_MMSSHH:
        text.Format(L"%llu%c%02llu%c%03llu", minutes, kTimeSeparator, s, kDecimalSeparator, fraction);
        break;
    case TF_HHMM:
        text.Format(L"%02llu%c%02llu", minutes / 60, kTimeSeparator, minutes % 60);
        break;
    default:
        text.Format(L"%llu%c%02llu%c%02llu", minutes / 60, kTimeSeparator, minutes % 60, kTimeSeparator, s);
        break;
    }
    if (negative) return L"-" + text;
    if (code & TF_SIGN) return L"+" + text;
    return text;
}

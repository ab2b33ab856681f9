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
    const double magnitude = std::fabs(microseconds) / 1000.0;
    // The count is 32-bit: longer times (about 49.7 days) are cut at its limit.
    const unsigned long ms = magnitude >= 4294967295.0 ? 4294967295ul : static_cast<unsigned long>(magnitude);
    const unsigned long seconds = ms / 1000;
    const unsigned long fraction = ms % 1000;
    const unsigned long s = seconds % 60;
    const unsigned long minutes = seconds / 60;
    tstring text;
    switch (form) {
    case TF_SSHH:
        text.Format(L"%02lu%c%03lu", seconds, kDecimalSeparator, fraction);
        break;
    case TF_SS:
        text.Format(L"%02lu", seconds);
        break;
    case TF_MMSS:
        text.Format(L"%lu%c%02lu", minutes, kTimeSeparator, s);
        break;
    case TF_MMSSHH:
        text.Format(L"%lu%c%02lu%c%03lu", minutes, kTimeSeparator, s, kDecimalSeparator, fraction);
        break;
    case TF_HHMM:
        text.Format(L"%02lu%c%02lu", minutes / 60, kTimeSeparator, minutes % 60);
        break;
    default:
        text.Format(L"%lu%c%02lu%c%02lu", minutes / 60, kTimeSeparator, minutes % 60, kTimeSeparator, s);
        break;
    }
    if (negative) return L"-" + text;
    if (code & TF_SIGN) return L"+" + text;
    return text;
}

/*
 * Checks the text made from a time in microseconds for each format code, with the sign, rounding
 * and very large values as edge cases.
 */
#include <gtest/gtest.h>

#include "data/markers/TimeText.h"

namespace {

TEST(TimeText, FormatTimeValueByCode)
{
    const double t = 83456789.0;
    const double hms = (3600 + 2 * 60 + 3.004) * 1e6;
    struct Case { double us; int code; const wchar_t* text; } cases[] = {
        {t, 1, L"00:01"}, {t, 2, L"0:01:23"}, {t, 4, L"1:23"}, {t, 8, L"1:23.456"}, {t, 16, L"83.456"},
        {t, 32, L"83"}, {t, 8 + 0x40, L"+1:23.456"}, {-t, 8, L"-1:23.456"}, {5.25e6, 16, L"05.250"},
        {5.25e6, 32, L"05"}, {5.25e6, 8, L"0:05.250"}, {hms, 2, L"1:02:03"}, {hms, 1, L"01:02"},
        {hms, 8, L"62:03.004"}, {59999999.0, 8, L"0:59.999"}, {-999.0, 16, L"-00.000"}, {0.0, 16 + 0x40, L"+00.000"},
        {hms, 0, L"1:02:03"},
        // Past 2^32 ms (49.7 days) the counts carry on.
        {4294967296.0e3, 16, L"4294967.296"}, {4294967296.0e3, 2, L"1193:02:47"},
        // A double a hair below a whole millisecond shows that millisecond.
        {0.1e6 * 3 - 1e-9, 16, L"00.300"}, {1999999.9999999998, 8, L"0:02.000"}, {1999999.4, 8, L"0:01.999"},
    };
    // Digits past the shown ones are cut, not rounded: 59999999 us gives 0:59.999. The sign
    // survives the cut, so -999 us gives -00.000, and adding 0x40 to a code puts a plus before
    // values that are not negative.
    for (const auto& c : cases) EXPECT_EQ(FormatTimeValue(c.us, c.code), c.text) << c.us << " code " << c.code;
}

}  // namespace

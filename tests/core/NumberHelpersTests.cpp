/*
 * Checks the rounding, comparison and number formatting helpers against tables of inputs and
 * expected results. A loop walks each table and adds the input to the failure text, so a failing
 * row can be found. The rounding test also changes the floating-point rounding mode, which belongs
 * to the thread and outlives the test, so it sets round-to-nearest again at its end.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "core/NumberHelpers.h"

namespace {

TEST(NumberHelpers, RoundToNearestTiesToEvenInAnyRoundingMode)
{
    // 4503599627370495.5 lies just below 2^52, above which a double has no fraction left.
    // 0.49999999999999994 is the largest double below 0.5: adding 0.5 and cutting off the fraction
    // would wrongly give 1.
    struct Case { double value; double rounded; } cases[] = {
        {0.5, 0.0}, {1.5, 2.0}, {2.5, 2.0}, {3.5, 4.0}, {-2.5, -2.0}, {2.4999, 2.0}, {-0.5, -0.0}, {7.51, 8.0},
        {-0.4, -0.0}, {-7.51, -8.0}, {4503599627370495.5, 4503599627370496.0}, {-4503599627370494.5, -4503599627370494.0},
        {4503599627370497.0, 4503599627370497.0}, {1e300, 1e300}, {-INFINITY, -INFINITY}, {-1.5, -2.0}, {-3.5, -4.0},
        {0.49999999999999994, 0.0}, {2.5000000000000004, 3.0}, {-2.4999999999999996, -2.0},
    };
    for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        for (const auto& c : cases) {
            const double rounded = RoundToNearest(c.value);
            EXPECT_EQ(rounded, c.rounded) << c.value << " in mode " << mode;
            // -0.0 and 0.0 compare equal, so the sign needs its own check: -0.4 must give -0.0.
            EXPECT_EQ(std::signbit(rounded), std::signbit(c.rounded)) << c.value;
        }
        EXPECT_TRUE(std::isnan(RoundToNearest(NAN)));
        // The helper must leave the caller's rounding mode as it found it.
        EXPECT_EQ(std::fegetround(), mode);
    }
    std::fesetround(FE_TONEAREST);
}

TEST(NumberHelpers, AbsValueAndNearEquality)
{
    EXPECT_EQ(AbsValue(-3.25), 3.25);
    EXPECT_EQ(AbsValue(3.25), 3.25);
    // The rows bracket the tolerance: at 1.0 a gap of 9e-7 passes and one of 2e-6 fails.
    struct Case { double a; double b; bool equal; } cases[] = {
        {1.0, 1.0000009, true}, {1.0, 1.000002, false}, {0.0, 1e-6, false}, {-1e-6, 0.0, false},
        {5.0, 5.0, true}, {-2.0, -2.0000005, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNearlyEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(IsNearlyEqual(c.b, c.a), c.equal) << c.b << " " << c.a;
    }
}

TEST(NumberHelpers, FormatSignificantDigits)
{
    // Trailing zeros are dropped after rounding: 999.9999 to six digits is 1000.00, written
    // "1000". With the exponent flag, 123 fits three digits and stays plain while 1000 becomes
    // "1E+03". 1e300 gets an exponent even without the flag, and 29 digits yield "?".
    struct Case { double value; int digits; bool exponent; const char* text; } cases[] = {
        {0.0, 6, false, "0"},
        {-0.0, 6, false, "0"},
        {100.0, 6, false, "100"},
        {0.1, 6, false, "0.1"},
        {-1.25, 6, false, "-1.25"},
        {1.0 / 3.0, 6, false, "0.333333"},
        {999.9999, 6, false, "1000"},
        {1234.5, 6, false, "1234.5"},
        {1000.0, 6, false, "1000"},
        {1234.567, 6, false, "1234.57"},
        {0.00123, 3, false, "0.00123"},
        {0.0, 1, false, "0.0"},
        {7.6, 1, false, "8"},
        {3.4e38, 6, false, "340000000000000000000000000000000000000"},
        {-1.17549e-38, 6, false, "-0.0000000000000000000000000000000000000117549"},
        {1000.0, 3, true, "1E+03"},
        {123.0, 3, true, "123"},
        {9.9999e4, 3, true, "1E+05"},
        {0.123, 3, true, "1.23E-01"},
        {0.5, 3, true, "0.5"},
        {0.05, 3, true, "0.05"},
        {0.005, 3, true, "5E-03"},
        {1.2345678e7, 6, true, "1.23457E+07"},
        {0.000123, 6, true, "1.23E-04"},
        {-0.000123, 6, true, "-1.23E-04"},
        {0.0, 6, true, "0"},
        {1.0 / 3.0, 29, false, "?"},
        {1e300, 6, false, "1E+300"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatSignificantDigits(c.value, c.digits, c.exponent), c.text)
            << c.value << " with " << c.digits << " digits";
    }
}

} // namespace

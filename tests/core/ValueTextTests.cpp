/*
 * Turns numbers and colours into text and back, checking that values survive the trip. Formatting
 * uses as few significant digits as still parse to the same value, and parsing reports success
 * separately from the value it writes. Tables fix the exact text or result for chosen cases, and a
 * run over random bit patterns checks that formatter and parser agree across the whole range.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "core/ValueText.h"

namespace {

TEST(ValueText, DoublesUseTheShortestGFormThatReadsBack)
{
    // With the %g rule, exponent form starts once the exponent reaches the number of digits used.
    // 1e6 needs one digit and becomes 1e+006; 123456789 needs nine, has exponent 8 and stays
    // plain. 0.1 + 0.2 needs all 17 digits, because 0.3 reads back as a neighbouring double.
    struct Case { double value; const wchar_t* text; } cases[] = {
        {0.1, L"0.1"},
        {1e-7, L"1e-007"},
        {1e6, L"1e+006"},
        {123.456789, L"123.456789"},
        {123456789.0, L"123456789"},
        {3.141592653589793, L"3.141592653589793"},
        {1.0 / 3.0, L"0.3333333333333333"},
        {0.1 + 0.2, L"0.30000000000000004"},
        {-2.5, L"-2.5"},
        {0.0, L"0"},
        {DBL_MAX, L"1.7976931348623157e+308"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDoubleText(c.value), c.text) << c.text;
}

TEST(ValueText, FloatsUseTheShortestGFormThatReadsBack)
{
    struct Case { float value; const wchar_t* text; } cases[] = {
        {0.1f, L"0.1"},
        {1.0f / 3.0f, L"0.33333334"},
        {1e-7f, L"1e-007"},
        {16777216.0f, L"16777216"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFloatText(c.value), c.text) << c.text;
}

TEST(ValueText, EveryFiniteDoubleAndFloatReadsBackExactly)
{
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 20000; ++i) {
        // Random bits rather than random numbers spread the values over all exponents, including
        // very small and very large ones.
        uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof(value));
        if (!std::isfinite(value)) continue;
        double back = 0;
        ASSERT_TRUE(ParseDoubleText(FormatDoubleText(value).c_str(), back)) << FormatDoubleText(value).c_str();
        ASSERT_EQ(back, value) << FormatDoubleText(value).c_str();

        // The upper half of the same 64 bits serves as a separate float pattern, not as a rounded
        // copy of the double.
        uint32_t floatBits = static_cast<uint32_t>(bits >> 32);
        float single;
        std::memcpy(&single, &floatBits, sizeof(single));
        if (!std::isfinite(single)) continue;
        float singleBack = 0;
        ASSERT_TRUE(ParseFloatText(FormatFloatText(single).c_str(), singleBack));
        ASSERT_EQ(singleBack, single) << FormatFloatText(single).c_str();
    }
}

TEST(ValueText, InfinitiesAndNaNReadBackAsThemselves)
{
    const double doubles[] = {HUGE_VAL, -HUGE_VAL, NAN};
    for (double value : doubles) {
        double back = 0;
        ASSERT_TRUE(ParseDoubleText(FormatDoubleText(value).c_str(), back)) << FormatDoubleText(value).c_str();
        // NaN is unequal even to itself, so it needs isnan where the infinities can be compared
        // directly.
        EXPECT_TRUE(std::isnan(value) ? std::isnan(back) : back == value) << FormatDoubleText(value).c_str();

        const float single = static_cast<float>(value);
        float singleBack = 0;
        ASSERT_TRUE(ParseFloatText(FormatFloatText(single).c_str(), singleBack)) << FormatFloatText(single).c_str();
        EXPECT_TRUE(std::isnan(single) ? std::isnan(singleBack) : singleBack == single);
    }
}

TEST(ValueText, ParsingAcceptsWhatTheCConversionAccepts)
{
    // Leading blanks and one sign are accepted and trailing text is ignored. A second sign fails,
    // and so does overflow: 1e999 is refused rather than read as infinity.
    struct Case { const wchar_t* text; bool ok; double value; } cases[] = {
        {L"0.100000", true, 0.1},          // the old six-decimal form
        {L"1.23457e+006", true, 1234570.0}, // the old "%g" form
        {L"  +42.5xyz", true, 42.5},
        {L"-0.5", true, -0.5},
        {L"1e-7", true, 1e-7},
        {L"", false, 0},
        {L"abc", false, 0},
        {L"+-1", false, 0},
        {L"1e999", false, 0},
        {nullptr, false, 0},
    };
    for (const Case& c : cases) {
        // No case expects -99, so finding it afterwards proves that a failed parse leaves the
        // output untouched.
        double value = -99.0;
        EXPECT_EQ(ParseDoubleText(c.text, value), c.ok) << (c.text ? c.text : L"(null)");
        EXPECT_EQ(value, c.ok ? c.value : -99.0) << (c.text ? c.text : L"(null)");
    }
    float single = 0;
    EXPECT_TRUE(ParseFloatText(L"123.456789", single));
    EXPECT_EQ(single, 123.456789f);
}

TEST(ValueText, ColoursKeepTheLowEightBitsOfEachComponent)
{
    EXPECT_EQ(FormatColorText(RGB(255, 128, 0)), L"255,128,0");
    // COLORREF keeps red in the lowest byte, so "1,2,3" is 0x030201. Out-of-range components wrap
    // instead of failing: 256 becomes 0, 257 becomes 1 and -1 becomes 255.
    struct Case { const wchar_t* text; bool ok; COLORREF color; } cases[] = {
        {L"255,0,0", true, 0x0000FF},
        {L"1,2,3", true, 0x030201},
        {L"256,0,0", true, 0x000000},
        {L"257,0,1", true, 0x010001},
        {L"-1,0,0", true, 0x0000FF},
        {L"255,0", false, 0},
        {L"red", false, 0},
    };
    for (const Case& c : cases) {
        COLORREF color = 0xABCDEF;
        EXPECT_EQ(ParseColorText(c.text, color), c.ok) << c.text;
        EXPECT_EQ(color, c.ok ? c.color : 0xABCDEFu) << c.text;
    }
}

} // namespace

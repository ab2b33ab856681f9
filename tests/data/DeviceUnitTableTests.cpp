/*
 * Checks the built-in table of device units and the integer arithmetic that converts values with
 * it. An entry is found by quantity and unit index and carries a fraction, an offset and a power
 * of ten. ConvertUnitValue applies these and returns a 16-bit mantissa with its exponent, while
 * ConvertToUnit gives the same result as a double. The last test covers the power-of-ten helpers
 * by themselves.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "data/devices/DeviceUnitTable.h"

namespace {

TEST(DeviceUnitTable, EntriesByIndex)
{
    // The factor is 145/100 x 10^-1, so 1 kPa is 0.145 psi.
    const DeviceUnitEntry* psi = GetUnitEntry(1, 7);
    ASSERT_NE(psi, nullptr);
    EXPECT_STREQ(psi->name, "PSI");
    EXPECT_STREQ(psi->symbol, "psi");
    EXPECT_EQ(psi->numerator, 145);
    EXPECT_EQ(psi->denominator, 100);
    EXPECT_EQ(psi->exponent, -1);
    EXPECT_STREQ(GetUnitEntry(14, 1)->name, "cc/min ");
    EXPECT_STREQ(GetUnitEntry(14, 14)->symbol, "UKgal/h");
    EXPECT_EQ(GetUnitEntry(0, 1)->offset, 32);
    EXPECT_STREQ(GetUnitEntry(19, 6)->name, "Rich/Lean");
    // A unit without a symbol has empty text, not null.
    EXPECT_STREQ(GetUnitEntry(19, 6)->symbol, "");

    EXPECT_STREQ(GetDefaultUnitEntry(0)->name, "kelvin");
    EXPECT_STREQ(GetDefaultUnitEntry(6)->name, "newton");
    EXPECT_STREQ(GetDefaultUnitEntry(21)->name, "ratio");
    EXPECT_STREQ(GetDefaultUnitEntry(22)->name, "none");
    EXPECT_STREQ(GetDeviceQuantitySymbol(8), "rad");

    // Indices from imported files may lie anywhere.
    for (auto [q, u] : {std::pair{-1, 0}, {23, 0}, {0, -1}, {0, 15}, {0, 3}, {22, 1}, {32767, 32767}})
        EXPECT_EQ(GetUnitEntry(q, u), nullptr) << q << "," << u;
    // 22 is the last quantity, so 23 is the first index past the end.
    EXPECT_EQ(GetDefaultUnitEntry(23), nullptr);
    EXPECT_EQ(GetDeviceQuantitySymbol(-1), nullptr);
}

TEST(DeviceUnitTable, ConvertUnitValue)
{
    // The numbers after the two texts are numerator and denominator, so half multiplies by 1/2 and
    // broken would divide by 0.
    const DeviceUnitEntry unity{0, "u", "u", 1, 1, 0, 0};
    const DeviceUnitEntry half{0, "h", "h", 1, 2, 0, 0};
    const DeviceUnitEntry broken{0, "b", "b", 1, 0, 0, 0};
    struct Case { int16_t value; const DeviceUnitEntry* entry; int16_t exponent; bool ok; int16_t mantissa, outExponent; } cases[] = {
        {100, GetUnitEntry(1, 7), 0, true, 145, -1},     // 100 kPa = 14.5 psi
        {25, GetUnitEntry(0, 1), 0, true, 77, 0},        // 25 C = 77 F
        {25, GetUnitEntry(0, 2), 0, true, 298, 0},       // 25 C = 298 K
        {-45, &half, 0, true, -23, 0},                   // half away from zero
        {45, &half, 0, true, 23, 0},
        {-32768, &unity, 0, true, -32768, 0},
        {-32768, &broken, 0, false, 0, 0},               // denominator 0
        {1, nullptr, 0, false, 0, 0},
        {1, GetUnitEntry(0, 1), -20, false, 0, 0},       // offset scaled beyond 10^9
    };
    for (const auto& c : cases) {
        int16_t mantissa = 0;
        int16_t outExponent = 0;
        EXPECT_EQ(ConvertUnitValue(c.value, c.entry, c.exponent, mantissa, outExponent), c.ok) << c.value;
        // After a failure the two outputs are not checked, so callers should not count on them.
        if (!c.ok) continue;
        EXPECT_EQ(mantissa, c.mantissa) << c.value;
        EXPECT_EQ(outExponent, c.outExponent) << c.value;
    }
    // A result beyond 16 bits loses digits, rounding half up.
    const DeviceUnitEntry times10{0, "t", "t", 10, 1, 0, 0};
    int16_t mantissa = 0;
    int16_t outExponent = 0;
    // 4000 x 10 is 40000, above the 16-bit limit of 32767, so one digit moves into the exponent:
    // 4000 x 10^1.
    ASSERT_TRUE(ConvertUnitValue(4000, &times10, 0, mantissa, outExponent));
    EXPECT_EQ(mantissa, 4000);
    EXPECT_EQ(outExponent, 1);
    const DeviceUnitEntry big{0, "b", "b", 7, 1, 0, 0};
    ASSERT_TRUE(ConvertUnitValue(-32768, &big, 0, mantissa, outExponent));   // -229376 -> -22937.6 x 10
    EXPECT_EQ(mantissa, -22938);
    EXPECT_EQ(outExponent, 1);

    EXPECT_DOUBLE_EQ(ConvertToUnit(100, GetUnitEntry(1, 7), 0), 14.5);
    // Unlike ConvertUnitValue this cannot report failure: a zero denominator gives 0.0, which
    // looks like a real zero.
    EXPECT_DOUBLE_EQ(ConvertToUnit(1, &broken, 0), 0.0);
}

TEST(DeviceUnitTable, ScaleByPowerOfTenAndIntPower)
{
    // The limit is that of 32 bits: 214748364 x 10 still fits, 214748365 x 10 does not. Zero
    // succeeds with any exponent tried here, and scaling down may reach 0 without being an error.
    struct Case { int32_t a; int n; bool ok; int32_t out; } cases[] = {
        {7, -10, true, 0}, {7, 10, false, 0}, {300000000, 1, false, 0}, {0, 50, true, 0},
        {12345, -2, true, 123}, {-12345, -2, true, -123}, {7, 0, true, 7}, {-214748364, 1, true, -2147483640},
        {214748365, 1, false, 0},
    };
    for (const auto& c : cases) {
        // No successful row expects -1, so an output left unwritten would show.
        int32_t out = -1;
        EXPECT_EQ(ScaleByPowerOfTen(c.a, c.n, out), c.ok) << c.a << " " << c.n;
        if (c.ok) {
            EXPECT_EQ(out, c.out) << c.a << " " << c.n;
        }
    }
    EXPECT_DOUBLE_EQ(IntPower(10, -3), 0.001);
    EXPECT_DOUBLE_EQ(IntPower(2, 10), 1024.0);
    EXPECT_DOUBLE_EQ(IntPower(3, 0), 1.0);
    EXPECT_DOUBLE_EQ(IntPower(-2, 3), -8.0);
    // INT_MIN has no positive counterpart in an int, so simply negating the exponent would
    // overflow.
    EXPECT_EQ(IntPower(10, INT_MIN), 0.0);
}

}  // namespace

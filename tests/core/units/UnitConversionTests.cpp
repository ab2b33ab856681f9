/*
 * Pins the arithmetic of unit conversion down to the last bit of a float. A unit holds a scale and
 * an offset: going to SI computes (value - offset) / scale, coming back computes value * scale +
 * offset. The first tests drive CUnit directly, for single values, arrays and differences. The
 * ConverterTest cases go through a manager, where a quantity pairs two of its units by symbol into
 * a converter that chains both steps. The comparisons are exact, so a change in the precision or
 * order of the arithmetic shows up as a failure.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/units/QuantityMgr.h"
#include "core/units/UnitConverter.h"

namespace {

// Expected values computed independently: the operands rounded to float, the
// arithmetic in double, the result rounded once to float.
struct ConversionCase {
    const char* unit;
    float scale;
    float offset;
    float value;
    float toSI;
    float fromSI;
};

const ConversionCase kConversions[] = {
    {"km", 0.001f, 0.0f, 2.5f, 2500.0f, 0.00250000018f},
    {"km", 0.001f, 0.0f, 1234.5678f, 1234567.75f, 1.23456776f},
    {"km", 0.001f, 0.0f, 1000000.0f, 999999936.0f, 1000.00006f},
    {"degC", 1.0f, -273.15f, 300.0f, 573.150024f, 26.8500061f},
    {"degC", 1.0f, -273.15f, 0.1f, 273.25f, -273.049988f},
    {"degC", 1.0f, -273.15f, 1000000.0f, 1000273.12f, 999726.875f},
    // float-only arithmetic gives 670.567871 and 885.563599 here
    {"degF", 1.8f, -459.67f, 747.352051f, 670.56781f, 885.56366f},
    // and -443.691956 here, 255.905853 in the next row
    {"degF", 1.8f, -459.67f, -1258.31555f, -443.691986f, -2724.63794f},
    {"degF", 1.8f, -459.67f, 397.542175f, 476.229004f, 255.905884f},
    {"mph", 2.2369363f, 0.0f, 300.0f, 134.112f, 671.080872f},
    {"bar", 1e-05f, 0.0f, 1234.5678f, 123456776.0f, 0.0123456772f},
    {"rpm", 9.5492966f, 0.0f, 300.0f, 31.4159279f, 2864.78882f},
    {"g", 0.10197162f, 0.0f, 0.1f, 0.980665028f, 0.0101971617f},
    {"tiny", 1e-07f, 0.0f, 1234.5678f, 1.23456778e+10f, 0.000123456775f},
};

TEST(UnitConversion, SingleValuesAndArraysRoundOnceToFloat)
{
    for (const ConversionCase& c : kConversions) {
        SCOPED_TRACE(c.unit);
        CUnit unit(L"", c.unit, L"");
        unit.SetConversion(c.scale, c.offset);
        // Both directions start from the same value; fromSI is not the way back from toSI. For
        // degC and 300, ToSI gives 300 + 273.15 = 573.15 and FromSI gives 300 - 273.15 = 26.85.
        EXPECT_EQ(unit.ToSI(c.value), c.toSI);
        EXPECT_EQ(unit.FromSI(c.value), c.fromSI);

        // Long enough for packed loops and their tails; the element past the
        // count stays as it was.
        std::vector<float> values(20, c.value);
        // 19 is no multiple of 4 or 8, so a loop working in such groups has 3 elements left over;
        // the 20th element is the guard.
        unit.ToSIArray(values.data(), 19);
        std::vector<float> expected(20, c.toSI);
        expected.back() = c.value;
        EXPECT_EQ(values, expected);
        std::vector<float> back(7, c.value);
        unit.FromSIArray(back.data(), 7);
        EXPECT_EQ(back, (std::vector<float>(7, c.fromSI)));
    }
}

// A difference takes only the scale: 10 K more is 10 * 1.8 = 18 degF more, and 9 degF more is 9 /
// 1.8 = 5 K more.
TEST(UnitConversion, DeltasIgnoreTheOffset)
{
    CUnit degC(L"Celsius", "degC", L"");
    degC.SetConversion(1.0f, -273.15f);
    EXPECT_EQ(degC.FromSIDelta(10.0f), 10.0f);
    EXPECT_EQ(degC.ToSIDelta(10.0f), 10.0f);
    CUnit degF(L"Fahrenheit", "degF", L"");
    degF.SetConversion(1.8f, -459.67f);
    EXPECT_EQ(degF.FromSIDelta(10.0f), 18.0f);
    EXPECT_EQ(degF.ToSIDelta(9.0f), 5.0f);
    float scale = 0, offset = 0;
    degF.GetConversion(&scale, &offset);
    EXPECT_EQ(scale, 1.8f);
    EXPECT_EQ(offset, -459.67f);
}

class ConverterTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateQuantityMgr(&m_manager));
        IQuantity* temperature = m_manager->AddQuantity("K", L"Temperature", "K");
        Add(temperature, "K", 1.0f, 0.0f);
        Add(temperature, "degC", 1.0f, -273.15f);
        Add(temperature, "degF", 1.8f, -459.67f);
        IQuantity* length = m_manager->AddQuantity("m", L"Length", "m");
        Add(length, "m", 1.0f, 0.0f);
        Add(length, "km", 0.001f, 0.0f);
        Add(length, "mi", 0.000621371192f, 0.0f);
        // With a scale of 0 any real trip through SI spoils the value, which lets a test tell a
        // skipped conversion from a computed one.
        Add(length, "zero", 0.0f, 0.0f);
        IQuantity* speed = m_manager->AddQuantity("m/s", L"Speed", "m.s-1");
        Add(speed, "mph", 2.2369363f, 0.0f);
        Add(speed, "kph", 3.6f, 0.0f);
    }
    void TearDown() override { m_manager->Release(); }

    static void Add(IQuantity* quantity, const char* symbol, float scale, float offset)
    {
        quantity->AddUnit(L"", symbol, L"")->SetConversion(scale, offset);
    }

    IQuantityMgr* m_manager = nullptr;
};

// The SI value between the steps is itself a float, so 32 degF does not come out as 0 degC: (32 +
// 459.67) / 1.8 lands one float step above 273.15. Floats near 273 are 2^-15 = 3.05175781e-05
// apart, and that is what remains once the offset is applied.
TEST_F(ConverterTest, ConvertsThroughSIWithFloatRoundingBetweenTheSteps)
{
    struct Case { const char* quantity; const char* from; const char* to; float value; float expected; } cases[] = {
        {"K", "degF", "degC", 32.0f, 3.05175781e-05f},
        {"K", "degF", "degC", 212.0f, 100.000031f},
        {"K", "degF", "degC", -40.0f, -39.9999847f},
        {"K", "degF", "degC", 747.352051f, 397.417816f},
        {"m", "km", "mi", 1.60934401f, 0.99999994f},
        {"m", "km", "mi", 42.1949997f, 26.2187557f},
        {"m/s", "mph", "kph", 60.0f, 96.5606308f},
        {"m/s", "mph", "kph", 186.399994f, 299.98172f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        IUnitConverter* converter = nullptr;
        EXPECT_TRUE(m_manager->FindQuantity(c.quantity)->CreateConverter(c.from, c.to, &converter));
        EXPECT_EQ(converter->Convert(c.value), c.expected);
        std::vector<float> values(12, c.value);
        converter->ConvertArray(values.data(), 11);
        std::vector<float> expected(12, c.expected);
        expected.back() = c.value;
        EXPECT_EQ(values, expected);
        // CreateConverter hands its caller a reference, given back here for each case.
        converter->Release();
    }
}

// Through SI, 12.5 / 0 * 0 would end as NaN, so an unchanged 12.5 shows that equal symbols bypass
// the arithmetic.
TEST_F(ConverterTest, TheSameUnitLeavesValuesUntouched)
{
    IUnitConverter* converter = nullptr;
    EXPECT_TRUE(m_manager->FindQuantity("m")->CreateConverter("zero", "zero", &converter));
    EXPECT_EQ(converter->Convert(12.5f), 12.5f);
    float values[2] = {1.0f, -7.25f};
    converter->ConvertArray(values, 2);
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[1], -7.25f);
    converter->Release();
}

// CreateConverter returns false for an unknown symbol yet still delivers a converter, which the
// caller has to release. The known unit's step is kept: with only the source known, 26.85 degC
// becomes 26.85 + 273.15 = 300 K; with only the target known, 300 K becomes 26.85 degC; with
// neither, the value passes through.
TEST_F(ConverterTest, AMissingUnitSkipsItsStep)
{
    IQuantity* temperature = m_manager->FindQuantity("K");
    IUnitConverter* toSIOnly = nullptr;
    EXPECT_FALSE(temperature->CreateConverter("degC", "nonesuch", &toSIOnly));
    ASSERT_NE(toSIOnly, nullptr);
    EXPECT_EQ(toSIOnly->Convert(26.85f), 300.0f);
    float values[1] = {-273.15f};
    toSIOnly->ConvertArray(values, 1);
    EXPECT_EQ(values[0], 0.0f);
    toSIOnly->Release();

    IUnitConverter* fromSIOnly = nullptr;
    EXPECT_FALSE(temperature->CreateConverter("nonesuch", "degC", &fromSIOnly));
    EXPECT_EQ(fromSIOnly->Convert(300.0f), 26.8500061f);
    fromSIOnly->Release();

    IUnitConverter* neither = nullptr;
    EXPECT_FALSE(temperature->CreateConverter("x", "y", &neither));
    EXPECT_EQ(neither->Convert(5.5f), 5.5f);
    neither->Release();
}

} // namespace

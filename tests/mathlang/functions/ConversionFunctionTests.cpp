// to_int, to_float, to_array and the four resampling functions through the
// built-in table. Expected samples are worked out by hand from the sample
// times: a 10 Hz argument read at 20 Hz sits at positions 0, 0.5, 1, 1.5 ...
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../MathTestFixture.h"
#include "LogCallFixture.h"
#include "mathlang/functions/ConversionFunctions.h"

namespace {

constexpr const char* kInt = "Vexlo.Integer";
constexpr const char* kReal = "Vexlo.Float";

// The values and flags run in parallel: the reference test reads flags[i] for every index of
// values, so a row needs at least as many flags as values. A zero flag means the sample is
// expected to be invalid and its value is ignored.
struct ResampleReferenceRow {
    const char* function;
    bool integer;
    std::vector<double> values;
    std::vector<int> flags;
};

#include "ResampleReferenceTable.inc"

TEST(SampleConversion, FloatToIntRoundsHalvesToEvenWithinTheIntegerRange)
{
    struct Case {
        float value;
        bool valid;
        int32_t expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The range is
    // lopsided: -2147483648 is exactly INT32_MIN and converts, while 2147483648 is one above
    // INT32_MAX and is refused.
    const Case cases[] = {
        {2.5f, true, 2},      {3.5f, true, 4},     {-2.5f, true, -2},
        {-0.4f, true, 0},     {-2147483648.0f, true, INT32_MIN},
        {3000000000.0f, false, 0}, {2147483648.0f, false, 0}, {inf, false, 0}, {-inf, false, 0},
        {std::numeric_limits<float>::quiet_NaN(), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Starts as the opposite of the expected flag, so the check passes only if the conversion
        // really writes it.
        bool valid = !c.valid;
        const int32_t result = ConvertFloatToInt(c.value, valid);
        EXPECT_EQ(c.valid, valid);
        // For a refused value only the flag counts; the 0 in those rows is a filler and is not
        // compared.
        if (c.valid) {
            EXPECT_EQ(c.expected, result);
        }
    }
    bool valid = false;
    // 16777217 is 2^24 + 1, the first positive integer a float cannot hold. It lies halfway
    // between 16777216 and 16777218 and rounds to the even one, yet the result still counts as
    // valid.
    EXPECT_EQ(16777216.0f, ConvertIntToFloat(16777217, valid));
    EXPECT_TRUE(valid);
}

class ConversionFunctionTest : public LogCallFixture {};

TEST_F(ConversionFunctionTest, ToIntAndToFloatOnScalarsAndArrays)
{
    // The temporary operands live until the end of the full expression, so the raw pointers handed
    // to Call stay good while ScalarValue reads the result.
    EXPECT_EQ(4, ScalarValue(Call("to_int", {Scalar(kReal, "3.5").get()}, 10).get()).value);
    EXPECT_FALSE(ScalarValue(Call("to_int", {Scalar(kReal, "").get()}, 10).get()).valid);
    EXPECT_FALSE(ScalarValue(Call("to_int", {Scalar(kReal, "1e10").get()}, 10).get()).valid);
    EXPECT_EQ(16777216.0, ScalarValue(Call("to_float", {Scalar(kInt, "16777217").get()}, 10).get()).value);

    // 0.5 and 1.5 are ties that go to 0 and 2. 5e9 does not fit in 32 bits, so that one sample
    // turns invalid while its neighbours still convert.
    auto reals = Array(kReal, 10, {V(0.5), V(1.5), X, V(-2.5), V(5e9)});
    // The calculation rate of 40 differs from the array's 10 on purpose, so the rate check below
    // can tell which of the two the result took.
    std::unique_ptr<COperand> ints = Call("to_int", {reals.get()}, 40);
    ASSERT_NE(ints, nullptr);
    EXPECT_EQ(kInt, ints->GetTypeName());
    // The argument's own rate and count, not the calculation's.
    EXPECT_EQ(10.0, ints->GetArray()->GetRate());
    ExpectSamples({V(0), V(2), X, V(-2), X}, Samples(ints.get()));

    // The way back restores nothing: the rounded values stay rounded, and the sample that
    // overflowed stays invalid like the one that was invalid from the start.
    std::unique_ptr<COperand> back = Call("to_float", {ints.get()}, 40);
    ExpectSamples({V(0), V(2), X, V(-2), X}, Samples(back.get()));
}

TEST_F(ConversionFunctionTest, ToArraySpansTheLogAtTheCalculationRate)
{
    std::unique_ptr<COperand> filled = Call("to_array", {Scalar(kReal, "2.25").get()}, 20);
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(20.0, filled->GetArray()->GetRate());
    EXPECT_EQ(kLogEnd, filled->GetArray()->GetEndTime());
    // The log lasts 1e6 microseconds, so 20 Hz gives 20 samples; the 5 Hz call below gives 5.
    ExpectSamples(std::vector<Sample>(20, V(2.25)), Samples(filled.get()));

    // An invalid scalar still yields an array of full length, with every sample invalid, rather
    // than no result or an empty one.
    std::unique_ptr<COperand> empty = Call("to_array", {Scalar(kInt, "").get()}, 5);
    ExpectSamples(std::vector<Sample>(5, X), Samples(empty.get()));
}

struct ResampleCase {
    const char* function;
    std::vector<Sample> expected;
};

TEST_F(ConversionFunctionTest, StepLookupsFromTenToTwentyHertz)
{
    // Sample k holds 10 k; the argument covers 0.55 s, so the result has 11
    // samples at 0, 0.05 ... 0.5 s (positions 0, 0.5 ... 5).
    auto x = Array(kInt, 10, {V(0), V(10), V(20), V(30), V(40), V(50)}, 0.55e6);
    // closest_value rounds the position with ties to even: 1.5 and 2.5 both read sample 2, while
    // 3.5 and 4.5 both read sample 4, hence the runs of three. previous_value takes the floor of
    // the position and next_value the ceiling. Without the explicit end, Array would cover 0.6 s
    // and the result would gain a twelfth sample at position 5.5.
    const ResampleCase cases[] = {
        {"closest_value", {V(0), V(0), V(10), V(20), V(20), V(20), V(30), V(40), V(40), V(40), V(50)}},
        {"previous_value", {V(0), V(0), V(10), V(10), V(20), V(20), V(30), V(30), V(40), V(40), V(50)}},
        {"next_value", {V(0), V(10), V(10), V(20), V(20), V(30), V(30), V(40), V(40), V(50), V(50)}},
    };
    for (const ResampleCase& c : cases) {
        SCOPED_TRACE(c.function);
        std::unique_ptr<COperand> result = Call(c.function, {x.get()}, 20);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(20.0, result->GetArray()->GetRate());
        ExpectSamples(c.expected, Samples(result.get()));
    }
}

TEST_F(ConversionFunctionTest, StepLookupsPastTheLastSampleAndOverInvalidSamples)
{
    // Five samples (last index 4, even) over 0.6 s; read at 20 Hz: 12
    // samples, positions 0 ... 5.5.
    auto even = Array(kReal, 10, {V(1), V(2), X, V(4), V(5)}, 0.6e6);
    // Sample 2 is invalid and spoils the positions that resolve to it: 1.5, 2 and 2.5 for
    // closest_value, 2 and 2.5 for previous_value, 1.5 and 2 for next_value. A position that
    // resolves to index 5 has no sample: next_value gets there already at 4.5, the other two at 5.
    const ResampleCase cases[] = {
        // position 4.5 rounds to 4 (even): still the last sample.
        {"closest_value", {V(1), V(1), V(2), X, X, X, V(4), V(5), V(5), V(5), X, X}},
        {"previous_value", {V(1), V(1), V(2), V(2), X, X, V(4), V(4), V(5), V(5), X, X}},
        {"next_value", {V(1), V(2), V(2), X, X, V(4), V(4), V(5), V(5), X, X, X}},
    };
    for (const ResampleCase& c : cases) {
        SCOPED_TRACE(c.function);
        ExpectSamples(c.expected, Samples(Call(c.function, {even.get()}, 20).get()));
    }
    // Four samples (last index 3, odd): position 3.5 rounds to 4, past the end.
    auto odd = Array(kReal, 10, {V(1), V(2), V(3), V(4)}, 0.4e6);
    ExpectSamples({V(1), V(1), V(2), V(3), V(3), V(3), V(4), X}, Samples(Call("closest_value", {odd.get()}, 20).get()));
    // No valid sample: every result sample invalid.
    auto none = Array(kReal, 10, {}, 0.2e6);
    // The end is given because Array would derive a length of 0 from an empty list, and the result
    // would have no samples to check. 0.2 s at 20 Hz gives four.
    ExpectSamples({X, X, X, X}, Samples(Call("previous_value", {none.get()}, 20).get()));
    ExpectSamples({X, X, X, X}, Samples(Call("linear_interpolate", {none.get()}, 20).get()));
}

// In the integer case position 0.5 gives 2.5, rounded to 2, and 1.5 gives 3.5, rounded to 4.
// Position 3 sits exactly on the valid 10, but its right neighbour is invalid, so it is invalid
// too. The last sample, 7, covers positions 5 and 5.5; from 6 on there is nothing.
TEST_F(ConversionFunctionTest, LinearInterpolation)
{
    // Integers at 10 Hz read at 20 Hz: halfway values round halves to even.
    auto ints = Array(kInt, 10, {V(2), V(3), V(4), V(10), X, V(7)}, 0.7e6);
    // An invalid neighbour makes the sample invalid, even at its own time;
    // the last sample holds for one period, then the result ends.
    ExpectSamples({V(2), V(2), V(3), V(4), V(4), V(7), X, X, X, X, V(7), V(7), X, X},
                  Samples(Call("linear_interpolate", {ints.get()}, 20).get()));
    // Reals at 10 Hz read at 40 Hz: quarter steps.
    auto reals = Array(kReal, 10, {V(1.0), V(2.0)}, 0.3e6);
    // 0.3 s at 40 Hz gives 12 samples. Four climb from 1.0 to 1.75, four hold the last value over
    // its own period, and four lie beyond it.
    ExpectSamples({V(1.0), V(1.25), V(1.5), V(1.75), V(2.0), V(2.0), V(2.0), V(2.0), X, X, X, X},
                  Samples(Call("linear_interpolate", {reals.get()}, 40).get()), 1e-6);
    // An invalid last sample is copied as invalid.
    auto invalidLast = Array(kReal, 10, {V(1.0), V(2.0), X}, 0.3e6);
    // Position 1 is invalid although its own sample is 2.0, because the interpolation also needs
    // the invalid sample 2.
    ExpectSamples({V(1.0), V(1.5), X, X, X, X}, Samples(Call("linear_interpolate", {invalidLast.get()}, 20).get()),
                  1e-6);
}

TEST_F(ConversionFunctionTest, ResamplingMatchesTheReferenceTable)
{
    std::vector<Sample> reals, integers;
    // Both inputs share one validity pattern, so the integer and real rows of the table have their
    // gaps at the same input positions.
    for (size_t i = 0; i < kResampleValid.size(); ++i) {
        reals.push_back(kResampleValid[i] ? V(kResampleReal[i]) : X);
        integers.push_back(kResampleValid[i] ? V(kResampleInteger[i]) : X);
    }
    auto real = Array(kReal, kResampleInRate, reals);
    auto integer = Array(kInt, kResampleInRate, integers);
    for (const ResampleReferenceRow& row : kResampleRows) {
        SCOPED_TRACE(std::string(row.function) + (row.integer ? " integer" : " real"));
        std::vector<Sample> expected;
        for (size_t i = 0; i < row.values.size(); ++i)
            expected.push_back(row.flags[i] ? V(row.values[i]) : X);
        std::unique_ptr<COperand> result = Call(row.function, {row.integer ? integer.get() : real.get()}, kResampleOutRate);
        // The tolerance covers real rows; integer results differ by at least 1 when they differ,
        // so it hides nothing there.
        ExpectSamples(expected, Samples(result.get()), 1e-5);
    }
}

TEST_F(ConversionFunctionTest, ResamplingKeepsTheUnitAndConversionsDropIt)
{
    // Declared before the array, so it is destroyed after the array that carries a unit found
    // through it.
    MathWorld world;
    IUnit* kmh = world.Profile()->GetQuantityMgr()->FindUnit("km/h");
    ASSERT_NE(kmh, nullptr);
    auto x = Array(kInt, 10, {V(1), V(2)});
    mathkernels::Query<INumericArray>(x->GetArray())->SetUnit(kmh);
    for (const char* function : {"closest_value", "previous_value", "next_value", "linear_interpolate"}) {
        std::unique_ptr<COperand> result = Call(function, {x.get()}, 20);
        // Compares pointers: the result must carry the very same unit object, not an equal one.
        EXPECT_EQ(kmh, mathkernels::Query<INumericArray>(result->GetArray())->GetUnit()) << function;
    }
    std::unique_ptr<COperand> converted = Call("to_float", {x.get()}, 20);
    EXPECT_EQ(nullptr, mathkernels::Query<INumericArray>(converted->GetArray())->GetUnit());
}

}  // namespace

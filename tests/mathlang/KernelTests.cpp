// Element-wise, statistics and choice kernels: values against the table the
// numpy script computed, and the shapes' handling of valid flags and time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "mathlang/kernels/ElementRules.h"
#include "mathlang/kernels/KernelShapes.h"
#include "mathlang/kernels/RangeKernels.h"

using namespace mathkernels;
namespace r = mathkernels::rules;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The name is matched with strcmp against a family's name in kIntFamilies. Where valid is false,
// expected is a filler: the tests compare the flag alone, since an invalid result promises no
// reference value.
struct IntBinaryCase {
    const char* name;
    int32_t a;
    int32_t b;
    int32_t expected;
    bool valid;
};
// The expected value is compared through SameFloat, so it has to be exact to the last bit; a NaN
// may stand here as a valid expected result.
struct FloatBinaryCase {
    const char* name;
    float a;
    float b;
    float expected;
    bool valid;
};
// There is no valid field because the unary test expects a set flag for each row. An input outside
// a function's domain therefore has to be described by its value, such as a NaN, and not as
// invalid.
struct FloatUnaryCase {
    const char* name;
    float x;
    float expected;
};
#include "KernelReference.inc"

using Owned = std::unique_ptr<COperand>;

// One rule in two shapes. Running both against the same table rows shows that the rule gives equal
// answers whether it is called for one value or inside the array loop.
struct Named {
    const char* name;
    MathCallback scalarScalar;
    MathCallback arrayArray;
};
// Taking the addresses instantiates both kernels for the rule. In is the operand type and Out the
// result type, and a comparison over integers also uses IntegerType as its Out.
template <class In, class Out, class Rule>
Named Family(const char* name)
{
    return {name, &BinaryKernels<In, Out, Rule>::ScalarScalar, &BinaryKernels<In, Out, Rule>::ArrayArray};
}

// Each name must equal the name column of the reference rows for that rule. A misspelt name finds
// no rows, which the integer test reports through its check for an empty list.
const Named kIntFamilies[] = {
    Family<IntegerType, IntegerType, r::IntAdd>("add"),
    Family<IntegerType, IntegerType, r::IntSubtract>("sub"),
    Family<IntegerType, IntegerType, r::IntMultiply>("mul"),
    Family<IntegerType, IntegerType, r::IntDivide>("div"),
    Family<IntegerType, IntegerType, r::IntRemainder>("rem"),
    Family<IntegerType, IntegerType, r::IntMin>("min"),
    Family<IntegerType, IntegerType, r::IntMax>("max"),
    Family<IntegerType, IntegerType, r::IntPower>("power"),
    Family<IntegerType, IntegerType, r::Comparison<r::Less>>("lt"),
    Family<IntegerType, IntegerType, r::Comparison<r::NotEqual>>("ne"),
    Family<IntegerType, IntegerType, r::IntAnd>("and"),
    Family<IntegerType, IntegerType, r::IntBitXor>("bxor"),
};
// The same pairing for float rules. The names may repeat those of the integer list, because the
// float test searches kFloatBinaryCases and the integer test kIntBinaryCases.
const Named kFloatFamilies[] = {
    Family<FloatType, FloatType, r::FloatAdd>("add"),
    Family<FloatType, FloatType, r::FloatSubtract>("sub"),
    Family<FloatType, FloatType, r::FloatMultiply>("mul"),
    Family<FloatType, FloatType, r::FloatDivide>("div"),
    Family<FloatType, FloatType, r::FloatRemainder>("rem"),
    Family<FloatType, FloatType, r::FloatHypot>("hypot"),
    Family<FloatType, FloatType, r::FloatPower>("power"),
};
// Unary rules are tested in the array shape alone; a single value is passed as a short array.
struct NamedUnary {
    const char* name;
    MathCallback array;
};
template <class Rule>
NamedUnary Unary(const char* name)
{
    return {name, &UnaryKernels<FloatType, FloatType, Rule>::Array};
}
// The name "log" is bound to the base-10 rule, so its reference rows must hold base-10 values: an
// input of 100 gives 2, not 4.605.
const NamedUnary kFloatUnary[] = {
    Unary<r::FloatAsinh>("asinh"), Unary<r::FloatAcosh>("acosh"), Unary<r::FloatAtanh>("atanh"), Unary<r::FloatRound>("round"),
    Unary<r::FloatFracPart>("frac"), Unary<r::FloatExp10>("exp10"), Unary<r::FloatSquare>("sqr"),
    Unary<r::FloatLibrary<r::Sin>>("sin"), Unary<r::FloatLibrary<r::Log10>>("log"),
};

// With valid false the value argument is ignored and nothing is written, so the operand stays as
// it was constructed. The tests rely on such a scalar being read back as invalid.
template <class T>
Owned MakeScalar(typename T::Value value, bool valid = true)
{
    auto operand = std::make_unique<CScalarOperand>(T::Name(), std::string());
    if (valid) WriteScalar<T>(operand.get(), value);
    return operand;
}

// An array at the rate from the start time; flags 0 mark invalid samples.
template <class T>
Owned MakeArray(const std::vector<typename T::Value>& values, const std::vector<BYTE>& flags, double rate = 10.0,
                double start = 0.0, double rangeStart = 0.0, double rangeEnd = 0.0)
{
    // Times are in microseconds, hence the factor 1000000 / rate for one sample's length. Four
    // samples at 10 Hz from 0 end at 4 * 1000000 / 10 = 400000, one sample length after the last
    // sample at 300000. The count is given outright, so it does not depend on rounding these
    // times.
    ArrayOperandSpec spec;
    spec.typeName = T::Name();
    spec.rate = rate;
    spec.count = static_cast<int32_t>(values.size());
    spec.dataStart = start;
    spec.dataEnd = start + values.size() * 1000000.0 / rate;
    spec.rangeStart = rangeStart;
    spec.rangeEnd = rangeEnd;
    auto operand = std::make_unique<CArrayOperand>(spec);
    // The buffer is opened for writing both values and flags, because the loop below fills both.
    // The count check comes first, as the loop runs to the buffer's count and indexes the vectors
    // with it.
    TypedBuffer<T> buffer(operand.get(), kValuesAndFlagsChanged);
    EXPECT_EQ(buffer.Count(), values.size());
    for (uint32_t i = 0; i < buffer.Count(); ++i) {
        buffer.Values()[i] = values[i];
        // An empty flags vector means that all samples are valid. Otherwise it needs one entry for
        // each value, since it is read at the same index without a bounds check.
        buffer.Flags()[i] = flags.empty() ? 1 : flags[i];
    }
    return operand;
}

// Copies the samples out, so the vectors stay usable after the operand is gone. assign replaces
// the old contents, which lets a test pass the same two vectors to several calls in a row.
template <class T>
void ReadArray(const COperand* operand, std::vector<typename T::Value>& values, std::vector<BYTE>& flags)
{
    TypedBuffer<T> buffer(operand, kReadOnly);
    values.assign(buffer.Values(), buffer.Values() + buffer.Count());
    flags.assign(buffer.Flags(), buffer.Flags() + buffer.Count());
}

// Two NaNs count as equal whatever their bits. All other values are compared bit by bit, so there
// is no tolerance, and 0.0 and -0.0 differ although == would call them equal.
bool SameFloat(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

class MathKernels : public ::testing::Test {
protected:
    // Runs a kernel and keeps its result in m_results, so the returned pointer stays valid until
    // the fixture is destroyed. Growing the vector moves the owning pointers, not the operands, so
    // earlier results stay valid too. The arguments remain owned by the test; the cast is needed
    // because the operand list takes non-const pointers.
    COperand* Call(MathCallback kernel, std::initializer_list<const COperand*> arguments)
    {
        MathOperandList list;
        for (const COperand* argument : arguments) list.push_back(const_cast<COperand*>(argument));
        m_results.emplace_back(kernel(m_context, list));
        return m_results.back().get();
    }

    CMathEvalContext m_evaluation;
    // Must be declared after m_evaluation, from which it is constructed. The rate of 10.0 equals
    // MakeArray's default, so arrays made without a rate share the context's time base. No error
    // sink is given.
    CMathCallContext m_context{m_evaluation, 10.0, nullptr};
    std::vector<Owned> m_results;
};

// Every row is checked twice: alone as two scalars, then together with all other rows of its
// family as one pair of arrays. The array pass puts valid and invalid rows side by side, so an
// invalid sample that disturbed its neighbours would show.
TEST_F(MathKernels, IntegerRulesMatchTheReferenceInScalarsAndArrays)
{
    for (const Named& family : kIntFamilies) {
        SCOPED_TRACE(family.name);
        std::vector<int32_t> a, b, expected;
        std::vector<BYTE> valid;
        for (const IntBinaryCase& test : kIntBinaryCases) {
            if (std::strcmp(test.name, family.name) != 0) continue;
            SCOPED_TRACE(::testing::Message() << test.a << ", " << test.b);
            Owned x = MakeScalar<IntegerType>(test.a), y = MakeScalar<IntegerType>(test.b);
            int32_t value = 0;
            // ReadScalar returns whether the result is valid and hands the number over through
            // value. A division by zero is thus expected to return false here rather than to
            // produce some number.
            EXPECT_EQ(ReadScalar<IntegerType>(Call(family.scalarScalar, {x.get(), y.get()}), value), test.valid);
            if (test.valid) {
                EXPECT_EQ(value, test.expected);
            }
            a.push_back(test.a);
            b.push_back(test.b);
            expected.push_back(test.expected);
            valid.push_back(test.valid ? 1 : 0);
        }
        // Without this check a family that matches no row would pass with nothing tested. ASSERT
        // leaves the whole test, so the families after it are not run either.
        ASSERT_FALSE(a.empty());
        Owned x = MakeArray<IntegerType>(a, {}), y = MakeArray<IntegerType>(b, {});
        std::vector<int32_t> values;
        std::vector<BYTE> flags;
        ReadArray<IntegerType>(Call(family.arrayArray, {x.get(), y.get()}), values, flags);
        ASSERT_EQ(values.size(), a.size());
        for (size_t i = 0; i < a.size(); ++i) {
            // Flags are compared as booleans, so any nonzero flag counts as valid here. The index
            // is printed because SCOPED_TRACE names just the family in this pass.
            EXPECT_EQ(flags[i] != 0, valid[i] != 0) << i;
            if (valid[i]) {
                EXPECT_EQ(values[i], expected[i]) << i;
            }
        }
    }
}

TEST_F(MathKernels, FloatRulesMatchTheReference)
{
    for (const Named& family : kFloatFamilies) {
        SCOPED_TRACE(family.name);
        std::vector<float> a, b;
        // Pointers into the reference table itself: the loop variable is a reference to the
        // table's element, so its address stays good after the loop.
        std::vector<const FloatBinaryCase*> cases;
        for (const FloatBinaryCase& test : kFloatBinaryCases) {
            if (std::strcmp(test.name, family.name) != 0) continue;
            Owned x = MakeScalar<FloatType>(test.a), y = MakeScalar<FloatType>(test.b);
            float value = 0;
            EXPECT_EQ(ReadScalar<FloatType>(Call(family.scalarScalar, {x.get(), y.get()}), value), test.valid);
            if (test.valid) {
                // EXPECT_EQ would fail on an expected NaN, since a NaN is unequal to itself, and
                // would let a wrong sign of zero through.
                EXPECT_TRUE(SameFloat(value, test.expected)) << test.a << ", " << test.b << ": " << value;
            }
            a.push_back(test.a);
            b.push_back(test.b);
            cases.push_back(&test);
        }
        Owned x = MakeArray<FloatType>(a, {}), y = MakeArray<FloatType>(b, {});
        std::vector<float> values;
        std::vector<BYTE> flags;
        ReadArray<FloatType>(Call(family.arrayArray, {x.get(), y.get()}), values, flags);
        ASSERT_EQ(values.size(), cases.size());
        for (size_t i = 0; i < cases.size(); ++i) {
            EXPECT_EQ(flags[i] != 0, cases[i]->valid) << i;
            if (cases[i]->valid) {
                EXPECT_TRUE(SameFloat(values[i], cases[i]->expected)) << i;
            }
        }
    }
    for (const NamedUnary& family : kFloatUnary) {
        SCOPED_TRACE(family.name);
        for (const FloatUnaryCase& test : kFloatUnaryCases) {
            if (std::strcmp(test.name, family.name) != 0) continue;
            // The same input goes in twice, once valid and once flagged invalid, so one call shows
            // both that the rule is applied and that the flag is carried over.
            Owned x = MakeArray<FloatType>({test.x, test.x}, {1, 0});
            std::vector<float> values;
            std::vector<BYTE> flags;
            ReadArray<FloatType>(Call(family.array, {x.get()}), values, flags);
            ASSERT_EQ(flags.size(), 2u);
            EXPECT_EQ(flags[0], 1);
            EXPECT_EQ(flags[1], 0);   // an invalid input sample stays invalid
            EXPECT_TRUE(SameFloat(values[0], test.expected)) << test.x << ": " << values[0];
        }
    }
}

// Subtraction is used because it is not symmetric: a kernel that swapped its operands would turn
// 10 - 1 = 9 into -9. With addition the mistake would stay hidden.
TEST_F(MathKernels, MixedShapesKeepOperandOrderAndValidity)
{
    using Sub = BinaryKernels<FloatType, FloatType, r::FloatSubtract>;
    Owned scalar = MakeScalar<FloatType>(10.0f);
    Owned array = MakeArray<FloatType>({1.0f, 2.0f, 3.0f}, {1, 0, 1});
    std::vector<float> values;
    std::vector<BYTE> flags;
    // The scalar is paired with each sample: 10 - 1 = 9 and 10 - 3 = 7. The middle sample is
    // invalid on input, so its flag is checked but not its value.
    ReadArray<FloatType>(Call(&Sub::ScalarArray, {scalar.get(), array.get()}), values, flags);
    EXPECT_EQ(values[0], 9.0f);
    EXPECT_EQ(values[2], 7.0f);
    EXPECT_EQ(flags, (std::vector<BYTE>{1, 0, 1}));
    ReadArray<FloatType>(Call(&Sub::ArrayScalar, {array.get(), scalar.get()}), values, flags);
    EXPECT_EQ(values[0], -9.0f);
    EXPECT_EQ(values[2], -7.0f);
    EXPECT_EQ(flags, (std::vector<BYTE>{1, 0, 1}));

    // An invalid scalar takes part in every sample, so it makes the whole result invalid,
    // including the samples that are valid in the array.
    Owned invalid = MakeScalar<FloatType>(0.0f, false);
    ReadArray<FloatType>(Call(&Sub::ScalarArray, {invalid.get(), array.get()}), values, flags);
    EXPECT_EQ(flags, (std::vector<BYTE>{0, 0, 0}));
    float value = 0;
    EXPECT_FALSE(ReadScalar<FloatType>(Call(&Sub::ScalarScalar, {scalar.get(), invalid.get()}), value));

    // Float base, integer exponent: the exponent is a scalar; 0 to a negative power is infinite.
    using Power = MixedBinaryKernels<FloatType, IntegerType, FloatType, r::FloatIntPower>;
    // 2 to the power -3 is 1/8 = 0.125, and -0.5 cubed is -0.125, whose reciprocal is -8. Both are
    // exact in binary, so the vectors can be compared with ==. The infinity for base 0 counts as a
    // valid sample.
    Owned bases = MakeArray<FloatType>({2.0f, 0.0f, -0.5f}, {});
    Owned exponent = MakeScalar<IntegerType>(-3);
    ReadArray<FloatType>(Call(&Power::ArrayScalar, {bases.get(), exponent.get()}), values, flags);
    EXPECT_EQ(values, (std::vector<float>{0.125f, kInf, -8.0f}));
    EXPECT_EQ(flags, (std::vector<BYTE>{1, 1, 1}));

    // Integer division traps are invalid samples, not crashes: INT_MIN / -1
    // has no 32-bit value, as a zero divisor has none.
    using Div = BinaryKernels<IntegerType, IntegerType, r::IntDivide>;
    // -2147483648 / -1 would be 2147483648, one more than the largest int32_t. The last pair, 9 /
    // -2 = -4.5, must be cut toward zero to -4; rounding down would give -5.
    Owned numerators = MakeArray<IntegerType>({INT32_MIN, 9, 9}, {});
    Owned divisors = MakeArray<IntegerType>({-1, 0, -2}, {});
    std::vector<int32_t> quotients;
    ReadArray<IntegerType>(Call(&Div::ArrayArray, {numerators.get(), divisors.get()}), quotients, flags);
    EXPECT_EQ(flags, (std::vector<BYTE>{0, 0, 1}));
    EXPECT_EQ(quotients[2], -4);
}

// Results are made in storage that is not cleared first (large blocks come
// back from the arrays' pool as the last array left them): every sample is
// written, an invalid one with the value 0, also when an invalid scalar
// leaves the kernel nothing to compute.
TEST_F(MathKernels, ResultsInReusedStorageHaveEverySampleWritten)
{
    constexpr size_t kCount = 100000;   // large enough for the pool
    // The values run from 0 to 99 and repeat. A leftover or wrongly computed sample thus mostly
    // differs from 0, which the check below needs to notice it.
    const std::vector<float> ramp = [] {
        std::vector<float> values(kCount);
        for (size_t i = 0; i < kCount; ++i) values[i] = static_cast<float>(i % 100);
        return values;
    }();
    std::vector<BYTE> gaps(kCount, 1);
    // Clears the flags of samples 0, 7, 14 and so on, so gaps are spread over the whole block, its
    // first sample included.
    for (size_t i = 0; i < kCount; i += 7) gaps[i] = 0;
    Owned array = MakeArray<FloatType>(ramp, gaps);
    Owned valid = MakeScalar<FloatType>(2.0f), invalid = MakeScalar<FloatType>(0.0f, false);
    // Leaves a block of the result's size with every value 7 and every flag
    // set for the next array to take.
    auto dirty = [&] { MakeArray<FloatType>(std::vector<float>(kCount, 7.0f), std::vector<BYTE>(kCount, 1)); };
    using Sub = BinaryKernels<FloatType, FloatType, r::FloatSubtract>;
    using Square = UnaryKernels<FloatType, FloatType, r::FloatSquare>;
    // anyValid false means that the invalid scalar rules out every sample; when it is true, the
    // result has to be valid exactly where the gaps vector holds 1.
    struct Case {
        const char* name;
        MathCallback kernel;
        std::vector<const COperand*> arguments;
        bool anyValid;
    };
    const Case cases[] = {
        {"array - invalid scalar", &Sub::ArrayScalar, {array.get(), invalid.get()}, false},
        {"invalid scalar - array", &Sub::ScalarArray, {invalid.get(), array.get()}, false},
        {"array - scalar", &Sub::ArrayScalar, {array.get(), valid.get()}, true},
        {"array - array", &Sub::ArrayArray, {array.get(), array.get()}, true},
        {"square", &Square::Array, {array.get()}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Has to run in each round just before the kernel. The temporary array is destroyed at the
        // end of the call, which leaves its block of sevens as the latest one returned.
        dirty();
        // The list is built by hand because Call takes an initializer_list, which cannot be made
        // from a vector.
        MathOperandList list;
        for (const COperand* argument : test.arguments) list.push_back(const_cast<COperand*>(argument));
        // Owned by the loop body and not kept in m_results, so the result's storage is released
        // before the next round. Results held until the end of the test would keep their large
        // blocks from being taken again.
        Owned result(test.kernel(m_context, list));
        std::vector<float> values;
        std::vector<BYTE> flags;
        ReadArray<FloatType>(result.get(), values, flags);
        ASSERT_EQ(values.size(), kCount);
        // Mismatches are counted and reported once, as one broken kernel could otherwise print up
        // to 100000 failures.
        size_t wrong = 0;
        for (size_t i = 0; i < kCount; ++i) {
            // Sample 7 has the value 7 and a cleared flag, so "array - scalar" must leave 0 there,
            // neither 7 - 2 = 5 nor the 7 from the earlier block. The array-array case uses the
            // same array twice, so its gaps coincide. Valid samples have just their flag checked
            // here.
            const bool expected = test.anyValid && gaps[i];
            if (flags[i] != (expected ? 1 : 0) || (!expected && values[i] != 0.0f)) ++wrong;
        }
        EXPECT_EQ(wrong, 0u);
    }
}

TEST_F(MathKernels, ArraysOfOtherTimeBasesCombineAtTheFirstOnesSampleTimes)
{
    using Add = BinaryKernels<FloatType, FloatType, r::FloatAdd>;
    // 10 Hz: 0, 100, 200, 300 ms; 20 Hz from 50 ms: 50 .. 250 ms, linear.
    Owned slow = MakeArray<FloatType>({0.0f, 10.0f, 20.0f, 30.0f}, {});
    // At 20 Hz from 50000 the samples lie at 50, 100, 150, 200 and 250 ms. The first array's 100
    // ms falls at index (100000 - 50000) / 50000 = 1, value 2, and its 200 ms at index 3, value 4.
    Owned fast = MakeArray<FloatType>({1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, {}, 20.0, 50000.0);
    std::vector<float> values;
    std::vector<BYTE> flags;
    ReadArray<FloatType>(Call(&Add::ArrayArray, {slow.get(), fast.get()}), values, flags);
    // The result has the first array's four samples, not the second's five. The assertion must
    // come before the indexed reads below.
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(flags[0], 0);   // before the second array's first sample
    EXPECT_EQ(flags[1], 1);
    EXPECT_FLOAT_EQ(values[1], 10.0f + 2.0f);
    EXPECT_EQ(flags[2], 1);
    EXPECT_FLOAT_EQ(values[2], 20.0f + 4.0f);

    using Eq = BinaryKernels<StringType, IntegerType, r::Comparison<r::Equal>>;
    using Concat = BinaryKernels<StringType, StringType, r::StringConcat>;
    Owned left = MakeScalar<StringType>(L"Lap"), right = MakeScalar<StringType>(L"lap");
    // Starts at -1, which no comparison should yield, so a 0 afterwards shows that the kernel's
    // answer was really read.
    int32_t equal = -1;
    ASSERT_TRUE(ReadScalar<IntegerType>(Call(&Eq::ScalarScalar, {left.get(), right.get()}), equal));
    EXPECT_EQ(equal, 0);   // case matters
    tstring joined;
    // The texts are joined in operand order with nothing between them, and the right one keeps its
    // small letter.
    ASSERT_TRUE(ReadScalar<StringType>(Call(&Concat::ScalarScalar, {left.get(), right.get()}), joined));
    EXPECT_EQ(joined, L"Laplap");
}

TEST_F(MathKernels, RangeStatisticsCoverTheWindowAndAreInvalidWithoutSamples)
{
    // The window in microseconds, the sample flags, and the expected results. From 100001 to
    // 300000 the sample at 100 ms is just missed, which leaves 2 and 9 with mean 11 / 2 = 5.5. The
    // clipped window takes all four: 17 / 4 = 4.25. With flags 1, 0, 1, 0 the samples 5 and 2
    // remain, so the mean is 3.5.
    struct StatCase {
        double rangeStart;
        double rangeEnd;
        std::vector<BYTE> flags;
        bool valid;
        int32_t minimum;
        int32_t maximum;
        float mean;
    };
    // Samples 5, 1, 2, 9 at 0, 100, 200, 300 ms.
    const StatCase cases[] = {
        {100000.0, 200000.0, {}, true, 1, 2, 1.5f},           // both ends included
        {100001.0, 300000.0, {}, true, 2, 9, 5.5f},           // a sample before the window is left out
        {-500000.0, 900000.0, {}, true, 1, 9, 4.25f},         // clipped to the array
        {0.0, 300000.0, {1, 0, 1, 0}, true, 2, 5, 3.5f},      // invalid samples skipped
        {0.0, 300000.0, {0, 0, 0, 0}, false, 0, 0, 0.0f},     // no valid sample
        {120000.0, 180000.0, {}, false, 0, 0, 0.0f},          // no sample inside
        {900000.0, 950000.0, {}, false, 0, 0, 0.0f},          // after the data
    };
    for (const StatCase& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.rangeStart << " - " << test.rangeEnd);
        // The window travels in the array's range frame, set through MakeArray's last two
        // arguments; the kernel gets no other argument. The data frame stays 0 to 400000
        // throughout.
        Owned array = MakeArray<IntegerType>({5, 1, 2, 9}, test.flags, 10.0, 0.0, test.rangeStart, test.rangeEnd);
        int32_t minimum = 0, maximum = 0;
        float mean = 0;
        EXPECT_EQ(ReadScalar<IntegerType>(
                      Call(&RangeStatKernel<IntegerType, RangeStatistic::Minimum>, {array.get()}), minimum),
                  test.valid);
        EXPECT_EQ(ReadScalar<IntegerType>(
                      Call(&RangeStatKernel<IntegerType, RangeStatistic::Maximum>, {array.get()}), maximum),
                  test.valid);
        // The mean of integers is read as a float, since a result such as 1.5 has no integer form.
        // Minimum and maximum keep the input's type.
        EXPECT_EQ(ReadScalar<FloatType>(Call(&RangeStatKernel<IntegerType, RangeStatistic::Mean>, {array.get()}), mean),
                  test.valid);
        // The numbers in an invalid row are fillers and must not be compared.
        if (!test.valid) continue;
        EXPECT_EQ(minimum, test.minimum);
        EXPECT_EQ(maximum, test.maximum);
        EXPECT_FLOAT_EQ(mean, test.mean);
    }
    // A NaN taken first stays the minimum; later NaNs never replace the value.
    Owned floats = MakeArray<FloatType>({kNaN, 3.0f, 1.0f}, {}, 10.0, 0.0, 0.0, 200000.0);
    float minimum = 0;
    ASSERT_TRUE(ReadScalar<FloatType>(Call(&RangeStatKernel<FloatType, RangeStatistic::Minimum>, {floats.get()}), minimum));
    EXPECT_TRUE(std::isnan(minimum));
}

TEST_F(MathKernels, ChoosePicksByConditionAndNeverFallsBack)
{
    // trueValid concerns the first choice; the second, 7, is valid in each row. Condition 1 with
    // an invalid first choice must be invalid and not turn into 7, while condition 0 gives 7
    // whatever the state of the part it did not pick. Any nonzero condition, such as -3, picks the
    // first.
    struct ChooseCase {
        int32_t condition;
        bool conditionValid;
        bool trueValid;
        bool valid;
        int32_t expected;
    };
    const ChooseCase cases[] = {
        {1, true, true, true, 5}, {0, true, true, true, 7}, {-3, true, true, true, 5},
        {1, false, true, false, 0}, {1, true, false, false, 0}, {0, true, false, true, 7},
    };
    for (const ChooseCase& test : cases) {
        Owned condition = MakeScalar<IntegerType>(test.condition, test.conditionValid);
        Owned yes = MakeScalar<IntegerType>(5, test.trueValid), no = MakeScalar<IntegerType>(7);
        int32_t value = 0;
        EXPECT_EQ(ReadScalar<IntegerType>(Call(&ChooseKernel<IntegerType>, {condition.get(), yes.get(), no.get()}), value),
                  test.valid)
            << test.condition;
        if (test.valid) {
            EXPECT_EQ(value, test.expected);
        }
    }
    // An array condition: samples where it has no value stay invalid.
    Owned condition = MakeArray<IntegerType>({1, 0, 1, 0}, {1, 1, 0, 1});
    Owned yes = MakeArray<FloatType>({1.0f, 2.0f, 3.0f, 4.0f}, {});
    Owned no = MakeScalar<FloatType>(-1.0f);
    std::vector<float> values;
    std::vector<BYTE> flags;
    ReadArray<FloatType>(Call(&ChooseKernel<FloatType>, {condition.get(), yes.get(), no.get()}), values, flags);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(flags, (std::vector<BYTE>{1, 1, 0, 1}));
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[1], -1.0f);
    EXPECT_EQ(values[3], -1.0f);
    // A scalar condition choosing a scalar part fills every sample.
    Owned one = MakeScalar<IntegerType>(1);
    // The array yes now stands in the second choice's place. It is not picked, yet the result
    // still has its four samples, each holding the scalar's 5.
    Owned five = MakeScalar<FloatType>(5.0f);
    ReadArray<FloatType>(Call(&ChooseKernel<FloatType>, {one.get(), five.get(), yes.get()}), values, flags);
    EXPECT_EQ(values, (std::vector<float>{5.0f, 5.0f, 5.0f, 5.0f}));
    EXPECT_EQ(flags, (std::vector<BYTE>{1, 1, 1, 1}));
}

}  // namespace

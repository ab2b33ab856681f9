// power, op_power, choose and the statistics as the built-in table resolves
// them, on scalars and arrays; expected values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "LogCallFixture.h"

namespace {

constexpr const char* kInt = "Vexlo.Integer";
constexpr const char* kReal = "Vexlo.Float";

class PowerChooseTest : public LogCallFixture {};

TEST_F(PowerChooseTest, PowerAndTheOperatorShareOneKernelPerSignature)
{
    CMathFunctionRegistry* registry = GetMathFunctionRegistry();
    const MathPositionList functions = registry->FindByName("power");
    const MathPositionList operators = registry->FindByName("op_power");
    // Both counts are asserted before the loop, which uses one index for the two lists.
    ASSERT_EQ(6u, functions.size());
    ASSERT_EQ(6u, operators.size());
    for (size_t i = 0; i < functions.size(); ++i) {
        auto function = dynamic_cast<CMathInternalFuncDesc*>(registry->GetFunction(functions[i]));
        auto op = dynamic_cast<CMathInternalFuncDesc*>(registry->GetFunction(operators[i]));
        ASSERT_TRUE(function && op);
        EXPECT_NE(nullptr, function->GetCallback());
        // Equal callbacks at the same index also require both names to list their signatures in
        // the same order; adding a signature to one name alone, or in another place, fails here.
        EXPECT_EQ(function->GetCallback(), op->GetCallback()) << i;
    }
}

TEST_F(PowerChooseTest, ScalarPowers)
{
    struct Case {
        const char* xType;
        const char* x;
        const char* yType;
        const char* y;
        Sample expected;
    };
    // Integer powers stay integers: 2 to the -1 is 0.5 and becomes 0, while -1 to the -3 is
    // exactly -1. 2 to the 31 is one above INT32_MAX and is expected to wrap to -2147483648, still
    // valid. With a real base, a negative integer exponent gives a fraction, 0.25. An empty base
    // or exponent makes the result invalid.
    const Case cases[] = {
        {kInt, "2", kInt, "10", V(1024)},
        {kInt, "2", kInt, "-1", V(0)},
        {kInt, "-1", kInt, "-3", V(-1)},
        {kInt, "2", kInt, "31", V(-2147483648.0)},
        {kInt, "3", kInt, "", X},
        {kReal, "2", kInt, "-2", V(0.25)},
        {kReal, "1.5", kInt, "3", V(3.375)},
        {kReal, "2", kReal, "0.5", V(1.41421356)},
        {kReal, "", kReal, "2", X},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " ^ " + c.y);
        const Sample result = ScalarValue(Call("power", {Scalar(c.xType, c.x).get(), Scalar(c.yType, c.y).get()}, 10).get());
        EXPECT_EQ(c.expected.valid, result.valid);
        if (c.expected.valid) {
            EXPECT_NEAR(c.expected.value, result.value, 1e-6);
        }
    }
    // ScalarValue copies a value only from a valid item and otherwise leaves 0, so finding NaN
    // here also shows that the result is marked valid.
    const Sample root = ScalarValue(Call("op_power", {Scalar(kReal, "-8").get(), Scalar(kReal, "0.5").get()}, 10).get());
    EXPECT_TRUE(std::isnan(root.value));
}

TEST_F(PowerChooseTest, ArrayPowersKeepTheBaseTimeBase)
{
    auto x = Array(kReal, 5, {V(1), V(2), X, V(-3)});
    std::unique_ptr<COperand> squared = Call("power", {x.get(), Scalar(kInt, "2").get()}, 10);
    ASSERT_NE(squared, nullptr);
    // The rate is the base array's 5 Hz, not the 10 Hz passed as calculation rate.
    EXPECT_EQ(5.0, squared->GetArray()->GetRate());
    ExpectSamples({V(1), V(4), X, V(9)}, Samples(squared.get()));
    // An invalid scalar exponent invalidates every sample but keeps the length at four.
    ExpectSamples({X, X, X, X}, Samples(Call("power", {x.get(), Scalar(kReal, "").get()}, 10).get()));
    auto ints = Array(kInt, 5, {V(3), V(-2)});
    ExpectSamples({V(27), V(-8)}, Samples(Call("op_power", {ints.get(), Scalar(kInt, "3").get()}, 10).get()));
}

TEST_F(PowerChooseTest, ChooseOnScalars)
{
    struct Case {
        const char* condition;
        const char* truePart;
        const char* falsePart;
        Sample expected;
    };
    // Any non-zero condition is true, so -3 picks the 5. Only the chosen part has to be valid:
    // with an empty true part, condition 0 still gives 7 and condition 1 gives an invalid result.
    // An invalid condition chooses nothing.
    const Case cases[] = {
        {"1", "5", "7", V(5)}, {"-3", "5", "7", V(5)}, {"0", "5", "7", V(7)},
        {"", "5", "7", X},     {"1", "", "7", X},      {"0", "", "7", V(7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.condition) + " ? " + c.truePart + " : " + c.falsePart);
        const Sample result = ScalarValue(
            Call("choose", {Scalar(kInt, c.condition).get(), Scalar(kInt, c.truePart).get(), Scalar(kInt, c.falsePart).get()}, 10)
                .get());
        EXPECT_EQ(c.expected.valid, result.valid);
        // Compared for invalid rows as well, which works because X and an unread ScalarValue both
        // hold 0.
        EXPECT_EQ(c.expected.value, result.value);
    }
}

TEST_F(PowerChooseTest, ChooseWithArraysReadsEachPartAtTheResultTimes)
{
    // Sample 3 is invalid through the condition itself. Sample 8 is invalid because a zero
    // condition picks the invalid sample of the false part.
    auto condition = Array(kInt, 10, {V(1), V(0), V(1), X, V(0), V(0), V(1), V(1), V(0), V(1)});
    auto falsePart = Array(kReal, 10, {V(10), V(20), V(30), V(40), V(50), V(60), V(70), V(80), X, V(100)});
    std::unique_ptr<COperand> mixed = Call("choose", {condition.get(), Scalar(kReal, "5").get(), falsePart.get()}, 10);
    ASSERT_NE(mixed, nullptr);
    // The result takes the type of the parts, not that of the integer condition.
    EXPECT_EQ(kReal, mixed->GetTypeName());
    ExpectSamples({V(5), V(20), V(5), X, V(50), V(60), V(5), V(5), X, V(5)}, Samples(mixed.get()));

    // Parts of 20 Hz and 5 Hz chosen by a scalar: a 10 Hz result over the log.
    std::vector<Sample> fast, slow;
    // Result sample k lies at k / 10 s, which is sample 2k of the 20 Hz part, hence 0, 2, 4 up to
    // 18. The 5 Hz part holds zero and negative values, so reading the wrong part would show from
    // the first non-zero sample on.
    for (int i = 0; i < 20; ++i) fast.push_back(V(i));
    for (int i = 0; i < 5; ++i) slow.push_back(V(-i));
    auto truePart = Array(kReal, 20, fast);
    auto other = Array(kReal, 5, slow);
    std::unique_ptr<COperand> chosen = Call("choose", {Scalar(kInt, "1").get(), truePart.get(), other.get()}, 10);
    ExpectSamples({V(0), V(2), V(4), V(6), V(8), V(10), V(12), V(14), V(16), V(18)}, Samples(chosen.get()));
    // With an invalid scalar condition the result still spans the log: ten samples at 10 Hz, all
    // invalid.
    std::unique_ptr<COperand> none = Call("choose", {Scalar(kInt, "").get(), truePart.get(), other.get()}, 10);
    ExpectSamples(std::vector<Sample>(10, X), Samples(none.get()));
}

TEST_F(PowerChooseTest, StatisticsOverTheEvaluationRange)
{
    // The invalid sample counts neither in the sum nor in the divisor: (5 - 3 + 9) / 3 = 11/3, not
    // 11/4. The mean of integers is real.
    auto ints = Array(kInt, 10, {V(5), V(-3), X, V(9)});
    EXPECT_EQ(-3, ScalarValue(Call("stat_min", {ints.get()}, 10).get()).value);
    EXPECT_EQ(9, ScalarValue(Call("stat_max", {ints.get()}, 10).get()).value);
    EXPECT_NEAR(11.0 / 3, ScalarValue(Call("stat_mean", {ints.get()}, 10).get()).value, 1e-6);
    auto reals = Array(kReal, 10, {V(1.5), X, V(-0.5)});
    // Again over the valid samples alone: (1.5 - 0.5) / 2 = 0.5.
    EXPECT_NEAR(0.5, ScalarValue(Call("stat_mean", {reals.get()}, 10).get()).value, 1e-6);
}

}  // namespace

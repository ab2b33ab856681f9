// The signal functions as the evaluator calls them: through the built-in
// table, with operands and a call context over an evaluation range.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../TestErrors.h"
#include "data/IDataArray.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "mathlang/functions/MathFunctionRegistry.h"
#include "mathlang/operands/Operand.h"

namespace {

// 40 samples at 10 per second last 4 seconds. The markers and the data limits hold this as 40 *
// 1e6 / 10 = 4,000,000, so times here are in microseconds.
constexpr uint32_t kCount = 40;
constexpr double kRate = 10.0;

// Provides a ramp as input, an evaluation range over all of it, and an error sink. Google Test
// builds a new fixture for each test, so changes to the samples or errors do not carry over.
class SignalFunctionTest : public ::testing::Test {
protected:
    SignalFunctionTest()
        : m_start(nullptr, 0.0, 0.0f),
          m_end(nullptr, kCount * 1e6 / kRate, 0.0f),
          m_range(&m_start, &m_end, L"Range"),
          m_evalContext(nullptr, &m_range),
          m_context(m_evalContext, kRate, &m_errors)
    {
        ArrayOperandSpec spec;
        spec.typeName = "Vexlo.Float";
        spec.rate = kRate;
        spec.count = kCount;
        spec.dataStart = 0.0;
        spec.dataEnd = kCount * 1e6 / kRate;
        // The range equals the extent of the data, so no sample lies outside the evaluation.
        spec.rangeStart = spec.dataStart;
        spec.rangeEnd = spec.dataEnd;
        m_x = std::make_unique<CArrayOperand>(spec);
        platform::ComPtr<IFloatDataArray> array;
        m_x->GetArray()->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&array));
        float* values = nullptr;
        BYTE* flags = nullptr;
        uint32_t count = 0;
        // Gives direct access to the array's own storage: the loop below writes into the operand
        // itself.
        array->GetBuffer(&values, &flags, &count);
        for (uint32_t i = 0; i < count; ++i) {
            values[i] = static_cast<float>(i);  // a ramp of 1 per sample
            flags[i] = 1;
        }
        // Called after the loop, so that the array is told of the change once all values and flags
        // are in place.
        array->SetModified(values, kArrayValuesChanged);
    }

    // Calls the name's overload with the given argument count.
    std::unique_ptr<COperand> Call(const char* name, const MathOperandList& arguments, int overload = 0)
    {
        CMathFunctionRegistry* registry = GetMathFunctionRegistry();
        const MathPositionList positions = registry->FindByName(name);
        EXPECT_GT(positions.size(), static_cast<size_t>(overload));
        // EXPECT_GT records a failure but does not leave the function, so this test is still
        // needed before the list is indexed.
        if (positions.size() <= static_cast<size_t>(overload))
            return nullptr;
        // The function returns a plain pointer; wrapping it makes the caller the owner. Null is a
        // normal outcome here and is what several tests expect.
        return std::unique_ptr<COperand>(registry->GetFunction(positions[overload])->Call(m_context, arguments, &m_errors));
    }

    // The return value tells whether the sample is valid. When it is false, value should not be
    // relied on.
    static bool Sample(const COperand* operand, uint32_t index, float& value)
    {
        platform::ComPtr<IFloatDataArray> array;
        operand->GetArray()->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&array));
        return array->GetValue(index, value);
    }

    // Members are built in the order they are declared, and the later ones take addresses of or
    // references to the earlier: the range needs both markers, the evaluation context needs the
    // range, and the call context needs the evaluation context and the errors. Keep this order.
    CMarker m_start;
    CMarker m_end;
    CRange m_range;
    TestErrors m_errors;
    CMathEvalContext m_evalContext;  // the call context keeps a reference
    CMathCallContext m_context;
    std::unique_ptr<CArrayOperand> m_x;
};

TEST_F(SignalFunctionTest, DerivativeOfARampThroughTheTable)
{
    std::unique_ptr<COperand> result = Call("derivative", {m_x.get()});
    ASSERT_NE(result, nullptr);
    float value = 0.0f;
    // A slope needs a sample before it, so the first one has no value.
    EXPECT_FALSE(Sample(result.get(), 0, value));
    for (uint32_t i = 1; i < kCount; ++i) {
        ASSERT_TRUE(Sample(result.get(), i, value)) << i;
        // The ramp rises by 1 per sample and there are 10 samples per second, so the slope is 10
        // per second, not 1.
        EXPECT_NEAR(10.0f, value, 1e-4f) << i;
    }
    EXPECT_EQ(0, m_errors.code);
}

// An argument without a valid value ends the call quietly. A null result therefore does not imply
// that an error was reported.
TEST_F(SignalFunctionTest, InvalidScalarArgumentGivesNoResultAndNoMessage)
{
    CScalarOperand invalid("Vexlo.Float", "");
    std::unique_ptr<COperand> result = Call("filter_lp", {m_x.get(), &invalid});
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(0, m_errors.code);
    EXPECT_TRUE(m_errors.text.empty());
}

TEST_F(SignalFunctionTest, FilterOrdersNotAcceptedAreReported)
{
    CScalarOperand cutoff("Vexlo.Float", "1");
    // 4 is in the list for the Chebyshev filters but not in the one for filter_lp, so the two
    // lists must be kept apart. Overload 1 is the form that takes an order.
    CScalarOperand rcOrder("Vexlo.Integer", "4");
    std::unique_ptr<COperand> rc = Call("filter_lp", {m_x.get(), &cutoff, &rcOrder}, 1);
    EXPECT_NE(rc, nullptr);  // returned unfilled; the error ends the evaluation
    EXPECT_EQ(3045, m_errors.code);
    EXPECT_EQ(L"Invalid Filter order. Filter order must be one of : -2, -1, 1, 2, 3.", m_errors.text);

    // Both halves expect code 3045; without this reset the second check could pass on the first
    // one's error.
    m_errors = TestErrors();
    CScalarOperand chebyOrder("Vexlo.Integer", "3");
    // Order 3 is the reverse case, accepted by filter_lp but not here. Unlike the call above, this
    // one returns null.
    EXPECT_EQ(Call("filter_cheby_lp", {m_x.get(), &cutoff, &chebyOrder}, 1), nullptr);
    EXPECT_EQ(3045, m_errors.code);
    EXPECT_EQ(L"Invalid Filter order. Filter order must be one of : -4, -8, -12, 2, 4, 6.", m_errors.text);

}

// Chebyshev cutoffs and ripples the design cannot honour are refused with a
// message instead of a misleading "unstable" one or meaningless output.
TEST_F(SignalFunctionTest, ChebyshevArgumentsOutOfRangeAreReported)
{
    struct Case {
        const char* cutoff;
        const char* ripple;
        int code;
        const wchar_t* text;
    };
    // The 5 Hz in the text is half of kRate, so it changes if the fixture's rate does. The limit
    // itself is refused, as the row with "5" shows.
    const wchar_t* cutoffText = L"Invalid Filter cutoff frequency. Cutoff frequency must be above 0 and below 5 Hz.";
    const Case cases[] = {
        {"0", "0", 3047, cutoffText},
        {"-1", "0", 3047, cutoffText},
        {"5", "0", 3047, cutoffText},
        {"1", "100", 3048, L"Invalid Filter ripple. Percent ripple must be below 100."},
    };
    // An accepted order, so that only the cutoff or the ripple can be the cause of a refusal.
    CScalarOperand order("Vexlo.Integer", "2");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cutoff);
        m_errors = TestErrors();
        CScalarOperand cutoff("Vexlo.Float", c.cutoff);
        CScalarOperand ripple("Vexlo.Float", c.ripple);
        EXPECT_EQ(Call("filter_cheby_lp", {m_x.get(), &cutoff, &order, &ripple}, 2), nullptr);
        EXPECT_EQ(c.code, m_errors.code);
        EXPECT_EQ(c.text, m_errors.text);
    }
    m_errors = TestErrors();
    CScalarOperand cutoff("Vexlo.Float", "1");
    CScalarOperand ripple("Vexlo.Float", "0.5");
    // The counterpart with everything in range, which shows that the refusals above come from the
    // values and not from the way of calling.
    EXPECT_NE(Call("filter_cheby_lp", {m_x.get(), &cutoff, &order, &ripple}, 2), nullptr);
    EXPECT_EQ(0, m_errors.code);
}

// The RC filters refuse the same cutoffs: at half the rate the single pole
// folds over, below 0 it grows without bound.
TEST_F(SignalFunctionTest, RcCutoffsWithoutAFilterAreReported)
{
    const wchar_t* cutoffText = L"Invalid Filter cutoff frequency. Cutoff frequency must be above 0 and below 5 Hz.";
    CScalarOperand order("Vexlo.Integer", "2");
    for (const char* name : {"filter_lp", "filter_hp"}) {
        for (const char* value : {"0", "-1", "5", "7.5"}) {
            SCOPED_TRACE(std::string(name) + " " + value);
            CScalarOperand cutoff("Vexlo.Float", value);
            m_errors = TestErrors();
            EXPECT_EQ(Call(name, {m_x.get(), &cutoff}), nullptr);
            EXPECT_EQ(3047, m_errors.code);
            EXPECT_EQ(cutoffText, m_errors.text);
            m_errors = TestErrors();
            // The overload with an order must refuse the cutoff as well as the short form does.
            EXPECT_EQ(Call(name, {m_x.get(), &cutoff, &order}, 1), nullptr);
            EXPECT_EQ(3047, m_errors.code);
        }
        m_errors = TestErrors();
        // Just below the limit of 5 Hz, so the check must not refuse more than it has to.
        CScalarOperand cutoff("Vexlo.Float", "4.9");
        EXPECT_NE(Call(name, {m_x.get(), &cutoff}), nullptr);
        EXPECT_EQ(0, m_errors.code);
    }
}

}  // namespace

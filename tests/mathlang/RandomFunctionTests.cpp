// invalid and the random generator: the sequence from state 1 and the
// scalar results made through the built-in table.
#include <gtest/gtest.h>

#include <memory>

#include "TestErrors.h"
#include "data/IDataItem.h"
#include "mathlang/functions/MathFunctionRegistry.h"
#include "mathlang/functions/RandomFunctions.h"
#include "mathlang/operands/Operand.h"

namespace {

// The raw numbers are those that the Microsoft C runtime's rand() is known to give after srand(1).
// Seeding with 1 again must restart the sequence, so the scaled values repeat the first two
// numbers divided by 32767: 41 / 32767 is about 0.00125.
TEST(MathRandom, SequenceFromStateOne)
{
    SeedMathRandom(1);
    EXPECT_EQ(41, NextMathRandom());
    EXPECT_EQ(18467, NextMathRandom());
    EXPECT_EQ(6334, NextMathRandom());
    SeedMathRandom(1);
    EXPECT_FLOAT_EQ(41.0f / 32767.0f, NextMathRandomValue());
    EXPECT_FLOAT_EQ(18467.0f / 32767.0f, NextMathRandomValue());
}

class GeneratorFunctionTest : public ::testing::Test {
protected:
    // Expects the name to have exactly one overload and calls it without arguments. ASSERT cannot
    // be used in a function that returns a value, so a missing name gives null and the caller's
    // own check stops the test.
    std::unique_ptr<COperand> Call(const char* name)
    {
        CMathFunctionRegistry* registry = GetMathFunctionRegistry();
        const MathPositionList positions = registry->FindByName(name);
        EXPECT_EQ(1u, positions.size());
        if (positions.empty())
            return nullptr;
        return std::unique_ptr<COperand>(registry->GetFunction(positions[0])->Call(m_context, {}, &m_errors));
    }

    // Members are initialised in this order, and m_context refers to the two before it, so it must
    // stay last.
    TestErrors m_errors;
    CMathEvalContext m_evalContext;
    CMathCallContext m_context{m_evalContext, 10.0, &m_errors};
};

TEST_F(GeneratorFunctionTest, InvalidIsAnInvalidIntegerScalar)
{
    std::unique_ptr<COperand> result = Call("invalid");
    ASSERT_NE(result, nullptr);
    platform::ComPtr<IIntDataItem> item;
    ASSERT_TRUE(SUCCEEDED(result->GetItem()->QueryInterface(__uuidof(IIntDataItem), reinterpret_cast<void**>(&item))));
    // The operand itself exists; only the value inside it is marked invalid.
    EXPECT_FALSE(item->IsValid());
}

TEST_F(GeneratorFunctionTest, RandValContinuesTheThreadsSequence)
{
    SeedMathRandom(1);
    const float expected[] = {41.0f / 32767.0f, 18467.0f / 32767.0f};
    for (float value : expected) {
        std::unique_ptr<COperand> result = Call("rand_val");
        ASSERT_NE(result, nullptr);
        platform::ComPtr<IFloatDataItem> item;
        ASSERT_TRUE(
            SUCCEEDED(result->GetItem()->QueryInterface(__uuidof(IFloatDataItem), reinterpret_cast<void**>(&item))));
        // No random value is negative, so -1 would show that GetValue wrote nothing.
        float actual = -1.0f;
        EXPECT_TRUE(item->IsValid());
        EXPECT_TRUE(item->GetValue(actual));
        EXPECT_FLOAT_EQ(value, actual);
    }
    // Without an evaluation range no channel can be made.
    EXPECT_EQ(Call("rand_chan"), nullptr);
    // A null result here is not an error: nothing has been reported.
    EXPECT_EQ(0, m_errors.code);
}

}  // namespace

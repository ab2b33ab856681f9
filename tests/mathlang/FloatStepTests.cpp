// The vector loops of the four float operators against their scalar rules,
// sample by sample and bit for bit, in both instruction sets, over lengths
// that leave every kind of tail, with gaps, zero divisors, infinities and
// values that are not numbers; and through the kernels over arrays longer
// than one block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "mathlang/kernels/FloatSteps.h"
#include "mathlang/kernels/KernelShapes.h"

using namespace mathkernels;
namespace r = mathkernels::rules;
using dataarray::InstructionSet;

namespace {

struct Samples {
    std::vector<float> values;
    std::vector<BYTE> flags;
};

Samples MakeSamples(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> spread(-1000.0f, 1000.0f);
    const float specials[] = {0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                              1e-40f, 3e38f};
    Samples s;
    for (size_t i = 0; i < count; ++i) {
        s.values.push_back(random() % 5 == 0 ? specials[random() % std::size(specials)] : spread(random));
        s.flags.push_back(static_cast<BYTE>(random() % 6 == 0 ? 0 : 1 + random() % 3));
    }
    return s;
}

float RuleValue(FloatStep step, float x, float y, bool& ok)
{
    switch (step) {
    case FloatStep::kAdd:
        return r::FloatAdd::Apply(x, y, ok);
    case FloatStep::kSubtract:
        return r::FloatSubtract::Apply(x, y, ok);
    case FloatStep::kMultiply:
        return r::FloatMultiply::Apply(x, y, ok);
    default:
        return r::FloatDivide::Apply(x, y, ok);
    }
}

bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// Calls check with each instruction set the processor has, lengths that
// leave every kind of tail, each step and two operands of the length.
template <class Check>
void ForEachCase(unsigned seed, Check check)
{
    std::vector<InstructionSet> sets = {InstructionSet::Sse2};
    if (dataarray::HasInstructionSet(InstructionSet::Avx2)) sets.push_back(InstructionSet::Avx2);
    for (InstructionSet set : sets) {
        for (size_t count : {0u, 1u, 15u, 16u, 17u, 35u, 1000u}) {
            const Samples a = MakeSamples(count, static_cast<unsigned>(count) + seed);
            const Samples b = MakeSamples(count, static_cast<unsigned>(count) + seed + 7);
            for (FloatStep step : {FloatStep::kAdd, FloatStep::kSubtract, FloatStep::kMultiply, FloatStep::kDivide})
                check(set, count, step, a, b);
        }
    }
}

}  // namespace

TEST(FloatSteps, EverySampleIsTheRulesValueBitForBit)
{
    ForEachCase(0, [](InstructionSet set, size_t count, FloatStep step, const Samples& a, const Samples& b) {
        // Two arrays, then a scalar on either side (zero among them); with
        // the scrub, a result that is not a number is invalid.
        for (int shape = 0; shape < 5; ++shape) {
            for (bool scrub : {false, true}) {
                const float scalar = shape <= 2 ? 2.5f : 0.0f;
                const bool scalarFirst = shape == 1 || shape == 3;
                std::vector<float> values(count, 7.0f);
                std::vector<BYTE> flags(count, 7);
                if (shape == 0)
                    ApplyFloatStep(step, a.values.data(), a.flags.data(), b.values.data(), b.flags.data(), values.data(),
                                   flags.data(), count, set, scrub);
                else
                    ApplyFloatStep(step, a.values.data(), a.flags.data(), scalar, scalarFirst, values.data(),
                                   flags.data(), count, set, scrub);
                const std::string label = std::string(set == InstructionSet::Avx2 ? "AVX2" : "SSE2") + ", " +
                                          std::to_string(count) + " samples, step " +
                                          std::to_string(static_cast<int>(step)) + ", shape " + std::to_string(shape) +
                                          (scrub ? ", scrubbed" : "");
                for (size_t i = 0; i < count; ++i) {
                    const float x = scalarFirst ? scalar : a.values[i];
                    const float y = shape == 0 ? b.values[i] : (scalarFirst ? a.values[i] : scalar);
                    bool ok = a.flags[i] != 0 && (shape != 0 || b.flags[i] != 0);
                    const float expected = RuleValue(step, x, y, ok);
                    if (scrub && std::isnan(expected)) ok = false;
                    ASSERT_EQ(flags[i], ok ? 1 : 0) << label << " at " << i;
                    ASSERT_TRUE(SameBits(values[i], ok ? expected : 0.0f))
                        << label << " at " << i << ": " << values[i] << " for " << expected;
                }
            }
        }
    });
}

// A step over valid operands with the result's last pass is the two passes
// one after the other, bit for bit.
TEST(FloatSteps, AFinishedStepIsTheStepThenTheLastPass)
{
    ForEachCase(3, [](InstructionSet set, size_t count, FloatStep step, const Samples& a, const Samples& b) {
        // Two arrays, then a scalar first and second.
        for (int shape = 0; shape < 3; ++shape) {
            for (bool scrub : {false, true}) {
                const float* second = shape == 0 ? b.values.data() : nullptr;
                const bool scalarFirst = shape == 1;
                std::vector<float> expected(count), values(count, 7.0f);
                std::vector<BYTE> expectedFlags(count, 7), flags(count, 7);
                ApplyFloatValues(step, a.values.data(), second, -1.5f, scalarFirst, expected.data(), count, set);
                FinishFloatValues(expected.data(), nullptr, scrub, expectedFlags.data(), count);
                ApplyFinishedFloatValues(step, a.values.data(), second, -1.5f, scalarFirst, scrub, values.data(),
                                         flags.data(), count, set);
                for (size_t i = 0; i < count; ++i) {
                    ASSERT_EQ(expectedFlags[i], flags[i])
                        << count << " samples, step " << static_cast<int>(step) << ", shape " << shape << " at " << i;
                    ASSERT_EQ(0, std::memcmp(&expected[i], &values[i], sizeof(float)))
                        << count << " samples, step " << static_cast<int>(step) << ", shape " << shape << " at " << i;
                }
            }
        }
    });
}

// Through the kernels: arrays longer than the blocks they are read in, each
// sample as the rule gives it, and samples past the shorter operand invalid.
TEST(FloatSteps, KernelsOverLongArraysApplyTheRuleToEverySample)
{
    constexpr uint32_t kCount = 5003;
    const Samples a = MakeSamples(kCount, 1);
    const Samples b = MakeSamples(kCount, 2);
    auto array = [](const Samples& s, uint32_t count) {
        ArrayOperandSpec spec;
        spec.typeName = FloatType::Name();
        spec.rate = 10.0;
        spec.count = static_cast<int32_t>(count);
        spec.dataEnd = count * 100000.0;
        spec.rangeEnd = spec.dataEnd;
        auto operand = std::make_unique<CArrayOperand>(spec);
        TypedBuffer<FloatType> buffer(operand.get(), kValuesAndFlagsChanged);
        std::copy_n(s.values.begin(), count, buffer.Values());
        std::copy_n(s.flags.begin(), count, buffer.Flags());
        return operand;
    };
    auto x = array(a, kCount), y = array(b, kCount);
    CMathEvalContext evaluation;
    CMathCallContext context(evaluation, 10.0, nullptr);
    std::unique_ptr<COperand> result(BinaryKernels<FloatType, FloatType, r::FloatDivide>::ArrayArray(context, {x.get(), y.get()}));
    ASSERT_NE(result, nullptr);
    TypedBuffer<FloatType> out(result.get(), kReadOnly);
    ASSERT_EQ(out.Count(), kCount);
    for (uint32_t i = 0; i < kCount; ++i) {
        bool ok = a.flags[i] != 0 && b.flags[i] != 0;
        const float expected = r::FloatDivide::Apply(a.values[i], b.values[i], ok);
        ASSERT_EQ(out.Flags()[i], ok ? 1 : 0) << i;
        ASSERT_TRUE(SameBits(out.Values()[i], ok ? expected : 0.0f)) << i;
    }
    // Whole numbers through the branch-free loop of any rule.
    std::vector<int32_t> numbers(kCount);
    for (uint32_t i = 0; i < kCount; ++i) numbers[i] = static_cast<int32_t>(i * 2654435761u) >> (i % 20);
    ArrayOperandSpec spec;
    spec.typeName = IntegerType::Name();
    spec.rate = 10.0;
    spec.count = kCount;
    spec.dataEnd = kCount * 100000.0;
    spec.rangeEnd = spec.dataEnd;
    CArrayOperand integers(spec);
    {
        TypedBuffer<IntegerType> buffer(&integers, kValuesAndFlagsChanged);
        for (uint32_t i = 0; i < kCount; ++i) {
            buffer.Values()[i] = numbers[i];
            buffer.Flags()[i] = a.flags[i];
        }
    }
    auto divisor = std::make_unique<CScalarOperand>(IntegerType::Name(), std::string());
    WriteScalar<IntegerType>(divisor.get(), -1);
    std::unique_ptr<COperand> quotient(
        BinaryKernels<IntegerType, IntegerType, r::IntDivide>::ArrayScalar(context, {&integers, divisor.get()}));
    TypedBuffer<IntegerType> whole(quotient.get(), kReadOnly);
    ASSERT_EQ(whole.Count(), kCount);
    for (uint32_t i = 0; i < kCount; ++i) {
        bool ok = a.flags[i] != 0;
        const int32_t expected = r::IntDivide::Apply(numbers[i], -1, ok);
        ASSERT_EQ(whole.Flags()[i], ok ? 1 : 0) << i;
        ASSERT_EQ(whole.Values()[i], ok ? expected : 0) << i;
    }
}

// The last pass of a fused expression: every flag written, an invalid or
// (scrubbed) not-a-number sample 0 with flag 0, the others kept bit for bit,
// over lengths around the vector width, with and without flags.
TEST(FloatSteps, TheLastPassKeepsValidValuesAndClearsTheRest)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (size_t length : {0u, 1u, 15u, 16u, 17u, 40u}) {
        for (bool scrub : {false, true}) {
            for (bool withFlags : {false, true}) {
                SCOPED_TRACE(testing::Message() << length << (scrub ? " scrubbed" : "") << (withFlags ? " flags" : ""));
                std::vector<float> values(length);
                std::vector<BYTE> valid(length), flags(length, 7);
                for (size_t i = 0; i < length; ++i) {
                    values[i] = i % 5 == 0 ? nan : (i % 3 == 0 ? -0.0f : static_cast<float>(i) - 10.5f);
                    valid[i] = i % 4 == 1 ? 0 : static_cast<BYTE>(1 + i % 2);
                }
                const std::vector<float> before = values;
                mathkernels::FinishFloatValues(values.data(), withFlags ? valid.data() : nullptr, scrub, flags.data(),
                                               length);
                for (size_t i = 0; i < length; ++i) {
                    const bool kept = (!withFlags || valid[i] != 0) && (!scrub || !std::isnan(before[i]));
                    EXPECT_EQ(flags[i], kept ? 1 : 0) << i;
                    const float expected = kept ? before[i] : 0.0f;
                    EXPECT_EQ(std::memcmp(&values[i], &expected, sizeof expected), 0) << i;
                }
            }
        }
    }
}

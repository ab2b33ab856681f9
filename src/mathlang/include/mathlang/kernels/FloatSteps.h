#pragma once
// The four float operators over runs of samples, without a branch per
// sample (SSE2, or AVX2 where the processor has it): a sample is valid where
// its operands are and no divisor is zero; a valid sample gets the value the
// operator rules give (single-precision +, -, * and / round as the rules'
// double arithmetic does), an invalid one 0 and a 0 flag.

#include <windows.h>

#include <cstddef>

#include "data/InstructionSet.h"
#include "mathlang/kernels/ElementRules.h"

namespace mathkernels {

enum class FloatStep { kAdd, kSubtract, kMultiply, kDivide };

// Both operands arrays of count samples. With scrub, a value that is not a
// number is made invalid as well (the last pass of a result).
void ApplyFloatStep(FloatStep step, const float* a, const BYTE* aFlags, const float* b, const BYTE* bFlags,
                    float* values, BYTE* flags, size_t count,
                    dataarray::InstructionSet set = dataarray::BestInstructionSet(), bool scrub = false);
// One operand a valid scalar, first or second.
void ApplyFloatStep(FloatStep step, const float* a, const BYTE* aFlags, float scalar, bool scalarFirst, float* values,
                    BYTE* flags, size_t count, dataarray::InstructionSet set = dataarray::BestInstructionSet(),
                    bool scrub = false);

// The values alone, where every operand sample is valid and no divisor can
// be zero: b null for a scalar, first or second.
void ApplyFloatValues(FloatStep step, const float* a, const float* b, float scalar, bool scalarFirst, float* values,
                      size_t count, dataarray::InstructionSet set = dataarray::BestInstructionSet());

// ApplyFloatValues and FinishFloatValues (without valid flags) at once.
void ApplyFinishedFloatValues(FloatStep step, const float* a, const float* b, float scalar, bool scalarFirst,
                              bool scrub, float* values, BYTE* flags, size_t count,
                              dataarray::InstructionSet set = dataarray::BestInstructionSet());

// The last pass of a result: a sample whose valid flag is 0 (valid null:
// none) and, when scrubbing, one that is not a number gets the value 0 and
// the flag 0, every other the flag 1 (SSE2).
void FinishFloatValues(float* values, const BYTE* valid, bool scrub, BYTE* flags, size_t count);

// The step of an operator rule, where it has one.
template <class Rule>
struct FloatStepOf {
    static constexpr bool kHas = false;
};
template <FloatStep step>
struct FloatStepIs {
    static constexpr bool kHas = true;
    static constexpr FloatStep kStep = step;
};
template <>
struct FloatStepOf<rules::FloatAdd> : FloatStepIs<FloatStep::kAdd> {};
template <>
struct FloatStepOf<rules::FloatSubtract> : FloatStepIs<FloatStep::kSubtract> {};
template <>
struct FloatStepOf<rules::FloatMultiply> : FloatStepIs<FloatStep::kMultiply> {};
template <>
struct FloatStepOf<rules::FloatDivide> : FloatStepIs<FloatStep::kDivide> {};

}  // namespace mathkernels

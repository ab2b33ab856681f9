#pragma once
// Conversions between Integer and Real, promotion of a scalar to an array at
// the calculation's rate, and the four ways of bringing an array onto the
// calculation's rate.

#include <cstdint>

#include "mathlang/functions/MathFunctionDesc.h"

namespace mathkernels {

// Rounded to the nearest integer, halves to the even one; not valid outside
// the 32-bit range or for a value that is not a number.
int32_t ConvertFloatToInt(float value, bool& valid);

enum class StepLookup { Closest, Previous, Next };

COperand* EvalToIntScalar(CMathCallContext& context, const MathOperandList& arguments);
COperand* EvalToIntArray(CMathCallContext& context, const MathOperandList& arguments);
COperand* EvalToFloatScalar(CMathCallContext& context, const MathOperandList& arguments);
COperand* EvalToFloatArray(CMathCallContext& context, const MathOperandList& arguments);
template <class T>
COperand* EvalToArray(CMathCallContext& context, const MathOperandList& arguments);
template <class T, StepLookup lookup>
COperand* EvalStepResample(CMathCallContext& context, const MathOperandList& arguments);
template <class T>
COperand* EvalLinearInterpolate(CMathCallContext& context, const MathOperandList& arguments);

}  // namespace mathkernels

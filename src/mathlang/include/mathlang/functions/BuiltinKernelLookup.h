#pragma once
// Where the built-in table finds its implementations. The element-wise
// kernels and the other callbacks live beside the evaluator; the table asks
// for them by name when the registry is built:
//   family kernels ("EvalAdd", "EvalSin", ...) by form: unary 0 scalar,
//   1 array; binary 0 scalar-scalar, 1 array-array, 2 scalar-array,
//   3 array-scalar;
//   single callbacks ("EvalToIntScalar", "PowerIntArrayKernel", ...) by
//   form 0; "ChooseIntKernels" and "ChooseFloatKernels" by form 0 to 7
//   (condition, true part, false part; array = 1, false part lowest bit).
// A name the lookup does not know registers with no implementation: the call
// yields no result.

#include "mathlang/functions/MathFunctionDesc.h"

using MathKernelLookup = MathCallback (*)(const char* implementation, int form);

// Set before the registry is first built.
void SetMathKernelLookup(MathKernelLookup lookup);

// Name of the resampling function for a channel's interpolation mode (0 to
// 3); empty for any other mode.
const char* GetInterpolationModeName(unsigned int mode);

#pragma once
// The built-in table names its implementations: the element-wise kernels
// by family ("EvalAdd", "EvalSin", ...) and form: unary 0 scalar, 1 array;
// binary 0 scalar-scalar, 1 array-array, 2 scalar-array, 3 array-scalar;
// single callbacks ("EvalToIntScalar", "PowerIntArrayKernel", ...) by form
// 0; "ChooseIntKernels" and "ChooseFloatKernels" by form 0 to 7
// (condition, true part, false part; array = 1, false part lowest bit).
// The table finds its own implementation for every name. A lookup set here
// is asked first (after the signal, random and invalid functions, which are
// always the table's own) and replaces those it answers for.

#include "mathlang/functions/MathFunctionDesc.h"

using MathKernelLookup = MathCallback (*)(const char* implementation, int form);

// Set before the registry is first built.
void SetMathKernelLookup(MathKernelLookup lookup);

// Name of the resampling function for a channel's interpolation mode (0 to
// 3); empty for any other mode.
const char* GetInterpolationModeName(unsigned int mode);

#pragma once
// The evaluator's implementations of the built-in table, found by the names
// the table asks for (see BuiltinKernelLookup.h). A family name serves every
// data type it is registered for: its kernel picks the typed loop by the
// data type of its first argument.

#include "mathlang/functions/MathFunctionDesc.h"

// Null for a name this layer does not implement. The built-in table asks
// it for every implementation that no lookup set with SetMathKernelLookup
// provides.
MathCallback FindEvaluationKernel(const char* implementation, int form);

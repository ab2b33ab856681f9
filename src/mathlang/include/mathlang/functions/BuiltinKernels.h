#pragma once
// The element-wise kernels, power, choose and the range statistics behind
// the built-in table's descriptors.

#include "mathlang/functions/MathFunctionDesc.h"

// The kernel of an implementation name for operands of the data type (the
// first argument's type for the operator and element-wise families) in the
// form the table registers (see BuiltinKernelLookup.h); null when none.
MathCallback FindBuiltinKernel(const char* typeName, const char* implementation, int form);
// Part of the maths library's finalisation.
void DestroyBuiltinKernels();

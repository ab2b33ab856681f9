#pragma once
// The maths functions derivative, integrate, smooth, time_shift and the
// filters, as the built-in table registers them. Each returns a new Real
// array shaped like x, or null: silently for an invalid scalar argument or
// when no result can be made, after reporting an error otherwise.

#include "mathlang/functions/MathFunctionDesc.h"

// The callback of a signal function by its implementation name; null for
// any other name.
MathCallback FindSignalFunction(const char* implementation);

#pragma once
// to_int, to_float, to_array and the four resampling functions that bring a
// channel onto the calculation's rate.

#include <cstdint>

#include "mathlang/functions/MathFunctionDesc.h"

// Rounds halves to the even neighbour; valid only inside the 32-bit range.
int32_t ConvertFloatToInt(float value, bool& valid);
// Always valid; exact up to 2^24.
float ConvertIntToFloat(int32_t value, bool& valid);

// The callback of a conversion or resampling function by its implementation
// name; null for any other name.
MathCallback FindConversionFunction(const char* implementation);

#pragma once
// invalid, rand_val and rand_chan, and the generator they draw from: a
// linear congruential generator per thread, state 1 when the thread starts.

#include <cstdint>

#include "mathlang/functions/MathFunctionDesc.h"

void SeedMathRandom(uint32_t seed);
// 0 to 32767.
int NextMathRandom();
// NextMathRandom() / 32767.
float NextMathRandomValue();

COperand* EvalInvalid(CMathCallContext& context, const MathOperandList& arguments);
COperand* EvalRandVal(CMathCallContext& context, const MathOperandList& arguments);
COperand* EvalRandChan(CMathCallContext& context, const MathOperandList& arguments);

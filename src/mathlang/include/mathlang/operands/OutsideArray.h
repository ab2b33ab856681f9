#pragma once
// Takes over the array an outside maths function returned: an automation
// object answering the data array interface (Type, Rate, StartTime, EndTime,
// Samples, SampleFlags) and, for the range it was computed over, the maths
// array interface (MathStartTime, MathEndTime). Its samples are copied into
// a new array of the program's own. Only the maths language's data types, a
// rate above 0, an end not before the start and a bounded sample count are
// accepted.

#include <objbase.h>

#include "VxlMaths.h"

class CArrayOperand;

// The most samples an outside result may bring.
constexpr double kMaxOutsideSamples = 100000000.0;

// A new operand owning its data, or null when the object is refused.
CArrayOperand* TakeOverOutsideArray(IUnknown* object);

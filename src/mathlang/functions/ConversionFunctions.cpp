/*
 * Converts values between integer and float, spreads a scalar over an array, and resamples arrays
 * onto the calculation's rate. A sample without a usable value is marked by its flag and not by an
 * error, so the loops test input flags and leave an output sample alone when nothing valid can be
 * written. The step and linear resamplers supply only the loop; Resample creates the result, opens
 * the buffers and copies the unit. FindConversionFunction ties implementation names to the
 * template instances.
 */
#include "mathlang/functions/ConversionFunctions.h"

#include <cmath>
#include <cstring>

#include "core/NumberHelpers.h"
#include "mathlang/functions/MathCallContext.h"
#include "mathlang/kernels/KernelShapes.h"
#include "mathlang/operands/Operand.h"
#include "mathlang/functions/NamedCallbacks.h"

using mathkernels::FloatType;
using mathkernels::IntegerType;
using mathkernels::kReadOnly;
using mathkernels::kValuesAndFlagsChanged;
using mathkernels::TypedBuffer;

// Rounds first and tests the range afterwards, so valid describes the integer that would really be
// stored. The caller must look at valid, because 0 is also a proper result.
int32_t ConvertFloatToInt(float value, bool& valid)
{
    // The work is done in double because float cannot hold 2147483647. The nearest float is
    // 2147483648, which is exact in double and so fails the upper bound.
    const double rounded = RoundToNearest(static_cast<double>(value));
    // NaN fails both comparisons.
    valid = rounded >= -2147483648.0 && rounded <= 2147483647.0;
    // The cast is made only for values in range, since converting an out-of-range double to an
    // integer is undefined.
    return valid ? static_cast<int32_t>(rounded) : 0;
}

// Each integer has a float counterpart, so valid is set to true in every case; the parameter is
// there to fit the signature Conversion expects. Large values can lose low digits: 16777217
// becomes 16777216.
float ConvertIntToFloat(int32_t value, bool& valid)
{
    valid = true;
    return static_cast<float>(value);
}

namespace {

// Wraps one element conversion in the scalar and the array call shape. As convert is a template
// argument, each instance is a plain function that fits a MathCallback.
template <class From, class To, typename To::Value (*convert)(typename From::Value, bool&)>
struct Conversion {
    static COperand* Scalar(CMathCallContext& context, const MathOperandList& arguments)
    {
        COperand* result = context.CreateScalarResult(To::Name());
        typename From::Value value{};
        // An unreadable argument or a failed conversion still returns the result operand, just
        // with nothing written to it.
        if (!mathkernels::ReadScalar<From>(arguments[0], value)) return result;
        bool valid = false;
        const typename To::Value converted = convert(value, valid);
        if (valid) mathkernels::WriteScalar<To>(result, converted);
        return result;
    }

    static COperand* Array(CMathCallContext& context, const MathOperandList& arguments)
    {
        // The result takes rate, count and times from the argument, so index i means the same
        // sample in both buffers.
        CArrayOperand* result = context.CreateArrayResultFrom(To::Name(), arguments[0]->GetArray());
        if (!result) return nullptr;
        TypedBuffer<From> input(arguments[0], kReadOnly);
        TypedBuffer<To> output(result, kValuesAndFlagsChanged);
        // The smaller count bounds the loop, so neither buffer is overrun if the two differ.
        const uint32_t count = std::min(input.Count(), output.Count());
        for (uint32_t i = 0; i < count; ++i) {
            if (!input.Flags()[i]) continue;
            bool valid = false;
            // A failed conversion still stores what convert returned. For example, 3e9 to integer
            // stores 0, and the flag of 0 marks that sample as having no value.
            output.Values()[i] = convert(input.Values()[i], valid);
            output.Flags()[i] = valid ? 1 : 0;
        }
        return result;
    }
};

using ToInt = Conversion<FloatType, IntegerType, &ConvertFloatToInt>;
using ToFloat = Conversion<IntegerType, FloatType, &ConvertIntToFloat>;

// Gives every sample of a new array at the calculation's rate the same scalar value.
template <class T>
COperand* EvalToArray(CMathCallContext& context, const MathOperandList& arguments)
{
    CArrayOperand* result = context.CreateArrayResult(T::Name(), context.GetRate(), true);
    if (!result) return nullptr;
    mathkernels::OverwrittenBuffer<T> output(result, true);
    typename T::Value value{};
    // Without a readable scalar the array is returned before any sample is filled or reported as
    // written.
    if (!mathkernels::ReadScalar<T>(arguments[0], value)) return result;
    std::fill(output.Values(), output.Values() + output.Count(), value);
    std::fill(output.Flags(), output.Flags() + output.Count(), BYTE{1});
    // Comes last, so the count is reported only once both values and flags are in place.
    output.Written(output.Count());
    return result;
}

enum class StepLookup { Closest, Previous, Next };

// Does nothing unless both arrays offer INumericArray, so operands without a unit pass through
// unchanged.
void CopyUnit(const COperand* from, const COperand* to)
{
    auto source = mathkernels::Query<INumericArray>(from->GetArray());
    auto target = mathkernels::Query<INumericArray>(to->GetArray());
    if (source && target) target->SetUnit(source->GetUnit());
}

// Brings the argument onto the calculation's rate: a result like the
// argument, filled by fill(argument array, input, output, result array), with
// the argument's unit.
template <class T, class Fill>
COperand* Resample(CMathCallContext& context, const MathOperandList& arguments, Fill fill)
{
    IDataArray* argument = arguments[0]->GetArray();
    if (!argument) return nullptr;
    CArrayOperand* result = context.CreateArrayResultLike(arguments[0]);
    if (!result) return nullptr;
    {
        // The inner scope destroys both buffers before CopyUnit works on the arrays and the result
        // is returned.
        TypedBuffer<T> input(arguments[0], kReadOnly);
        TypedBuffer<T> output(result, kValuesAndFlagsChanged);
        fill(argument, input, output, result->GetArray());
    }
    CopyUnit(arguments[0], result);
    return result;
}

// For each output sample, takes its time, finds one input index by the chosen rule and copies that
// sample unchanged. The rule is a template argument, so the choice is made at compile time.
template <class T, StepLookup lookup>
COperand* EvalStepResample(CMathCallContext& context, const MathOperandList& arguments)
{
    return Resample<T>(context, arguments, [](IDataArray* argument, TypedBuffer<T>& input, TypedBuffer<T>& output,
                                              IDataArray* resultArray) {
        const int64_t n = input.Count();
        for (uint32_t i = 0; i < output.Count(); ++i) {
            const double time = resultArray->GetSampleTime(i);
            int64_t j = 0;
            if constexpr (lookup == StepLookup::Closest)
                j = argument->GetNearestSampleIndex(time);
            else if constexpr (lookup == StepLookup::Previous)
                j = argument->GetSampleIndex(time);
            else
                j = argument->GetSampleIndexAfter(time);
            // An index outside 0 to n - 1 or an input sample without a value leaves a gap in the
            // output. No further neighbour is tried.
            if (j < 0 || j >= n || !input.Flags()[j]) continue;
            output.Values()[i] = input.Values()[j];
            output.Flags()[i] = 1;
        }
    });
}

// Computes in double and narrows once at the end: from 2 to 4 at fraction 0.25 gives 2.5.
inline float Interpolate(float a, float b, double fraction)
{
    return static_cast<float>(a + (static_cast<double>(b) - a) * fraction);
}

// Rounds the interpolated value to a whole number: from 10 to 14 at fraction 0.3 gives 11.2,
// stored as 11.
inline int32_t Interpolate(int32_t a, int32_t b, double fraction)
{
    // The difference wraps as a 32-bit integer.
    const int32_t difference = static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a));
    const double value = RoundToNearest(a + difference * fraction);
    // The sum can leave the 32-bit range, so it passes through int64_t, where the conversion from
    // double is defined, before being narrowed.
    return static_cast<int32_t>(static_cast<int64_t>(value));
}

template <class T>
COperand* EvalLinearInterpolate(CMathCallContext& context, const MathOperandList& arguments)
{
    return Resample<T>(context, arguments, [](IDataArray* argument, TypedBuffer<T>& input, TypedBuffer<T>& output,
                                              IDataArray* resultArray) {
        const int64_t n = input.Count();
        const auto* values = input.Values();
        const BYTE* flags = input.Flags();
        for (uint32_t i = 0; i < output.Count(); ++i) {
            // The whole part of the position selects the left sample and the remainder is the
            // weight of the right one. Position 2.25 lies a quarter of the way from sample 2 to
            // sample 3.
            const double position = argument->GetSamplePosition(resultArray->GetSampleTime(i));
            const double floor = std::floor(position);
            if (!(floor >= 0.0)) continue;   // before the first sample (or not a number)
            // Leaving the loop relies on positions not falling as i grows; the remaining output
            // samples stay unwritten.
            if (floor >= static_cast<double>(n)) break;
            const int64_t k = static_cast<int64_t>(floor);
            // The last sample has no right neighbour, so it is held: with n = 5, position 4.6
            // gives sample 4 and its flag. This also keeps k + 1 within bounds below.
            if (k == n - 1) {
                output.Values()[i] = values[k];
                output.Flags()[i] = flags[k];
                continue;
            }
            // Both neighbours must have a value, even when the position falls exactly on sample k.
            if (!flags[k] || !flags[k + 1]) continue;
            output.Values()[i] = Interpolate(values[k], values[k + 1], position - floor);
            output.Flags()[i] = 1;
        }
    });
}

const NamedCallback kConversionFunctions[] = {
    {"EvalToIntScalar", &ToInt::Scalar},
    {"EvalToIntArray", &ToInt::Array},
    {"EvalToFloatScalar", &ToFloat::Scalar},
    {"EvalToFloatArray", &ToFloat::Array},
    {"EvalToArrayInt", &EvalToArray<IntegerType>},
    {"EvalToArrayFloat", &EvalToArray<FloatType>},
    {"EvalClosestValueInt", &EvalStepResample<IntegerType, StepLookup::Closest>},
    {"EvalClosestValueFloat", &EvalStepResample<FloatType, StepLookup::Closest>},
    {"EvalPreviousValueInt", &EvalStepResample<IntegerType, StepLookup::Previous>},
    {"EvalPreviousValueFloat", &EvalStepResample<FloatType, StepLookup::Previous>},
    {"EvalNextValueInt", &EvalStepResample<IntegerType, StepLookup::Next>},
    {"EvalNextValueFloat", &EvalStepResample<FloatType, StepLookup::Next>},
    {"EvalLinearInterpolateInt", &EvalLinearInterpolate<IntegerType>},
    {"EvalLinearInterpolateFloat", &EvalLinearInterpolate<FloatType>},
};

}  // namespace

MathCallback FindConversionFunction(const char* implementation)
{
    return FindNamedCallback(kConversionFunctions, implementation);
}

/*
 * Converts maths operands between integer and float, spreads a scalar over an array, and resamples
 * an array onto another time base, by the nearest, previous or next sample or along a straight
 * line between neighbours. The array kernels create their result first and return null when that
 * fails; a sample they mark valid takes its value from valid input. The conversion evaluators only
 * pick the types for two shared templates, while the resampling ones also carry the unit over.
 */
#include "mathlang/kernels/ConversionKernels.h"

#include <cmath>

#include "core/NumberHelpers.h"
#include "mathlang/kernels/KernelShapes.h"

namespace mathkernels {

// Rounds in double and tests the range before the cast, since casting an out-of-range value is
// undefined. 2147483648 is refused and gives 0, while -2147483648 passes. The test needs double:
// as a float the upper bound would round up to 2147483648 and let that value through.
int32_t ConvertFloatToInt(float value, bool& valid)
{
    const double rounded = RoundToNearest(static_cast<double>(value));
    valid = rounded >= -2147483648.0 && rounded <= 2147483647.0;   // false for NaN
    return valid ? static_cast<int32_t>(rounded) : 0;
}

namespace {

struct ToInt {
    static int32_t Convert(float value, bool& valid) { return ConvertFloatToInt(value, valid); }
};
struct ToFloat {
    static float Convert(int32_t value, bool& valid)
    {
        valid = true;
        // Above 2^24 not every integer has a float: 16777217 becomes 16777216. That still counts
        // as valid.
        return static_cast<float>(value);
    }
};

template <class In, class Out, class Rule>
COperand* ConvertScalar(CMathCallContext& context, const MathOperandList& arguments)
{
    COperand* result = context.CreateScalarResult(Out::Name());
    typename In::Value value{};
    bool valid = false;
    if (ReadScalar<In>(arguments[0], value)) {
        const typename Out::Value converted = Rule::Convert(value, valid);
        // Without a valid value the scalar result is returned unwritten.
        if (valid) WriteScalar<Out>(result, converted);
    }
    return result;
}

template <class In, class Out, class Rule>
COperand* ConvertArray(CMathCallContext& context, const MathOperandList& arguments)
{
    CArrayOperand* result = context.CreateArrayResultFrom(Out::Name(), arguments[0]->GetArray());
    if (!result) return nullptr;
    TypedBuffer<In> input(arguments[0], kReadOnly);
    TypedBuffer<Out> output(result, kValuesAndFlagsChanged);
    // The smaller count keeps the loop inside both buffers.
    const uint32_t count = std::min(input.Count(), output.Count());
    for (uint32_t i = 0; i < count; ++i) {
        if (!input.Flags()[i]) continue;
        bool valid = false;
        // Input out of range yields 0 with the flag 0, whereas samples skipped above are not
        // written at all.
        output.Values()[i] = Rule::Convert(input.Values()[i], valid);
        output.Flags()[i] = valid ? 1 : 0;
    }
    return result;
}

void CopyUnit(const COperand* from, const COperand* to)
{
    auto source = Query<INumericArray>(from->GetArray());
    auto target = Query<INumericArray>(to->GetArray());
    // The unit is carried over only when both arrays offer INumericArray; otherwise the target
    // keeps its own.
    if (source && target) target->SetUnit(source->GetUnit());
}

}  // namespace

COperand* EvalToIntScalar(CMathCallContext& context, const MathOperandList& arguments)
{
    return ConvertScalar<FloatType, IntegerType, ToInt>(context, arguments);
}

COperand* EvalToIntArray(CMathCallContext& context, const MathOperandList& arguments)
{
    return ConvertArray<FloatType, IntegerType, ToInt>(context, arguments);
}

COperand* EvalToFloatScalar(CMathCallContext& context, const MathOperandList& arguments)
{
    return ConvertScalar<IntegerType, FloatType, ToFloat>(context, arguments);
}

COperand* EvalToFloatArray(CMathCallContext& context, const MathOperandList& arguments)
{
    return ConvertArray<IntegerType, FloatType, ToFloat>(context, arguments);
}

template <class T>
COperand* EvalToArray(CMathCallContext& context, const MathOperandList& arguments)
{
    CArrayOperand* result = context.CreateArrayResult(T::Name());
    if (!result) return nullptr;
    typename T::Value value{};
    // An invalid scalar gives the array as created, with no sample filled in.
    if (!ReadScalar<T>(arguments[0], value)) return result;
    TypedBuffer<T> output(result, kValuesAndFlagsChanged);
    std::fill(output.Values(), output.Values() + output.Count(), value);
    std::fill(output.Flags(), output.Flags() + output.Count(), BYTE{1});
    return result;
}

template <class T, StepLookup lookup>
COperand* EvalStepResample(CMathCallContext& context, const MathOperandList& arguments)
{
    CArrayOperand* result = context.CreateArrayResultLike(arguments[0]);
    if (!result) return nullptr;
    {
        // The inner block ends both buffers before CopyUnit works on the same arrays.
        TypedBuffer<T> input(arguments[0], kReadOnly);
        TypedBuffer<T> output(result, kValuesAndFlagsChanged);
        IDataArray* source = input.Array();
        IDataArray* target = result->GetArray();
        const int64_t n = input.Count();
        for (uint32_t i = 0; i < output.Count(); ++i) {
            const double time = target->GetSampleTime(i);
            int64_t j = 0;
            if constexpr (lookup == StepLookup::Closest)
                j = source->GetNearestSampleIndex(time);
            else if constexpr (lookup == StepLookup::Previous)
                j = source->GetSampleIndex(time);
            else
                j = source->GetSampleIndexAfter(time);
            // An index outside 0 to n - 1 means there is no sample to take. That, like an invalid
            // source sample, leaves the output sample unwritten.
            if (j < 0 || j >= n || !input.Flags()[j]) continue;
            output.Values()[i] = input.Values()[j];
            output.Flags()[i] = 1;
        }
    }
    CopyUnit(arguments[0], result);
    return result;
}

template <class T>
COperand* EvalLinearInterpolate(CMathCallContext& context, const MathOperandList& arguments)
{
    CArrayOperand* result = context.CreateArrayResultLike(arguments[0]);
    if (!result) return nullptr;
    {
        TypedBuffer<T> input(arguments[0], kReadOnly);
        TypedBuffer<T> output(result, kValuesAndFlagsChanged);
        IDataArray* source = input.Array();
        IDataArray* target = result->GetArray();
        const int64_t n = input.Count();
        for (uint32_t i = 0; i < output.Count(); ++i) {
            const double position = source->GetSamplePosition(target->GetSampleTime(i));
            const double floor = std::floor(position);
            // Positions before the first sample are skipped one by one, but a position past the
            // end stops the loop, which relies on output times rising with i.
            if (floor < 0) continue;
            if (floor >= static_cast<double>(n)) break;
            const int64_t k = static_cast<int64_t>(floor);
            // The last sample has no right neighbour, so a position from n - 1 up to n takes its
            // value and flag unchanged.
            if (k == n - 1) {
                output.Values()[i] = input.Values()[k];
                output.Flags()[i] = input.Flags()[k];
                continue;
            }
            // Both neighbours must be valid, even when the position falls exactly on the left one.
            if (!input.Flags()[k] || !input.Flags()[k + 1]) continue;
            const double a = input.Values()[k];
            const double f = position - floor;
            if constexpr (std::is_same_v<T, IntegerType>) {
                // The difference is taken in unsigned arithmetic, where wrapping is defined; a
                // signed subtraction could overflow. For 10 and 20 at f = 0.3 the step is 10 and
                // the result 13.
                const double step = static_cast<int32_t>(static_cast<uint32_t>(input.Values()[k + 1]) -
                                                         static_cast<uint32_t>(input.Values()[k]));
                output.Values()[i] = static_cast<int32_t>(RoundToNearest(a + step * f));
            } else {
                output.Values()[i] = static_cast<float>(a + (input.Values()[k + 1] - a) * f);
            }
            output.Flags()[i] = 1;
        }
    }
    CopyUnit(arguments[0], result);
    return result;
}

// The template bodies live here, so each combination used elsewhere needs its own line; a new type
// or lookup would fail to link without one.
template COperand* EvalToArray<IntegerType>(CMathCallContext&, const MathOperandList&);
template COperand* EvalToArray<FloatType>(CMathCallContext&, const MathOperandList&);
template COperand* EvalStepResample<IntegerType, StepLookup::Closest>(CMathCallContext&, const MathOperandList&);
template COperand* EvalStepResample<IntegerType, StepLookup::Previous>(CMathCallContext&, const MathOperandList&);
template COperand* EvalStepResample<IntegerType, StepLookup::Next>(CMathCallContext&, const MathOperandList&);
template COperand* EvalStepResample<FloatType, StepLookup::Closest>(CMathCallContext&, const MathOperandList&);
template COperand* EvalStepResample<FloatType, StepLookup::Previous>(CMathCallContext&, const MathOperandList&);
template COperand* EvalStepResample<FloatType, StepLookup::Next>(CMathCallContext&, const MathOperandList&);
template COperand* EvalLinearInterpolate<IntegerType>(CMathCallContext&, const MathOperandList&);
template COperand* EvalLinearInterpolate<FloatType>(CMathCallContext&, const MathOperandList&);

}  // namespace mathkernels

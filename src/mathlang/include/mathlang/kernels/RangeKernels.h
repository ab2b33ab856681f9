#pragma once
// Statistics of an array over the range being evaluated, and the
// sample-by-sample choice between two values or channels.

#include "mathlang/functions/MathFunctionDesc.h"
#include "mathlang/kernels/KernelTypes.h"

class CMathCallContext;

namespace mathkernels {

enum class RangeStatistic { Minimum, Maximum, Mean };

// The first and last sample index inside [start, end] of an array (a sample
// lying on either end is inside); first > last when none is.
struct SampleWindow {
    int first = 0;
    int last = -1;
};
SampleWindow FindSampleWindow(IDataArray* array, double start, double end);

// stat_min and stat_max keep the array's type, stat_mean gives a float. A
// window without one valid sample gives an invalid result.
template <class T, RangeStatistic statistic>
COperand* RangeStatKernel(CMathCallContext& context, const MathOperandList& arguments);

// choose(condition, true_part, false_part), each argument scalar or array;
// the result is an array unless all three are scalars.
template <class T>
COperand* ChooseKernel(CMathCallContext& context, const MathOperandList& arguments);

extern template COperand* RangeStatKernel<IntegerType, RangeStatistic::Minimum>(CMathCallContext&, const MathOperandList&);
extern template COperand* RangeStatKernel<IntegerType, RangeStatistic::Maximum>(CMathCallContext&, const MathOperandList&);
extern template COperand* RangeStatKernel<IntegerType, RangeStatistic::Mean>(CMathCallContext&, const MathOperandList&);
extern template COperand* RangeStatKernel<FloatType, RangeStatistic::Minimum>(CMathCallContext&, const MathOperandList&);
extern template COperand* RangeStatKernel<FloatType, RangeStatistic::Maximum>(CMathCallContext&, const MathOperandList&);
extern template COperand* RangeStatKernel<FloatType, RangeStatistic::Mean>(CMathCallContext&, const MathOperandList&);
extern template COperand* ChooseKernel<IntegerType>(CMathCallContext&, const MathOperandList&);
extern template COperand* ChooseKernel<FloatType>(CMathCallContext&, const MathOperandList&);

}  // namespace mathkernels

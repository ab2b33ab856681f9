/*
 * Creates array operands for kernel results, shaped either by the call context or, when that
 * yields nothing, after an existing array operand.
 */
#include "mathlang/kernels/KernelShapes.h"

namespace mathkernels {

// Returns a newly allocated operand, or nullptr when the model has no array.
CArrayOperand* CreateResultLike(const char* typeName, const COperand* arrayOperand, bool overwritten)
{
    IDataArray* array = arrayOperand ? arrayOperand->GetArray() : nullptr;
    if (!array) return nullptr;
    ArrayOperandSpec spec;
    spec.typeName = typeName;
    spec.rate = array->GetRate();
    spec.count = static_cast<int32_t>(array->GetCount());
    spec.dataStart = array->GetStartTime();
    spec.dataEnd = array->GetEndTime();
    // A CArrayOperand may have a range that differs from its data span, and the result must keep
    // it. Other operands have no range frame, so the data span stands in.
    if (auto operand = dynamic_cast<const CArrayOperand*>(arrayOperand)) {
        spec.rangeStart = operand->GetRangeFrame().GetStart();
        spec.rangeEnd = operand->GetRangeFrame().GetEnd();
    } else {
        spec.rangeStart = spec.dataStart;
        spec.rangeEnd = spec.dataEnd;
    }
    spec.overwritten = overwritten;
    return new CArrayOperand(spec);
}

// The given rate applies only to the context's own result. The fallback result takes rate, count
// and times from the fallback operand, and is nullptr if that has no array.
CArrayOperand* CreateResultOverLog(CMathCallContext& context, const char* typeName, double rate,
                                   const COperand* fallback, bool overwritten)
{
    if (CArrayOperand* result = context.CreateArrayResult(typeName, rate, overwritten)) return result;
    return CreateResultLike(typeName, fallback, overwritten);
}

}  // namespace mathkernels

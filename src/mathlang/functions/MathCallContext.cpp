/*
 * Lets a running maths function report errors and create its result operands. Array results are
 * described by an ArrayOperandSpec, with the extent of the data kept apart from the range being
 * calculated. They can span the whole log, follow an existing operand, or match an existing array
 * sample for sample. Operands are made with new and returned as raw pointers, and the array forms
 * can return null.
 */
#include "mathlang/functions/MathCallContext.h"

#include "data/DataLayer.h"
#include "data/markers/Range.h"
#include "mathlang/operands/Operand.h"

// Null when there is no range or the range has no data layer; callers must check.
CRange* CMathEvalContext::GetLogRange() const
{
    CDataLayer* layer = m_range ? m_range->GetDataLayer() : nullptr;
    return layer ? layer->GetAllRange() : nullptr;
}

void CMathCallContext::SetError(int code)
{
    if (m_errors) m_errors->SetError(code);
}

// Keeps earlier messages: "A" followed by "B" becomes "A B". Without an error sink the text is
// dropped.
void CMathCallContext::AppendErrorText(const tstring& text)
{
    if (!m_errors) return;
    tstring combined = m_errors->GetErrorText();
    if (!combined.empty()) combined += L" ";
    combined += text;
    m_errors->SetErrorText(combined);
}

CScalarOperand* CMathCallContext::CreateScalarResult(const std::string& typeName)
{
    return new CScalarOperand(typeName, std::string());
}

CArrayOperand* CMathCallContext::CreateArrayResult(const std::string& typeName)
{
    return CreateArrayResult(typeName, m_rate);
}

CArrayOperand* CMathCallContext::CreateArrayResult(const std::string& typeName, double rate, bool overwritten)
{
    CRange* range = m_evalContext.GetRange();
    CRange* log = m_evalContext.GetLogRange();
    // Both ranges are needed, one for the data extent and one for the calculated part.
    if (!range || !log) return nullptr;
    ArrayOperandSpec spec;
    spec.typeName = typeName;
    spec.rate = rate;
    spec.dataStart = log->GetStartTime();
    spec.dataEnd = log->GetEndTime();
    spec.rangeStart = range->GetStartTime();
    spec.rangeEnd = range->GetEndTime();
    spec.overwritten = overwritten;
    return new CArrayOperand(spec);
}

CArrayOperand* CMathCallContext::CreateArrayResultLike(const COperand* operand)
{
    auto array = dynamic_cast<const CArrayOperand*>(operand);
    // An operand that is not an array has no frames to copy, so the extents come from the
    // calculation instead.
    if (!array) return CreateArrayResult(operand->GetTypeName(), m_rate);
    ArrayOperandSpec spec;
    spec.typeName = operand->GetTypeName();
    // The frames come from the operand but the rate is the calculation's, which is what makes this
    // form fit for resampling.
    spec.rate = m_rate;
    spec.dataStart = array->GetDataFrame().GetStart();
    spec.dataEnd = array->GetDataFrame().GetEnd();
    spec.rangeStart = array->GetRangeFrame().GetStart();
    spec.rangeEnd = array->GetRangeFrame().GetEnd();
    return new CArrayOperand(spec);
}

CArrayOperand* CMathCallContext::CreateArrayResultFrom(const std::string& typeName, IDataArray* array)
{
    CRange* range = m_evalContext.GetRange();
    if (!range || !array) return nullptr;
    ArrayOperandSpec spec;
    spec.typeName = typeName;
    spec.rate = array->GetRate();
    // The count is set here, unlike in the other forms, so that the result lines up with the
    // source sample by sample.
    spec.count = static_cast<int32_t>(array->GetCount());
    spec.dataStart = array->GetStartTime();
    spec.dataEnd = array->GetEndTime();
    spec.rangeStart = range->GetStartTime();
    spec.rangeEnd = range->GetEndTime();
    return new CArrayOperand(spec);
}

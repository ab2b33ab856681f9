/*
 * Evaluates an expression on a stack of operands. Visits to constants, literals and channels push
 * a value; visits to operators, casts and calls take their arguments off the stack and push the
 * result, so arguments must be visited first, from left to right. Float arithmetic may stay on the
 * stack as a CFusedArithmetic, computed only when a function needs its samples or GetResult asks
 * for them. Once m_error is set, later visits push nothing and GetResult returns false.
 */
#include "mathlang/eval/CodeExecVisitor.h"

#include <cmath>

#include "MathStrings.h"
#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/DetailChannel.h"
#include "data/IDataType.h"
#include "data/markers/Range.h"
#include "interfaces/host/HostServices.h"
#include "mathlang/constants/MathConstant.h"
#include "mathlang/eval/EvalContextQueries.h"
#include "mathlang/eval/FusedArithmetic.h"
#include "mathlang/eval/MathChannel.h"
#include "mathlang/eval/SyntaxCheckVisitor.h"
#include "mathlang/functions/BuiltinKernelLookup.h"
#include "mathlang/functions/MathFunctionRegistry.h"
#include "mathlang/items/MathItem.h"
#include "mathlang/operands/Operand.h"
#include "platform/com/ComPtr.h"

using platform::ComPtr;

namespace {

// A null source or an unsupported interface gives an empty pointer, so callers test the result
// before use.
template <class Interface, class Source>
ComPtr<Interface> QueryTyped(Source* source)
{
    ComPtr<Interface> typed;
    if (source) source->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(&typed));
    return typed;
}

// The title messages name a channel by.
tstring ChannelTitle(CChannel* channel)
{
    if (auto maths = dynamic_cast<CMathChannel*>(channel)) return maths->GetTitleWithFlags(2);
    return channel->GetTitle(false);
}

// Only a warning: the caller goes on with the array in its own unit. An array without a unit is
// logged with an empty source name.
void LogUnitConversionFailure(INumericArray* array, IUnit* target, CChannel* channel)
{
    IAppContext* context = GetAppContext();
    ILogMgr* log = context ? context->GetLogMgr() : nullptr;
    if (!log) return;
    IUnit* own = array->GetUnit();
    const tstring from = own ? own->GetDisplay() : tstring();
    log->Log(LogLevel::Warning, L"Invalid unit conversion from '%1!s!' to '%2!s!' for channel '%3!s!'", from.c_str(),
             target->GetDisplay().c_str(), ChannelTitle(channel).c_str());
}

}  // namespace

CCodeExecVisitor::CCodeExecVisitor(const CMathEvalContext& context, double rate) : m_context(context), m_rate(rate) {}

CCodeExecVisitor::~CCodeExecVisitor() = default;

// Ownership passes to the caller. An empty stack sets m_error and gives null.
CCodeExecVisitor::OperandPtr CCodeExecVisitor::PopOperand()
{
    if (m_stack.empty()) {
        m_error = IDS_MATH_EMPTY_STACK;
        return nullptr;
    }
    OperandPtr operand = std::move(m_stack.back());
    m_stack.pop_back();
    // Only the result itself may skip the scrub, never an operand made
    // later at the same address.
    if (operand.get() == m_numbersOnly) m_numbersOnly = nullptr;
    return operand;
}

// Replaces an earlier error and its text, so a caller that must keep the first cause tests m_error
// before calling.
void CCodeExecVisitor::Report(int error, const tstring& insert)
{
    m_error = error;
    m_errorText.FormatResource(error, insert.c_str());
}

void CCodeExecVisitor::Report(int error, const tstring& first, const tstring& second)
{
    m_error = error;
    m_errorText.FormatResource(error, first.c_str(), second.c_str());
}

void CCodeExecVisitor::VisitConstNode(CConstNode* node)
{
    if (m_error) return;
    CMathItem* item = GetEvalMathItem(m_context);
    CMathConstant* constant =
        node->ResolveConstant(GetEvalChannelProfile(m_context), item ? item->GetDataBlock() : nullptr);
    if (!constant) {
        Report(IDS_MATH_CONSTANT_GONE, FromUtf8(node->GetToken().text));
        return;
    }
    auto operand = std::make_unique<CScalarOperand>(node->GetTypeName(), constant->GetValue());
    if (auto numeric = QueryTyped<INumericItem>(operand->GetItem())) {
        // The value first gets the constant's own unit, which the conversion starts from. A
        // constant of 1000 m used with the unit km is thus labelled m and then becomes 1.
        numeric->SetUnit(constant->GetUnitObject());
        IUnit* unit = nullptr;
        if (!node->GetUnitToken().text.empty() && node->GetUnit(&unit)) numeric->ConvertToUnit(unit);
    }
    PushOperand(std::move(operand));
}

void CCodeExecVisitor::VisitLiteralNode(CLiteralNode* node)
{
    if (m_error) return;
    PushOperand(std::make_unique<CScalarOperand>(node->GetTypeName(), node->GetToken().text));
}

// Pushes one operand or reports an error. Array data goes through up to three changes, in this
// order: conversion to the unit asked for, a move onto the evaluated range, and resampling to
// m_rate.
void CCodeExecVisitor::VisitChannelNode(CChannelNode* node)
{
    if (m_error) return;
    const std::string& rangeName = node->GetRangeToken().text;
    CRange* range = nullptr;
    if (!ResolveEvalRange(m_context, rangeName, &range)) {
        Report(IDS_MATH_NO_RANGE, FromUtf8(rangeName));
        return;
    }
    // The layer searched is that of the range found above, so the channel and the range it is read
    // over belong together.
    CChannel* channel = FindExpressionChannel(range->GetDataLayer(), CQualifiedName(node->GetToken().text.c_str()));
    if (!channel) {
        Report(IDS_MATH_CHANNEL_GONE, FromUtf8(node->GetToken().text));
        return;
    }
    CChannelDescriptor* descriptor = channel->GetDescriptor();
    // Stays null when the channel has no quantity or the node gives no unit text; the values then
    // keep the unit they have.
    IUnit* target = nullptr;
    std::string unitText;
    if (descriptor && descriptor->GetQuantity() && node->GetUnitText(unitText, true))
        target = descriptor->GetQuantity()->FindUnit(unitText);

    if (auto detail = dynamic_cast<CDetailChannel*>(channel)) {
        ComPtr<IDataItem> item;
        // Attach takes over the reference that CreateItem returns, without adding another.
        item.Attach(detail->CreateItem());
        if (!item) {
            // No value: an invalid scalar keeps the stack in step.
            PushOperand(std::make_unique<CScalarOperand>(node->GetTypeName(), std::string()));
            return;
        }
        if (auto numeric = QueryTyped<INumericItem>(item.Get()); numeric && target) numeric->ConvertToUnit(target);
        PushOperand(std::make_unique<CScalarOperand>(item.Get()));
        return;
    }

    ComPtr<IDataArray> array;
    // kMathNoResult is reported as data still pending; another failure, or success without an
    // array, as missing data.
    const int status = channel->GetDataArray(range, &array);
    if (status != 0 || !array) {
        Report(status == kMathNoResult ? IDS_MATH_DATA_PENDING : IDS_MATH_DATA_MISSING, ChannelTitle(channel));
        return;
    }
    if (auto numeric = QueryTyped<INumericArray>(array.Get()); numeric && target && numeric->GetUnit() != target) {
        ComPtr<IDataArray> converted;
        if (numeric->ConvertToUnit(target, &converted) && converted)
            array = converted;
        else
            LogUnitConversionFailure(numeric.Get(), target, channel);
    }
    CRange* evaluation = m_context.GetRange();
    bool owns = false;
    if (evaluation && range != evaluation) {
        // Another range's data is moved so that its start meets the start of
        // the range being evaluated.
        // Only the time base moves, by the difference of the starts; the
        // samples stay as they are (none is dropped or re-gridded).
        ComPtr<IDataArray> moved;
        if (array->Clone(&moved) && moved) {
            // With the evaluated range starting at 100 and this one at 160, delta is -60, and data
            // from 160 to 170 ends up at 100 to 110.
            const double delta = evaluation->GetStartTime() - range->GetStartTime();
            moved->SetStartTime(moved->GetStartTime() + delta);
            moved->SetEndTime(moved->GetEndTime() + delta);
            array = moved;
            // Tells GetResult that this copy can be handed out without a further clone.
            owns = true;
        }
    }
    const double rangeStart = evaluation ? evaluation->GetStartTime() : array->GetStartTime();
    const double rangeEnd = evaluation ? evaluation->GetEndTime() : array->GetEndTime();
    auto operand = std::make_unique<CArrayOperand>(array.Get(), rangeStart, rangeEnd);
    operand->SetOwnsData(owns);
    // The arguments of a function must share one rate, so data at another rate is resampled before
    // it reaches the stack.
    if (operand->GetRate() != m_rate) {
        const char* mode = GetInterpolationModeName(descriptor ? descriptor->GetInterpolationMode() : 3);
        OperandPtr resampled = Resample(std::move(operand), mode);
        if (!resampled) {
            // An error already set during the resampling call is kept, as it names the cause more
            // closely.
            if (!m_error)
                Report(IDS_MATH_UNKNOWN_RESAMPLING, FromUtf8(*mode ? mode : "linear_interpolate"),
                       ChannelTitle(channel));
            return;
        }
        PushOperand(std::move(resampled));
        return;
    }
    PushOperand(std::move(operand));
}

// Looks for a resampling function by name and operand type; an empty name means linear
// interpolation. A missing function or a result that is not an array gives null. The operand is
// used up, so the result must not point into it.
CCodeExecVisitor::OperandPtr CCodeExecVisitor::Resample(OperandPtr operand, const char* functionName)
{
    const std::string name = *functionName ? functionName : "linear_interpolate";
    CMathFunctionDesc* function =
        GetMathFunctionRegistry()->FindResamplingFunction(name, {{operand->GetTypeName(), 1}});
    if (!function) return nullptr;
    OperandPtr result = CallFunction(function, {operand.get()});
    if (result && !dynamic_cast<CArrayOperand*>(result.get())) return nullptr;
    return result;
}

// The returned operand becomes the visitor's own. The arguments stay with the caller and must
// outlive the call.
CCodeExecVisitor::OperandPtr CCodeExecVisitor::CallFunction(CMathFunctionDesc* function,
                                                            const MathOperandList& arguments)
{
    CMathCallContext call(m_context, m_rate, this);
    return OperandPtr(function->Call(call, arguments, this));
}

void CCodeExecVisitor::CallNode(CFuncNode* node, int count, const std::string& name)
{
    if (m_error) return;
    std::vector<OperandPtr> owned(count);
    // The last argument is on top of the stack, so the slots are filled from the end: for a - b, b
    // is popped into owned[1], then a into owned[0].
    for (int i = count - 1; i >= 0; --i) {
        owned[i] = PopOperand();
        if (!owned[i]) {
            m_error = IDS_MATH_EMPTY_STACK;
            return;
        }
    }
    CMathFunctionDesc* function = node->GetFunction();
    if (!function) {
        Report(IDS_MATH_NO_RESULT, FromUtf8(name));
        return;
    }
    for (OperandPtr& operand : owned) {
        // Functions read finished samples, so held-back arithmetic is computed here. It is not
        // scrubbed, as this is only an intermediate value.
        if (!Settle(operand, false)) {
            Report(IDS_MATH_NO_RESULT, FromUtf8(function->GetName()));
            return;
        }
    }
    MathOperandList arguments;
    // These are plain pointers; owned keeps the operands alive until the call is over.
    for (const OperandPtr& operand : owned) arguments.push_back(operand.get());
    OperandPtr result = CallFunction(function, arguments);
    if (m_error) return;
    // Nothing usable goes on the stack: a silent failure is reported.
    if (!result) {
        Report(IDS_MATH_NO_RESULT, FromUtf8(function->GetName()));
        return;
    }
    PushOperand(std::move(result));
}

void CCodeExecVisitor::VisitCastNode(CCastNode* node)
{
    CallNode(node, 1, "cast");
}

void CCodeExecVisitor::VisitArrayNode(CArrayNode* node)
{
    // A scalar that is not a number is made invalid before it fills an
    // array: the filled array then needs no scrub of its own.
    const bool scalar = !m_stack.empty() && m_stack.back() && !m_stack.back()->GetArray();
    if (scalar) {
        if (auto floats = QueryTyped<IFloatDataItem>(m_stack.back()->GetItem())) {
            float value = 0.0f;
            if (floats->IsValid() && floats->GetValue(value) && std::isnan(value)) floats->SetValid(false);
        }
    }
    CallNode(node, 1, "to_array");
    // Marked after the call, because CallNode has replaced the argument with a new operand.
    // GetResult skips its scrub if this same operand turns out to be the final one.
    if (scalar && !m_error && !m_stack.empty()) m_numbersOnly = m_stack.back().get();
}

// Replaces held-back arithmetic with its computed array and leaves other operands alone. On
// failure the operand is unchanged.
bool CCodeExecVisitor::Settle(OperandPtr& operand, bool scrub)
{
    auto fused = dynamic_cast<CFusedArithmetic*>(operand.get());
    if (!fused) return true;
    CMathCallContext call(m_context, m_rate, this);
    std::unique_ptr<CArrayOperand> computed = fused->Compute(call, scrub);
    if (!computed) return false;
    operand = std::move(computed);
    return true;
}

// Tries to defer an operator. For a * b + c, the product becomes one held operand, the sum then
// takes it together with c, and a single pass computes both. When this returns false the stack is
// untouched, so the caller can go on with CallNode.
bool CCodeExecVisitor::HoldBack(CFuncNode* node, int count)
{
    CMathFunctionDesc* function = node->GetFunction();
    CFusedArithmetic::Step step;
    if (m_error || !function || m_stack.size() < static_cast<size_t>(count) ||
        !CFusedArithmetic::StepOf(function->GetName(), step) || function->GetResultType().typeName != kFloatTypeName)
        return false;
    // The fused steps work on floats alone, so one argument of another type rules them out.
    for (int i = 0; i < function->GetArgumentCount(); ++i) {
        if (function->GetArgumentType(i).typeName != kFloatTypeName) return false;
    }
    std::unique_ptr<CFusedArithmetic> fused =
        count == 1 ? CFusedArithmetic::Negate(m_stack.back())
                   : CFusedArithmetic::Combine(m_stack[m_stack.size() - 2], m_stack.back(), step, m_context);
    if (!fused) return false;
    // The new operand has taken over what these slots held; only empty pointers are dropped.
    m_stack.resize(m_stack.size() - count);
    PushOperand(std::move(fused));
    return true;
}

void CCodeExecVisitor::VisitUnaryOperation(CUnaryOperation* node)
{
    if (HoldBack(node, 1)) return;
    // The name serves only the message for a node without a function.
    CallNode(node, 1, GetMathOperatorName(node->GetOperator()) ? GetMathOperatorName(node->GetOperator()) : "");
}

void CCodeExecVisitor::VisitBinaryOperation(CBinaryOperation* node)
{
    if (HoldBack(node, 2)) return;
    CallNode(node, 2, GetMathOperatorName(node->GetOperator()) ? GetMathOperatorName(node->GetOperator()) : "");
}

void CCodeExecVisitor::VisitFunctionCall(CFunctionCall* node)
{
    CMathFunctionDesc* function = node->GetFunction();
    // Without a function nothing is popped, and CallNode reports that there is no result.
    CallNode(node, function ? function->GetArgumentCount() : 0, node->GetName());
}

// Takes the final operand off the stack and hands out its array with a reference the caller must
// release. On failure the output is null.
bool CCodeExecVisitor::GetResult(IDataArray** array)
{
    if (!array) return false;
    *array = nullptr;
    if (m_error) return false;
    // Must be read before PopOperand, which clears the mark.
    const bool numbersOnly = !m_stack.empty() && m_stack.back().get() == m_numbersOnly;
    OperandPtr operand = PopOperand();
    if (dynamic_cast<CFusedArithmetic*>(operand.get())) {
        // Computed with the scrub of samples that are not a number.
        if (!Settle(operand, true) || !operand->GetArray()) return false;
        *array = operand->GetArray();
        (*array)->AddRef();
        return true;
    }
    if (!operand || !dynamic_cast<CArrayOperand*>(operand.get())) {
        if (!m_error) m_error = IDS_MATH_EMPTY_STACK;
        return false;
    }
    IDataArray* source = operand->GetArray();
    if (!source) return false;
    ComPtr<IDataArray> result;
    // Data the operand does not own is cloned, because the loop below writes to the flags and the
    // source may belong to a channel.
    if (operand->OwnsData() || !source->Clone(&result) || !result) result = source;
    auto floats = numbersOnly ? nullptr : QueryTyped<IFloatDataArray>(result.Get());
    if (floats) {
        float* values = nullptr;
        BYTE* flags = nullptr;
        uint32_t count = 0;
        floats->GetBuffer(&values, &flags, &count);
        // NaN is not equal to itself, so its flag becomes 0. Other flags become 0 or 1: a flag of
        // 2 with the value 1.5 gives 1.
        for (uint32_t i = 0; values && flags && i < count; ++i) flags[i] = static_cast<BYTE>((flags[i] != 0) & (values[i] == values[i]));
        floats->SetModified(values, kArrayValuesChanged);
    }
    *array = result.Detach();
    return true;
}

#include "mathlang/functions/MathPluginFuncDesc.h"

#include "MathStrings.h"
#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "mathlang/automation/ComArgs.h"
#include "mathlang/functions/MathCallContext.h"
#include "mathlang/operands/Operand.h"
#include "mathlang/operands/OutsideArray.h"

using platform::ComPtr;

namespace {

MathArgsFactory g_argsFactory = &CComArgs::Create;

}  // namespace

void SetMathArgsFactory(MathArgsFactory factory)
{
    g_argsFactory = factory ? factory : &CComArgs::Create;
}

CMathPluginFuncDesc::CMathPluginFuncDesc(const std::string& name, int flags, const MathArgumentList& arguments,
                                         const MathValueType& resultType, const CLSID& classId,
                                         const tstring& shortText, const tstring& longText)
    : CMathFunctionDesc(name, flags, arguments, resultType, shortText, longText), m_classId(classId)
{
}

void CMathPluginFuncDesc::Report(IMathError* errors, int id, bool log)
{
    tstring text;
    text.FormatResource(id, FromUtf8(GetName()).c_str());
    if (errors) {
        errors->SetError(id);
        errors->SetErrorText(text);
    }
    if (!log) return;
    IAppContext* app = GetAppContext();
    if (ILogMgr* logMgr = app ? app->GetLogMgr() : nullptr) logMgr->Log(LogLevel::Error, L"%1!s!", text.c_str());
}

COperand* CMathPluginFuncDesc::MakeResult(IMathError* errors, VARIANT& result)
{
    const bool isObject = V_VT(&result) == VT_DISPATCH;
    switch (GetResultType().dimension) {
    case 0:
        if (isObject) break;
        return new CScalarOperand(GetResultType().typeName, result);
    case 1:
        if (!isObject) break;
        // An array the program cannot take over is a result of the wrong
        // form, never a silent null.
        if (CArrayOperand* array = TakeOverOutsideArray(V_DISPATCH(&result))) return array;
        break;
    default:
        Report(errors, IDS_MATH_FUNCTION_WRONG_DIMENSION, true);
        return nullptr;
    }
    Report(errors, IDS_MATH_FUNCTION_WRONG_DIMENSION, true);
    return nullptr;
}

COperand* CMathPluginFuncDesc::Call(CMathCallContext& context, const MathOperandList& arguments,
                                    IMathError* evaluator)
{
    // Only an in-process server may serve a function: the registry names the
    // class, and nothing outside the process is started for it.
    if (!m_function)
        ::CoCreateInstance(m_classId, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IVxlMathFunction), reinterpret_cast<void**>(m_function.ReleaseAndGetAddressOf()));
    if (!m_function) {
        Report(evaluator, IDS_MATH_FUNCTION_NOT_INSTALLED, false);
        return nullptr;
    }
    ComPtr<IVxlArgs> args;
    if (FAILED(g_argsFactory(this, arguments, context, &args)) || !args) {
        Report(evaluator, IDS_MATH_FUNCTION_FAILED, true);
        return nullptr;
    }
    VARIANT result;
    VariantInit(&result);
    const HRESULT hr = m_function->Evaluate(args.Get(), &result);
    // A function may keep the arguments object; from now on it must not
    // reach this call's descriptor and context.
    CComArgs::EndCall(args.Get());
    COperand* operand = nullptr;
    if (FAILED(hr))
        Report(evaluator, IDS_MATH_FUNCTION_FAILED, true);
    else
        operand = MakeResult(evaluator, result);
    VariantClear(&result);
    return operand;
}

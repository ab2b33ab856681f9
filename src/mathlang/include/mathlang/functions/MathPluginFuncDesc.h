#pragma once
// A function that an outside maths function plug-in installs: a COM class
// implementing IVxlMathFunction, created in process on its first call.

#include <objbase.h>
#include <oaidl.h>

#include "mathlang/functions/MathFunctionDesc.h"
#include "platform/com/ComPtr.h"

MIDL_INTERFACE("F3433D70-4E8D-4AAC-8C77-662CF1C4B546")
IVxlMathFunction : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE Evaluate(IDispatch* arguments, VARIANT* result) = 0;
};
__CRT_UUID_DECL(IVxlMathFunction, 0xf3433d70, 0x4e8d, 0x4aac, 0x8c, 0x77, 0x66, 0x2c, 0xf1, 0xc4, 0xb5, 0x46)

class CMathPluginFuncDesc;

// Makes the arguments object handed to an outside function (an IVxlArgs,
// one reference for the caller).
using MathArgsFactory = HRESULT (*)(CMathPluginFuncDesc* function, const MathOperandList& arguments,
                                    CMathCallContext& context, IDispatch** args);
void SetMathArgsFactory(MathArgsFactory factory);

class CMathPluginFuncDesc : public CMathFunctionDesc {
public:
    CMathPluginFuncDesc(const std::string& name, int flags, const MathArgumentList& arguments,
                        const MathValueType& resultType, const CLSID& classId, const tstring& shortText,
                        const tstring& longText);

    COperand* Call(CMathCallContext& context, const MathOperandList& arguments, IMathError* evaluator) override;
    const CLSID& GetClassId() const { return m_classId; }

    // The operand made from what Evaluate returned, or null after reporting
    // the error (a result of the wrong dimension).
    COperand* MakeResult(IMathError* errors, VARIANT& result);

private:
    // The message of the id with the function's name; the error text of the
    // sink is replaced. Logged as an error when asked.
    void Report(IMathError* errors, int id, bool log);

    CLSID m_classId;
    platform::ComPtr<IVxlMathFunction> m_function;
};

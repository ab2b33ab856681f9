#pragma once
// A function that an outside maths function plug-in installs: a COM class
// implementing IVxlMathFunction, created in process on its first call.

#include <objbase.h>
#include <oaidl.h>

#include "VxlMaths.h"
#include "mathlang/functions/MathFunctionDesc.h"
#include "platform/com/ComPtr.h"

class CMathPluginFuncDesc;

// Makes the arguments object handed to an outside function (an IVxlArgs,
// one reference for the caller). The library's own (CComArgs) serves unless
// another is set; setting none restores it.
using MathArgsFactory = HRESULT (*)(CMathPluginFuncDesc* function, const MathOperandList& arguments,
                                    CMathCallContext& context, IVxlArgs** args);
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

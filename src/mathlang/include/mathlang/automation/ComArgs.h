#pragma once
// The arguments object of one call of an outside maths function (IVxlArgs):
// the call's argument values by position and by name, and the factory of the
// call's result array. Argument values are VARIANTs owned by the object;
// callers always get copies. When the object goes, it warns in the log about
// each argument array the function still holds.

#include <string>
#include <vector>

#include "VxlMaths.h"
#include "mathlang/automation/ComMathArray.h"
#include "mathlang/functions/MathCallContext.h"
#include "mathlang/functions/MathPluginFuncDesc.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

class CMathFunctionDesc;

class CComArgs : public platform::ComObject<platform::Dual<IVxlArgs>> {
public:
    CComArgs() = default;

    // Takes the call's descriptor, context and argument values; with a
    // number of operands other than the descriptor's arguments nothing is
    // kept. The descriptor and context must outlive the call.
    void Initialise(const CMathFunctionDesc* function, const MathOperandList& operands, CMathCallContext* context);
    // The call is over: the descriptor and context are no longer used, and a
    // result array is no longer made.
    void EndCall();

    STDMETHODIMP get_Count(long* count) override;
    STDMETHODIMP Index(long index, VARIANT* value) override;
    STDMETHODIMP Item(BSTR name, VARIANT* value) override;
    STDMETHODIMP CreateResultArray(IVxlMathArray** array) override;

    // The factory of the maths function descriptors: a new object with one
    // reference for the caller.
    static HRESULT Create(CMathPluginFuncDesc* function, const MathOperandList& operands, CMathCallContext& context,
                          IVxlArgs** args);
    // Ends the call of an arguments object made by Create; ignores others.
    static void EndCall(IVxlArgs* args);

private:
    struct Entry {
        std::wstring name;
        VARIANT value;
    };

    ~CComArgs() override;
    HRESULT QueryExtraInterface(REFIID iid, void** out) override;

    const CMathFunctionDesc* m_function = nullptr;   // not owned; during the call only
    CMathCallContext* m_context = nullptr;           // not owned; during the call only
    std::vector<Entry> m_entries;
    platform::ComPtr<CComMathArray> m_result;
};

// Calls of an outside maths function through a class object registered in
// this process, so that the registry's class id creates a real object.
#include <gtest/gtest.h>

#include "TestErrors.h"
#include "mathlang/automation/ComArgs.h"
#include "mathlang/functions/MathPluginFuncDesc.h"
#include "mathlang/operands/Operand.h"

using platform::ComPtr;

namespace {

// The descriptor and CoRegisterClassObject must use this same id; that is how COM leads the
// descriptor's creation request to the test's factory.
const CLSID kTestFunctionClass = {0x2f6c1d8e, 0x5a43, 0x4b1f, {0x8e, 0x21, 0x7d, 0x90, 0x3c, 0x55, 0xa1, 0x04}};

// Answers 2.5 times the number of calls so far, or fails when told to.
class TestFunction : public IVxlMathFunction {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IVxlMathFunction)) {
            *out = static_cast<IVxlMathFunction*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { *count = 0; return S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Evaluate(IVxlArgs* arguments, VARIANT* result) override
    {
        // Counted before the failure check, so a failed call counts as well. The second call
        // answers 2.5 * 2 = 5.
        ++calls;
        // Kept without a reference and only good for comparing addresses.
        lastArguments = arguments;
        if (fail) return E_FAIL;
        V_VT(result) = VT_R8;
        V_R8(result) = 2.5 * calls;
        return S_OK;
    }

    // Starts at 0 because nobody holds the object until QueryInterface hands it out. The count
    // deletes nothing; the test's stack owns the object.
    ULONG references = 0;
    int calls = 0;
    bool fail = false;
    IVxlArgs* lastArguments = nullptr;
};

class TestFactory : public IClassFactory {
public:
    explicit TestFactory(TestFunction& function) : m_function(function) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed answers: the factory lives on the test's stack, so its references are not counted, and
    // QueryInterface adds none either.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        ++created;
        // Each creation hands out the same TestFunction, so its call counter and fail switch stay
        // in the test's reach.
        return outer ? CLASS_E_NOAGGREGATION : m_function.QueryInterface(iid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    int created = 0;

private:
    TestFunction& m_function;
};

// The arguments object of this test, made by the library's own factory and
// kept for a look after the call.
IVxlArgs* g_arguments = nullptr;

// Replaces the kept object with the one for this call. The reference from Create stays with
// g_arguments and the caller gets a second one, so the object outlives the call until the test
// releases it.
HRESULT MakeArguments(CMathPluginFuncDesc* function, const MathOperandList& operands, CMathCallContext& context,
                      IVxlArgs** args)
{
    if (g_arguments) g_arguments->Release();
    const HRESULT hr = CComArgs::Create(function, operands, context, &g_arguments);
    if (FAILED(hr)) return hr;
    *args = g_arguments;
    (*args)->AddRef();
    return S_OK;
}

TEST(OutsideFunctionCall, CreatesTheObjectOnceItIsInstalledAndKeepsIt)
{
    // Declared before the descriptor and therefore destroyed after it, because the descriptor
    // keeps a pointer to this object between calls.
    TestFunction function;
    TestFactory factory(function);
    SetMathArgsFactory(&MakeArguments);
    CMathPluginFuncDesc descriptor("outside", 0, {}, {"Vexlo.Float", 0}, kTestFunctionClass, L"", L"");
    TestErrors errors;
    CMathEvalContext evaluation;
    CMathCallContext context(evaluation, 10.0, &errors);

    // Not installed yet: every call says so.
    EXPECT_EQ(descriptor.Call(context, {}, &errors), nullptr);
    // No class object is registered for the id yet, so creation fails with 3036. The calls below
    // use the same descriptor and succeed, which shows that a failed creation is tried again.
    EXPECT_EQ(errors.code, 3036);

    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kTestFunctionClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    errors = TestErrors();
    std::unique_ptr<COperand> first(descriptor.Call(context, {}, &errors));
    std::unique_ptr<COperand> second(descriptor.Call(context, {}, &errors));
    EXPECT_EQ(errors.code, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // One creation serves both successful calls. It also shows that the call before the
    // registration never reached the factory.
    EXPECT_EQ(factory.created, 1);
    EXPECT_EQ(function.calls, 2);
    EXPECT_EQ(function.lastArguments, g_arguments);
    ComPtr<IFloatDataItem> value;
    // The second result is read because its value, 2.5 * 2 = 5, proves that both calls ran on the
    // same object.
    ASSERT_EQ(second->GetItem()->QueryInterface(__uuidof(IFloatDataItem), reinterpret_cast<void**>(&value)), S_OK);
    float number = 0;
    EXPECT_TRUE(value->GetValue(number));
    EXPECT_EQ(number, 5.0f);

    function.fail = true;
    EXPECT_EQ(descriptor.Call(context, {}, &errors), nullptr);
    // A failing Evaluate gives a null operand and its own code, 3038, with the function's name in
    // the text.
    EXPECT_EQ(errors.code, 3038);
    EXPECT_EQ(errors.text, tstring(L"Math Function 'outside' failed."));

    // Kept after the call, the arguments object makes no result array: the
    // call's context is gone.
    ComPtr<IVxlMathArray> late;
    EXPECT_EQ(g_arguments->CreateResultArray(&late), S_FALSE);
    EXPECT_EQ(late, nullptr);

    // COM holds a pointer to the factory on this stack, so the registration must end before the
    // test returns.
    CoRevokeClassObject(cookie);
    // The factory setting and g_arguments are global. Both are reset, so that later calls do not
    // run through MakeArguments and a later MakeArguments does not release this object again.
    SetMathArgsFactory(nullptr);
    g_arguments->Release();
    g_arguments = nullptr;
}

}  // namespace

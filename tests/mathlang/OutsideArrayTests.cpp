// Arrays that outside maths functions return: taken over into arrays of the
// program's own, or refused when their description cannot be trusted.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TestErrors.h"
#include "mathlang/functions/MathPluginFuncDesc.h"
#include "mathlang/operands/Operand.h"
#include "mathlang/operands/OutsideArray.h"

using platform::ComPtr;

namespace {

// An automation object with named read-only properties, as an outside
// function's result array presents itself.
class PropertyObject : public IDispatch {
public:
    // The flag only decides whether QueryInterface accepts IID_IVxlMathArray. The properties of a
    // maths array are not added by it; a test sets them itself with SetDouble.
    explicit PropertyObject(bool mathArray) : m_mathArray(mathArray) {}
    ~PropertyObject()
    {
        // The map holds plain VARIANTs, which release nothing when they are destroyed, so the
        // strings and arrays they own are freed here.
        for (auto& [name, value] : m_values) VariantClear(&value);
    }

    void SetText(const wchar_t* name, const wchar_t* text)
    {
        VARIANT& value = Slot(name);
        V_VT(&value) = VT_BSTR;
        V_BSTR(&value) = SysAllocString(text);
    }
    void SetDouble(const wchar_t* name, double number)
    {
        VARIANT& value = Slot(name);
        V_VT(&value) = VT_R8;
        V_R8(&value) = number;
    }
    // Copies count elements of size bytes each into a new vector. The size must be the element
    // size of type, or the memcpy would leave part of the vector unfilled or run past its end.
    void SetArray(const wchar_t* name, VARTYPE type, const void* data, ULONG count, size_t size)
    {
        SAFEARRAY* array = SafeArrayCreateVector(type, 0, count);
        void* target = nullptr;
        SafeArrayAccessData(array, &target);
        memcpy(target, data, count * size);
        SafeArrayUnaccessData(array);
        VARIANT& value = Slot(name);
        // From here the slot owns the array, and VariantClear destroys it together with the value.
        V_VT(&value) = VT_ARRAY | type;
        V_ARRAY(&value) = array;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        // Each accepted id gets the same IDispatch pointer, so a caller reaches the properties
        // through GetIDsOfNames and Invoke.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IVxlDataArray ||
            (m_mathArray && iid == IID_IVxlMathArray)) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; }   // lives on the test's stack
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { *count = 0; return S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        // The lookup is case-sensitive and stops at the first unknown name, leaving the ids after
        // it unwritten.
        for (UINT i = 0; i < count; ++i) {
            auto found = m_ids.find(names[i]);
            if (found == m_ids.end()) return DISP_E_UNKNOWNNAME;
            ids[i] = found->second;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                     UINT*) override
    {
        if (!(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
        for (auto& [name, value] : m_values) {
            // Slot enters each name in both maps, so this lookup finds an id and adds none.
            // VariantCopy duplicates strings and arrays, so the caller owns its result and the
            // property can be read again. It also clears the target first, which must therefore be
            // an initialised VARIANT.
            if (m_ids[name] == id) return VariantCopy(result, &value);
        }
        return DISP_E_MEMBERNOTFOUND;
    }

    // The one reference stands for the test that declared the object; a count of 1 after a call
    // means that every reference taken was given back.
    ULONG m_references = 1;

private:
    VARIANT& Slot(const wchar_t* name)
    {
        // The right side is evaluated before the new entry is made, so the first name gets id 1
        // and the second id 2. A name that is set again keeps its id.
        if (!m_ids.count(name)) m_ids[name] = static_cast<DISPID>(m_ids.size() + 1);
        VARIANT& value = m_values[name];
        // A new map entry is zeroed and thus VT_EMPTY, which clears without effect; an old value
        // is freed before the setter overwrites it.
        VariantClear(&value);
        return value;
    }

    bool m_mathArray;
    std::map<std::wstring, DISPID> m_ids;
    std::map<std::wstring, VARIANT> m_values;
};

// A Real array of 10 samples at 10 Hz from 1 s to 2 s, every other one valid.
void Describe(PropertyObject& object, const wchar_t* type = L"Vexlo.Float", double rate = 10.0,
              double start = 1000000.0, double end = 2000000.0)
{
    // Times are in microseconds: 2000000 - 1000000 is one second, which at 10 Hz makes the 10
    // samples given below. Other arguments change the description only; the sample and flag arrays
    // keep their ten elements.
    object.SetText(L"Type", type);
    object.SetDouble(L"Rate", rate);
    object.SetDouble(L"StartTime", start);
    object.SetDouble(L"EndTime", end);
    const float values[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const BYTE flags[10] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
    object.SetArray(L"Samples", VT_R4, values, 10, sizeof(float));
    object.SetArray(L"SampleFlags", VT_UI1, flags, 10, sizeof(BYTE));
}

TEST(OutsideArrays, AreCopiedIntoArraysOfTheirOwn)
{
    PropertyObject object(false);
    Describe(object);
    std::unique_ptr<CArrayOperand> operand(TakeOverOutsideArray(&object));
    ASSERT_NE(operand, nullptr);
    EXPECT_TRUE(operand->OwnsData());
    EXPECT_EQ(operand->GetTypeName(), "Vexlo.Float");
    EXPECT_EQ(operand->GetCount(), 10u);
    EXPECT_EQ(operand->GetDataFrame().GetStart(), 1000000.0);
    // A plain data array has no range of its own, so the range covers the same time as the data.
    EXPECT_EQ(operand->GetRangeFrame().GetStart(), 1000000.0);
    EXPECT_EQ(operand->GetRangeFrame().GetEnd(), 2000000.0);
    ComPtr<IFloatDataArray> values;
    ASSERT_EQ(operand->GetArray()->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&values)), S_OK);
    float value = -1;
    // Sample 4 has flag 1 and can be read; sample 5 has flag 0, so GetValue returns false for it.
    EXPECT_TRUE(values->GetValue(4, value));
    EXPECT_EQ(value, 4.0f);
    EXPECT_FALSE(values->GetValue(5, value));
    EXPECT_EQ(object.m_references, 1u);
}

TEST(OutsideArrays, TakeTheRangeOfAMathsArray)
{
    PropertyObject object(true);
    Describe(object);
    // The maths range, 1.2 s to 1.5 s, lies inside the data. It becomes the range frame, while the
    // data frame still starts at 1 s.
    object.SetDouble(L"MathStartTime", 1200000.0);
    object.SetDouble(L"MathEndTime", 1500000.0);
    std::unique_ptr<CArrayOperand> operand(TakeOverOutsideArray(&object));
    ASSERT_NE(operand, nullptr);
    EXPECT_EQ(operand->GetRangeFrame().GetStart(), 1200000.0);
    EXPECT_EQ(operand->GetRangeFrame().GetEnd(), 1500000.0);
    EXPECT_EQ(operand->GetDataFrame().GetStart(), 1000000.0);
}

TEST(OutsideArrays, AreRefusedWhenTheirDescriptionCannotBeTrusted)
{
    struct RefuseCase {
        const wchar_t* type;
        double rate;
        double start;
        double end;
    };
    // The rows with a wrong type or rate span one second, so 10 Hz would fit the ten samples. The
    // fifth row ends before it starts. The last asks for 1e9 Hz over 1000 s, which is 1e12 samples
    // against the ten supplied.
    const RefuseCase cases[] = {
        {L"Scripting.FileSystemObject", 10.0, 0.0, 1000000.0},
        {L"Vexlo.Beacon", 10.0, 0.0, 1000000.0},
        {L"Vexlo.Float", 0.0, 0.0, 1000000.0},
        {L"Vexlo.Float", -10.0, 0.0, 1000000.0},
        {L"Vexlo.Float", 10.0, 2000000.0, 1000000.0},
        {L"Vexlo.Float", 1e9, 0.0, 1e9},
    };
    TestErrors errors;
    // MakeResult is called directly and no outside object is created, so the null class id does
    // not matter.
    CMathPluginFuncDesc function("outside", 0, {}, {"Vexlo.Float", 1}, CLSID_NULL, L"", L"");
    for (const RefuseCase& test : cases) {
        PropertyObject object(false);
        Describe(object, test.type, test.rate, test.start, test.end);
        EXPECT_EQ(TakeOverOutsideArray(&object), nullptr);
        VARIANT result;
        VariantInit(&result);
        V_VT(&result) = VT_DISPATCH;
        // The variant takes the pointer without AddRef. The count does not govern the object's
        // life, as Release deletes nothing.
        V_DISPATCH(&result) = &object;
        // Start from a fresh record, so that the code of the previous case cannot satisfy the
        // check below.
        errors = TestErrors();
        EXPECT_EQ(function.MakeResult(&errors, result), nullptr);
        EXPECT_EQ(errors.code, 3037);
    }
    EXPECT_EQ(TakeOverOutsideArray(nullptr), nullptr);
}

}  // namespace

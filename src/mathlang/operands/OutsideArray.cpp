/*
 * Turns an array object reached over COM into a math operand of the program's own. Properties are
 * read by name through IDispatch and coerced to text or double, then type, rate and time span are
 * checked before anything is allocated. The checked values fill an ArrayOperandSpec, a
 * CArrayOperand is built from it, and the sample arrays are handed over last. The caller gets a
 * pointer made with new, or null when a required property is missing or a check fails.
 */
#include "mathlang/operands/OutsideArray.h"

#include <oaidl.h>

#include "core/TextConversion.h"
#include "mathlang/operands/Operand.h"
#include "platform/com/ComPtr.h"

using platform::ComPtr;

namespace {

// A property read through the object's dispatch interface; the caller
// clears the value.
bool GetProperty(IDispatch* object, const wchar_t* name, VARIANT& value)
{
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    // When the name lookup fails, value has not been initialised yet, so a caller must not clear
    // it after a false return.
    if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return false;
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VariantInit(&value);
    return SUCCEEDED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value,
                                    nullptr, nullptr));
}

bool GetDouble(IDispatch* object, const wchar_t* name, double& number)
{
    VARIANT value;
    if (!GetProperty(object, name, value)) return false;
    const bool ok = SUCCEEDED(VariantChangeType(&value, &value, 0, VT_R8));
    if (ok) number = V_R8(&value);
    VariantClear(&value);
    return ok;
}

bool GetText(IDispatch* object, const wchar_t* name, std::string& text)
{
    VARIANT value;
    if (!GetProperty(object, name, value)) return false;
    const bool ok = SUCCEEDED(VariantChangeType(&value, &value, 0, VT_BSTR)) && V_BSTR(&value);
    // The length comes from the BSTR itself, so a zero character inside the text does not cut it
    // short.
    if (ok) text = ToUtf8(std::wstring(V_BSTR(&value), SysStringLen(V_BSTR(&value))));
    VariantClear(&value);
    return ok;
}

bool IsMathTypeName(const std::string& name)
{
    return IsSameName(name, kFloatTypeName) || IsSameName(name, kIntegerTypeName) || IsSameName(name, kStringTypeName);
}

// Hands the SAFEARRAY a property carries to the array.
void CopyArrayProperty(IDispatch* object, const wchar_t* name, IDataArray* array, bool flags)
{
    VARIANT value;
    if (!GetProperty(object, name, value)) return;
    // A by-reference array is skipped, because V_ARRAY reads the pointer of an array held directly
    // in the variant.
    if ((V_VT(&value) & VT_ARRAY) && !(V_VT(&value) & VT_BYREF) && V_ARRAY(&value)) {
        if (flags)
            array->SetSampleFlags(V_ARRAY(&value));
        else
            array->SetSamples(V_ARRAY(&value));
    }
    VariantClear(&value);
}

}  // namespace

CArrayOperand* TakeOverOutsideArray(IUnknown* object)
{
    ComPtr<IDispatch> array;
    if (!object || FAILED(object->QueryInterface(IID_IVxlDataArray, reinterpret_cast<void**>(&array))) || !array)
        return nullptr;
    std::string typeName;
    double rate = 0.0, start = 0.0, end = 0.0;
    if (!GetText(array.Get(), L"Type", typeName) || !GetDouble(array.Get(), L"Rate", rate) ||
        !GetDouble(array.Get(), L"StartTime", start) || !GetDouble(array.Get(), L"EndTime", end))
        return nullptr;
    // The negated comparisons also turn away NaN, which a plain rate <= 0.0 would let through.
    if (!IsMathTypeName(typeName) || !(rate > 0.0) || !(end >= start)) return nullptr;
    // The sample count is estimated before allocation: a rate of 1000 over times 0 to 2000000
    // gives 2000.
    if (!(rate * (end - start) / 1000000.0 <= kMaxOutsideSamples)) return nullptr;

    ArrayOperandSpec spec;
    spec.typeName = typeName;
    spec.rate = rate;
    spec.dataStart = start;
    spec.dataEnd = end;
    spec.rangeStart = start;
    spec.rangeEnd = end;
    ComPtr<IDispatch> mathArray;
    if (SUCCEEDED(object->QueryInterface(IID_IVxlMathArray, reinterpret_cast<void**>(&mathArray))) && mathArray) {
        // A failed read leaves the number untouched, so the range stays at the data's own start or
        // end.
        GetDouble(mathArray.Get(), L"MathStartTime", spec.rangeStart);
        GetDouble(mathArray.Get(), L"MathEndTime", spec.rangeEnd);
    }
    auto operand = new CArrayOperand(spec);
    if (!operand->GetArray()) {
        delete operand;
        return nullptr;
    }
    CopyArrayProperty(array.Get(), L"Samples", operand->GetArray(), false);
    CopyArrayProperty(array.Get(), L"SampleFlags", operand->GetArray(), true);
    return operand;
}

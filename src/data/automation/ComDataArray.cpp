/*
 * Implements the automation view of a data array: its description, unit, samples and validity
 * flags. Samples and flags travel as SAFEARRAYs inside VARIANTs. The object keeps one locked copy
 * of each, fetched on the first read and replaced on an accepted write, and clients receive copies
 * of that copy. Replacing the data array discards both. A free function at the end creates an
 * empty array for a time span and rate.
 */
#include "data/automation/ComDataArray.h"

#include <cmath>

#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "data/IDataType.h"
#include "data/automation/ComDataSource.h"
#include "platform/com/Automation.h"

namespace {

// Expects an array that Keep has locked. The lock has to go first, since SafeArrayDestroy refuses
// a locked array; the pointer is then cleared so that a second call does nothing.
void Drop(SAFEARRAY*& array)
{
    if (!array) return;
    SafeArrayUnlock(array);
    SafeArrayDestroy(array);
    array = nullptr;
}

// A script variable arrives as a reference to the VARIANT holding its value.
const VARIANT& Unwrapped(const VARIANT& value)
{
    if (V_VT(&value) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(&value)) return *V_VARIANTREF(&value);
    return value;
}

// The SAFEARRAY a VARIANT carries (by value or by reference); null for
// anything else.
SAFEARRAY* ArrayOf(const VARIANT& given)
{
    const VARIANT& value = Unwrapped(given);
    if (!(V_VT(&value) & VT_ARRAY)) return nullptr;
    // With VT_BYREF the VARIANT holds a pointer to the array pointer. In both cases the result is
    // borrowed and still belongs to the caller's VARIANT.
    if (V_VT(&value) & VT_BYREF) return V_ARRAYREF(&value) ? *V_ARRAYREF(&value) : nullptr;
    return V_ARRAY(&value);
}

// Booleans, dates, strings and empty values are not numbers here, so a string such as "12" in a
// script array is refused rather than parsed.
bool IsNumberType(VARTYPE type)
{
    switch (type) {
        case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4: case VT_I8: case VT_UI8:
        case VT_INT: case VT_UINT: case VT_R4: case VT_R8: case VT_CY: case VT_DECIMAL:
            return true;
        default:
            return false;
    }
}

// Scripts (VBScript's Array(...)) hand numbers over as an array of VARIANTs:
// each element becomes the data type's own number type, in a new array with
// the same bounds. An element that is not a number, or does not fit, refuses
// the whole array.
HRESULT ConvertNumberVariants(SAFEARRAY* given, VARTYPE target, SAFEARRAY** converted)
{
    *converted = nullptr;
    LONG lower = 0, upper = -1;
    if (FAILED(SafeArrayGetLBound(given, 1, &lower)) || FAILED(SafeArrayGetUBound(given, 1, &upper)))
        return E_INVALIDARG;
    // Bounds 0 to 2 give three elements; an upper bound one below the lower gives an empty array,
    // and the loop does not run.
    SAFEARRAY* made = SafeArrayCreateVector(target, lower, static_cast<ULONG>(upper - lower + 1));
    if (!made) return E_OUTOFMEMORY;
    for (LONG index = lower; index <= upper; ++index) {
        VARIANT element, number;
        VariantInit(&element);
        VariantInit(&number);
        HRESULT hr = SafeArrayGetElement(given, &index, &element);
        if (SUCCEEDED(hr)) {
            VARIANT plain;
            VariantInit(&plain);
            // An element may itself refer to a script variable; this follows the reference and
            // copies the value behind it.
            hr = VariantCopyInd(&plain, &element);
            // VariantChangeType reports values out of range: 300 for a VT_UI1 target fails, and
            // with it the whole array.
            if (SUCCEEDED(hr)) hr = IsNumberType(V_VT(&plain)) ? VariantChangeType(&number, &plain, 0, target)
                                                                : DISP_E_TYPEMISMATCH;
            VariantClear(&plain);
        }
        // Every number type but DECIMAL keeps its value at the start of the union.
        if (SUCCEEDED(hr)) hr = SafeArrayPutElement(made, &index, &V_UI1(&number));
        VariantClear(&element);
        VariantClear(&number);
        if (FAILED(hr)) {
            // The half-filled array was never handed out, so it is freed here and the caller's
            // pointer stays null.
            SafeArrayDestroy(made);
            return hr;
        }
    }
    *converted = made;
    return S_OK;
}

}  // namespace

CComDataArrayMembers::~CComDataArrayMembers()
{
    Drop(m_samples);
    Drop(m_flags);
}

// The kept arrays mirror the previous data array; without dropping them the next read would return
// its samples and flags.
void CComDataArrayMembers::SetDataArray(IDataArray* array)
{
    m_array = array;
    Drop(m_samples);
    Drop(m_flags);
}

void CComDataArrayMembers::SetSource(CComDataSource* source)
{
    m_source = source;
    m_sourceReference = source;
}

// Takes ownership of the array in every case: it is either locked and kept, or destroyed if the
// lock fails. After a failure, or when given null, kept is null, which Hand uses to detect the
// error.
void CComDataArrayMembers::Keep(SAFEARRAY*& kept, SAFEARRAY* array)
{
    Drop(kept);
    // Locked for as long as it is kept, so that nobody can destroy it.
    if (array && SUCCEEDED(SafeArrayLock(array)))
        kept = array;
    else if (array)
        SafeArrayDestroy(array);
}

HRESULT CComDataArrayMembers::GetType(BSTR* type)
{
    if (!type) return E_POINTER;
    *type = nullptr;
    if (!m_array) return E_UNEXPECTED;
    IDataType* dataType = m_array->GetDataType();
    return platform::ToBstr(FromUtf8(dataType ? dataType->GetName() : ""), type);
}

// Shared body of the numeric getters. Without a data array the output is zero and the result
// E_UNEXPECTED, so the client never sees an unset value.
template <class Value, class Read>
HRESULT CComDataArrayMembers::ReadInto(Value* out, Read read)
{
    if (!out) return E_POINTER;
    *out = m_array ? static_cast<Value>(read(m_array.Get())) : Value{};
    return m_array ? S_OK : E_UNEXPECTED;
}

HRESULT CComDataArrayMembers::GetRate(double* rate)
{
    return ReadInto(rate, [](IDataArray* array) { return array->GetRate(); });
}

HRESULT CComDataArrayMembers::GetCount(long* count)
{
    return ReadInto(count, [](IDataArray* array) { return array->GetCount(); });
}

HRESULT CComDataArrayMembers::GetStartTime(double* time)
{
    return ReadInto(time, [](IDataArray* array) { return array->GetStartTime(); });
}

HRESULT CComDataArrayMembers::GetEndTime(double* time)
{
    return ReadInto(time, [](IDataArray* array) { return array->GetEndTime(); });
}

HRESULT CComDataArrayMembers::GetUnit(BSTR* unit)
{
    if (!unit) return E_POINTER;
    *unit = nullptr;
    platform::ComPtr<INumericArray> numeric;
    // Only arrays offering INumericArray have a unit; for others the answer is S_FALSE with a null
    // string.
    if (!m_array || FAILED(m_array->QueryInterface(__uuidof(INumericArray), reinterpret_cast<void**>(&numeric))))
        return S_FALSE;
    IUnit* found = numeric->GetUnit();
    if (!found) return S_FALSE;
    return platform::ToBstr(FromUtf8(found->GetSymbol()), unit);
}

HRESULT CComDataArrayMembers::PutUnit(BSTR unit)
{
    platform::ComPtr<INumericArray> numeric;
    if (!m_array || FAILED(m_array->QueryInterface(__uuidof(INumericArray), reinterpret_cast<void**>(&numeric))))
        return S_FALSE;
    // Units are looked up by name in the source given to SetSource. Without a source, or with a
    // name it does not know, the array keeps its unit and the client gets S_FALSE.
    IQuantityMgr* units = m_source ? m_source->GetUnitLookup() : nullptr;
    IUnit* found = units ? units->FindUnit(ToUtf8(platform::FromBstr(unit))) : nullptr;
    if (!found) return S_FALSE;
    numeric->SetUnit(found);
    return S_OK;
}

// Reads through the kept array: the first call fetches it from the data array and locks it, later
// calls only copy it. The flags argument chooses which of the two is fetched and must agree with
// the kept member passed in.
HRESULT CComDataArrayMembers::Hand(SAFEARRAY*& kept, bool flags, VARIANT* out)
{
    if (!out) return E_POINTER;
    VariantInit(out);
    if (!m_array) return E_UNEXPECTED;
    if (!kept) {
        SAFEARRAY* fetched = nullptr;
        if (!(flags ? m_array->GetSampleFlags(&fetched) : m_array->GetSamples(&fetched)) || !fetched)
            return E_OUTOFMEMORY;
        Keep(kept, fetched);
        if (!kept) return E_FAIL;
    }
    VARTYPE type = VT_EMPTY;
    if (FAILED(SafeArrayGetVartype(kept, &type))) return E_FAIL;
    // The caller owns what it receives: a copy of the kept array.
    SAFEARRAY* copy = nullptr;
    const HRESULT hr = SafeArrayCopy(kept, &copy);
    if (FAILED(hr)) return hr;
    // Set only once the copy exists, so a failure leaves the client an empty VARIANT. For float
    // samples the type becomes VT_ARRAY | VT_R4.
    V_VT(out) = static_cast<VARTYPE>(VT_ARRAY | type);
    V_ARRAY(out) = copy;
    return S_OK;
}

HRESULT CComDataArrayMembers::Take(SAFEARRAY*& kept, SAFEARRAY* given, bool taken)
{
    // An array the data array refused is not shown: the kept one still
    // matches the data. The caller keeps its array; the wrapper a copy.
    if (!taken) return S_FALSE;
    SAFEARRAY* copy = nullptr;
    if (SUCCEEDED(SafeArrayCopy(given, &copy)))
        Keep(kept, copy);
    else
        Drop(kept);
    return S_OK;
}

HRESULT CComDataArrayMembers::GetSamples(VARIANT* samples)
{
    return Hand(m_samples, false, samples);
}

HRESULT CComDataArrayMembers::GetSampleFlags(VARIANT* flags)
{
    return Hand(m_flags, true, flags);
}

// Accepts a one-dimensional array by value or by reference. An array of VARIANTs is first
// converted to the data type's number type; an array of another element type goes to the data
// array as it is, which decides whether to take it.
HRESULT CComDataArrayMembers::PutSamples(const VARIANT& samples)
{
    SAFEARRAY* given = ArrayOf(samples);
    if (!given || SafeArrayGetDim(given) != 1) return E_INVALIDARG;
    if (!m_array) return E_UNEXPECTED;
    VARTYPE element = VT_EMPTY;
    IDataType* type = m_array->GetDataType();
    const VARTYPE target = type ? type->GetVarType() : static_cast<VARTYPE>(VT_EMPTY);
    if (SUCCEEDED(SafeArrayGetVartype(given, &element)) && element == VT_VARIANT && IsNumberType(target) &&
        target != VT_DECIMAL) {
        // VT_DECIMAL is excluded above because the conversion copies elements from the start of
        // the VARIANT's union, where a DECIMAL does not have its value.
        SAFEARRAY* converted = nullptr;
        const HRESULT hr = ConvertNumberVariants(given, target, &converted);
        if (FAILED(hr)) return hr;
        const HRESULT taken = Take(m_samples, converted, m_array->SetSamples(converted));
        // Take has stored its own copy, so the temporary array is freed whether or not it was
        // accepted.
        SafeArrayDestroy(converted);
        return taken;
    }
    return Take(m_samples, given, m_array->SetSamples(given));
}

HRESULT CComDataArrayMembers::PutSampleFlags(const VARIANT& flags)
{
    SAFEARRAY* given = ArrayOf(flags);
    // Masking out VT_BYREF lets both forms through, but the elements must be exactly bytes; flags
    // in a VARIANT array are not converted as samples are.
    if ((V_VT(&Unwrapped(flags)) & ~VT_BYREF) != (VT_ARRAY | VT_UI1) || !given || SafeArrayGetDim(given) != 1)
        return E_INVALIDARG;
    if (!m_array) return E_UNEXPECTED;
    return Take(m_flags, given, m_array->SetSampleFlags(given));
}

HRESULT CComDataArrayMembers::SampleTime(long index, double* time)
{
    if (!time) return E_POINTER;
    *time = 0.0;
    if (!m_array) return E_UNEXPECTED;
    // Checked before the cast, which would turn -1 into 4294967295.
    if (index < 0) return E_INVALIDARG;
    *time = m_array->GetSampleTime(static_cast<uint32_t>(index));
    return S_OK;
}

HRESULT CComDataArrayMembers::SampleIndex(double time, long* index)
{
    if (!index) return E_POINTER;
    *index = 0;
    if (!m_array) return E_UNEXPECTED;
    *index = m_array->GetSampleIndex(time);
    return S_OK;
}

// Derives the sample count from span and rate: a span of 2000000 at rate 500 gives 1000 samples.
// On failure the output may be relied on only if the result is S_OK.
HRESULT CreateArrayOverSpan(IDataType* type, double start, double end, double rate, IDataArray** array)
{
    *array = nullptr;
    const double count = std::nearbyint((end - start) * rate / 1000000.0);
    // Written as a negated range test so that NaN, which fails every comparison, is refused too;
    // the upper limit is the largest int32_t, which keeps the cast below valid.
    if (!(count >= 0.0 && count <= 2147483647.0)) return E_INVALIDARG;
    DataArrayDesc description;
    description.rate = rate;
    description.count = static_cast<int32_t>(count);
    description.startTime = start;
    description.endTime = end;
    description.decimalPlaces = 3;
    if (FAILED(type->CreateArray(&description, array)) || !*array) return E_FAIL;
    return S_OK;
}

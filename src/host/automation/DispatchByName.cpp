/*
 * Calls methods and properties of an IDispatch object by name and converts the results to plain
 * types. Invoke looks up the name's id on each call, puts the arguments into the order COM expects
 * and returns the first failure. The value conversions work on a temporary VARIANT and fall back
 * to empty text or 0.
 */
#include "host/automation/DispatchByName.h"

#include <string>
#include <algorithm>
#include <vector>

namespace automation {

HRESULT Invoke(IDispatch* object, const wchar_t* name, WORD flags, std::initializer_list<VARIANT> arguments,
               VARIANT* result)
{
    if (!object || !name) return E_POINTER;
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    // DISPPARAMS lists the arguments last first.
    std::vector<VARIANT> reversed(arguments.begin(), arguments.end());
    // These are shallow copies: strings and objects in the arguments still belong to the caller
    // and are not released here.
    std::reverse(reversed.begin(), reversed.end());
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // A property put must name its new value with DISPID_PROPERTYPUT. Named arguments come first
    // in the array, and reversing {index, value} to {value, index} puts the value there.
    if (flags & DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr, nullptr);
}

std::wstring CDispatchValue::Text() const
{
    VARIANT text;
    VariantInit(&text);
    if (FAILED(VariantChangeType(&text, const_cast<VARIANT*>(&m_value), 0, VT_BSTR))) return std::wstring();
    // A null BSTR means empty text. Taking the length from SysStringLen keeps embedded null
    // characters.
    std::wstring value = text.bstrVal ? std::wstring(text.bstrVal, SysStringLen(text.bstrVal)) : std::wstring();
    VariantClear(&text);
    return value;
}

long CDispatchValue::Number() const
{
    VARIANT number;
    VariantInit(&number);
    if (FAILED(VariantChangeType(&number, const_cast<VARIANT*>(&m_value), 0, VT_I4))) return 0;
    // A VT_I4 owns no memory, so it needs no VariantClear.
    return number.lVal;
}

} // namespace automation

/*
 * Calls automation members by name: IdOf turns the name into a dispatch id, and InvokeId packs the
 * arguments, invokes and sorts out the result. Property and Call differ in the flag they pass and
 * in how they take arguments, and Object wraps what Property read.
 */
#include "LateBound.h"

#include <algorithm>

std::wstring Variant::Text() const
{
    if (m_value.vt != VT_BSTR || !m_value.bstrVal) return std::wstring();
    // Taking the length from the BSTR keeps any nulls inside the text.
    return std::wstring(m_value.bstrVal, SysStringLen(m_value.bstrVal));
}

HRESULT LateBound::IdOf(const wchar_t* name, DISPID* id) const
{
    if (!m_object) return E_POINTER;
    LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
    return m_object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, id);
}

// The arguments are plain VARIANT copies that are not cleared here, so whatever they point to
// stays the caller's.
HRESULT LateBound::InvokeId(DISPID id, WORD flags, std::vector<VARIANT> arguments, Variant* result) const
{
    if (!m_object) return E_POINTER;
    std::reverse(arguments.begin(), arguments.end());   // the last argument comes first
    DISPPARAMS params{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
    EXCEPINFO exception{};
    UINT argumentError = 0;
    const HRESULT hr = m_object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                        result ? result->Put() : nullptr, &exception, &argumentError);
    // The caller of Invoke owns these strings; SysFreeString accepts null, so no check is needed
    // when there was no exception.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    // A member's failure comes back as an exception carrying its result.
    if (hr == DISP_E_EXCEPTION && FAILED(exception.scode)) return exception.scode;
    return hr;
}

HRESULT LateBound::Property(const wchar_t* name, Variant& result, std::vector<Variant> arguments) const
{
    DISPID id = 0;
    const HRESULT hr = IdOf(name, &id);
    if (FAILED(hr)) return hr;
    std::vector<VARIANT> raw;
    // Shallow copies: the Variants in arguments still own the strings and objects, and outlive the
    // call below.
    for (Variant& argument : arguments) raw.push_back(argument.Get());
    return InvokeId(id, DISPATCH_PROPERTYGET, raw, &result);
}

LateBound LateBound::Object(const wchar_t* name, std::vector<Variant> arguments) const
{
    Variant result;
    if (FAILED(Property(name, result, std::move(arguments)))) return LateBound();
    return LateBound(result);
}

HRESULT LateBound::Call(const wchar_t* name, std::vector<VARIANT> arguments, Variant* result) const
{
    DISPID id = 0;
    const HRESULT hr = IdOf(name, &id);
    if (FAILED(hr)) return hr;
    return InvokeId(id, DISPATCH_METHOD, std::move(arguments), result);
}

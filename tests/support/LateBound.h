#pragma once
// A late-bound automation client for tests: it reaches objects only through
// IDispatch::GetIDsOfNames and IDispatch::Invoke, as script engines do.

#include <oaidl.h>
#include <string>
#include <vector>

#include "platform/com/ComPtr.h"

// An owned VARIANT, cleared when it goes.
class Variant {
public:
    Variant() { VariantInit(&m_value); }
    Variant(double value) : Variant() { m_value.vt = VT_R8; m_value.dblVal = value; }
    Variant(float value) : Variant() { m_value.vt = VT_R4; m_value.fltVal = value; }
    Variant(int value) : Variant() { m_value.vt = VT_I4; m_value.lVal = value; }
    Variant(const wchar_t* text) : Variant() { m_value.vt = VT_BSTR; m_value.bstrVal = SysAllocString(text); }
    Variant(const Variant& other) : Variant() { VariantCopy(&m_value, const_cast<VARIANT*>(&other.m_value)); }
    Variant& operator=(const Variant& other)
    {
        if (this != &other) VariantCopy(&m_value, const_cast<VARIANT*>(&other.m_value));
        return *this;
    }
    ~Variant() { VariantClear(&m_value); }

    // Clears the value and exposes it for an out parameter.
    VARIANT* Put()
    {
        VariantClear(&m_value);
        return &m_value;
    }
    const VARIANT& Get() const { return m_value; }
    VARTYPE Type() const { return m_value.vt; }
    // The text, the object or the number the variant holds (empty or null otherwise).
    std::wstring Text() const;
    IDispatch* Object() const { return m_value.vt == VT_DISPATCH ? m_value.pdispVal : nullptr; }
    LONG Long() const { return m_value.vt == VT_I4 ? m_value.lVal : 0; }

private:
    VARIANT m_value;
};

class LateBound {
public:
    LateBound() = default;
    explicit LateBound(IDispatch* object) : m_object(object) {}
    explicit LateBound(const Variant& value) : m_object(value.Object()) {}

    IDispatch* Get() const { return m_object.Get(); }
    explicit operator bool() const { return static_cast<bool>(m_object); }

    // DISPATCH_PROPERTYGET of a member by name, arguments in their natural order.
    HRESULT Property(const wchar_t* name, Variant& result, std::vector<Variant> arguments = {}) const;
    // The object a property returns; empty when the read failed or gave none.
    LateBound Object(const wchar_t* name, std::vector<Variant> arguments = {}) const;
    // DISPATCH_METHOD; VT_BYREF arguments let the member change the caller's values.
    HRESULT Call(const wchar_t* name, std::vector<VARIANT> arguments, Variant* result = nullptr) const;
    // By dispatch id, with the flags given. Through IDispatch a member's own
    // success codes (S_FALSE) arrive as S_OK; a member's failure is returned
    // as the result it gave.
    HRESULT InvokeId(DISPID id, WORD flags, std::vector<VARIANT> arguments, Variant* result = nullptr) const;
    HRESULT IdOf(const wchar_t* name, DISPID* id) const;

private:
    platform::ComPtr<IDispatch> m_object;
};

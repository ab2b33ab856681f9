#pragma once
// Late-bound calls on an automation object: members found by name
// (GetIDsOfNames) and called through IDispatch::Invoke, as a script does.

#include <oaidl.h>

#include <initializer_list>
#include <string>

namespace automation {

// Calls the member with the arguments (first argument first). flags is
// DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT; result may be
// null. The member's own answer, or the dispatch error.
HRESULT Invoke(IDispatch* object, const wchar_t* name, WORD flags, std::initializer_list<VARIANT> arguments,
               VARIANT* result);

// A property read into a variant (VT_EMPTY when the read fails).
class CDispatchValue {
public:
    CDispatchValue() { VariantInit(&m_value); }
    ~CDispatchValue() { VariantClear(&m_value); }
    CDispatchValue(const CDispatchValue&) = delete;
    CDispatchValue& operator=(const CDispatchValue&) = delete;

    VARIANT* Receive()
    {
        VariantClear(&m_value);
        return &m_value;
    }
    const VARIANT& Get() const { return m_value; }
    // The value as text or number; empty or 0 when it cannot be converted.
    std::wstring Text() const;
    long Number() const;
    // The value's object, or null.
    IDispatch* Object() const { return m_value.vt == VT_DISPATCH ? m_value.pdispVal : nullptr; }

private:
    VARIANT m_value;
};

} // namespace automation

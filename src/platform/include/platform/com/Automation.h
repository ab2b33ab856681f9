#pragma once
// Small helpers for the members of automation objects.

#include <oaidl.h>
#include <new>
#include <string>
#include <vector>

#include "platform/com/ComPtr.h"

namespace platform {

// Runs a member's body, turning an escaping exception into a result: no
// exception may cross a COM method.
template <class Body>
HRESULT Guarded(Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// Hands out a copy of the text as a new BSTR.
inline HRESULT ToBstr(const std::wstring& text, BSTR* out)
{
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// A BSTR's text; the null BSTR is the empty text.
inline std::wstring FromBstr(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

// The item at a zero-based index through QueryInterface; S_FALSE and null
// when the index is out of range.
template <class Out, class T>
HRESULT ItemAt(const std::vector<ComPtr<T>>& items, long index, Out** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return S_FALSE;
    return items[index]->QueryInterface(__uuidof(Out), reinterpret_cast<void**>(out));
}

// The first item the predicate accepts through QueryInterface; S_FALSE and
// null when none does.
template <class Out, class T, class Predicate>
HRESULT FirstItem(const std::vector<ComPtr<T>>& items, Predicate&& accepts, Out** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    for (const ComPtr<T>& item : items) {
        if (accepts(*item)) return item->QueryInterface(__uuidof(Out), reinterpret_cast<void**>(out));
    }
    return S_FALSE;
}

} // namespace platform

#pragma once
// The enumerator automation collections hand out from _NewEnum: a fixed list
// of IDispatch items, each handed out as a VT_DISPATCH variant.

#include <oaidl.h>
#include <vector>

#include "platform/com/ComObject.h"

namespace platform {

class EnumVariant : public ComObject<IEnumVARIANT> {
public:
    // A new, empty enumerator holding one reference for the caller.
    static HRESULT CreateInstance(EnumVariant** out);
    // An enumerator over every item that answers IDispatch, in order; the
    // caller receives its IUnknown with the only reference.
    template <class T>
    static HRESULT Enumerate(const std::vector<ComPtr<T>>& items, IUnknown** out);

    // Copies the items, taking a reference on each.
    void SetItems(const std::vector<IDispatch*>& items);

    STDMETHODIMP Next(ULONG count, VARIANT* items, ULONG* fetched) override;
    // Moves at most to the end, which later Next calls report.
    STDMETHODIMP Skip(ULONG count) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumVARIANT** out) override;

private:
    EnumVariant() = default;
    template <class T, class... Args>
    friend T* CreateComObject(Args&&... args);

    std::vector<ComPtr<IDispatch>> m_items;
    LONG m_position = 0;
};

template <class T>
HRESULT EnumVariant::Enumerate(const std::vector<ComPtr<T>>& items, IUnknown** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    ComPtr<EnumVariant> enumerator;
    HRESULT hr = CreateInstance(&enumerator);
    if (FAILED(hr)) return hr;
    std::vector<ComPtr<IDispatch>> dispatches;
    for (const ComPtr<T>& item : items) {
        ComPtr<IDispatch> dispatch;
        if (item && SUCCEEDED(item->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
            dispatches.push_back(dispatch);
    }
    enumerator->m_items = std::move(dispatches);
    return enumerator->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(out));
}

} // namespace platform

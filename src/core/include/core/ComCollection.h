#pragma once
// What every automation collection of the system shares: Count, _NewEnum and
// Index over a fixed list of item objects, each item handed out through
// QueryInterface. A collection adds its Item lookup.

#include <vector>

#include "VxlCollection.h"
#include "platform/com/Automation.h"
#include "platform/com/Dispatch.h"
#include "platform/com/EnumVariant.h"

template <class Item, class ItemInterface, class Interface>
class CComCollection : public platform::Dual<Interface, IVxlCollection> {
public:
    STDMETHODIMP get_Count(LONG* count) override
    {
        if (!count) return E_POINTER;
        *count = 0;
        if (IsDisconnected()) return RPC_E_DISCONNECTED;
        *count = static_cast<LONG>(m_items.size());
        return S_OK;
    }

    // An enumerator over the items; the caller holds its only reference.
    STDMETHODIMP _NewEnum(IUnknown** enumerator) override
    {
        if (!enumerator) return E_POINTER;
        *enumerator = nullptr;
        if (IsDisconnected()) return RPC_E_DISCONNECTED;
        return platform::Guarded([&] { return platform::EnumVariant::Enumerate(m_items, enumerator); });
    }

    // Zero-based; S_FALSE and null out of range.
    STDMETHODIMP get_Index(LONG index, ItemInterface** item) override
    {
        if (!item) return E_POINTER;
        *item = nullptr;
        if (IsDisconnected()) return RPC_E_DISCONNECTED;
        return platform::ItemAt(m_items, index, item);
    }

protected:
    // True once the model behind the items is gone; every member then fails
    // with RPC_E_DISCONNECTED.
    virtual bool IsDisconnected() const { return false; }

    // The first item the predicate accepts; S_FALSE and null when none does.
    template <class Predicate>
    HRESULT FindItem(Predicate&& accepts, ItemInterface** item)
    {
        if (!item) return E_POINTER;
        *item = nullptr;
        if (IsDisconnected()) return RPC_E_DISCONNECTED;
        return platform::FirstItem(m_items, accepts, item);
    }

    std::vector<platform::ComPtr<Item>> m_items;
};

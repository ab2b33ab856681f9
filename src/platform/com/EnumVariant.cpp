/*
 * Enumerates a list of dispatch objects for COM clients, such as a script's For Each loop.
 * CreateInstance returns an empty enumerator with one reference for the caller, SetItems fills it,
 * and a single position is shared by the calls that read or skip.
 */
#include "platform/com/EnumVariant.h"

#include <algorithm>

namespace platform {

HRESULT EnumVariant::CreateInstance(EnumVariant** out)
{
    if (!out) return E_POINTER;
    *out = CreateComObject<EnumVariant>();
    if (!*out) return E_OUTOFMEMORY;
    (*out)->AddRef();
    return S_OK;
}

void EnumVariant::SetItems(const std::vector<IDispatch*>& items)
{
    m_items.assign(items.begin(), items.end());
    m_position = 0;
}

STDMETHODIMP EnumVariant::Next(ULONG count, VARIANT* items, ULONG* fetched)
{
    if (fetched) *fetched = 0;
    if (count > 0 && !items) return E_POINTER;
    const LONG size = static_cast<LONG>(m_items.size());
    const ULONG available = m_position < size ? static_cast<ULONG>(size - m_position) : 0;
    const ULONG handed = std::min(count, available);
    for (ULONG i = 0; i < handed; ++i) {
        VARIANT& item = items[i];
        item.vt = VT_DISPATCH;
        // CopyTo gives the caller a reference of its own, which clearing the VARIANT releases.
        m_items[m_position + i].CopyTo(&item.pdispVal);
    }
    m_position += static_cast<LONG>(handed);
    if (fetched) *fetched = handed;
    // With 2 items left and 5 requested, 2 are handed out and S_FALSE tells the caller that the
    // list has ended.
    return handed == count ? S_OK : S_FALSE;
}

STDMETHODIMP EnumVariant::Skip(ULONG count)
{
    // In 64 bits: a script may skip by any 32-bit count.
    const LONGLONG target = static_cast<LONGLONG>(m_position) + count;
    m_position = static_cast<LONG>(std::min<LONGLONG>(target, static_cast<LONGLONG>(m_items.size())));
    return S_OK;
}

STDMETHODIMP EnumVariant::Reset()
{
    m_position = 0;
    return S_OK;
}

STDMETHODIMP EnumVariant::Clone(IEnumVARIANT** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    ComPtr<EnumVariant> copy;
    const HRESULT hr = CreateInstance(&copy);
    if (FAILED(hr)) return hr;
    // The copy starts at the same position but moves on its own afterwards.
    copy->m_items = m_items;
    copy->m_position = m_position;
    return copy->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(out));
}

} // namespace platform

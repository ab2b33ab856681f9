/*
 * Presents one model unit to COM clients. Its lifetime check goes through the parent quantity's
 * watch, so Bind must supply the parent as well as the unit. ToSI and FromSI share Convert, which
 * rewrites the caller's VARIANT in place.
 */
#include "core/units/automation/ComUnit.h"

#include "core/units/automation/ComQty.h"
#include "core/TextConversion.h"
#include "platform/com/Automation.h"

CComUnit::CComUnit() = default;
CComUnit::~CComUnit() = default;

void CComUnit::Bind(IUnit* unit, CComQty* parent)
{
    m_unit = unit;
    m_parent = parent;
}

bool CComUnit::IsGone() const
{
    // A unit that was never bound counts as gone, which keeps the getters away from a null m_unit.
    return !m_parent || m_parent->GetWatch().IsGone();
}

STDMETHODIMP CComUnit::get_Qty(IVxlQty** quantity)
{
    if (!quantity) return E_POINTER;
    *quantity = nullptr;
    if (IsGone()) return RPC_E_DISCONNECTED;
    return m_parent->QueryInterface(__uuidof(IVxlQty), reinterpret_cast<void**>(quantity));
}

// Symbols are UTF-8 in the model, as the quantity's symbol is.
STDMETHODIMP CComUnit::get_Symbol(BSTR* symbol)
{
    if (!symbol) return E_POINTER;
    *symbol = nullptr;
    if (IsGone()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] { return platform::ToBstr(FromUtf8(m_unit->GetSymbol()), symbol); });
}

STDMETHODIMP CComUnit::get_DisplayName(BSTR* name)
{
    if (!name) return E_POINTER;
    *name = nullptr;
    if (IsGone()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] { return platform::ToBstr(m_unit->GetName(), name); });
}

STDMETHODIMP CComUnit::get_DisplaySymbol(BSTR* symbol)
{
    if (!symbol) return E_POINTER;
    *symbol = nullptr;
    if (IsGone()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] { return platform::ToBstr(m_unit->GetDisplay(), symbol); });
}

STDMETHODIMP CComUnit::ToSI(VARIANT* value)
{
    // The member pointer picks the direction, so both calls share the same checks and type
    // handling.
    return Convert(value, &IUnit::ToSI);
}

STDMETHODIMP CComUnit::FromSI(VARIANT* value)
{
    return Convert(value, &IUnit::FromSI);
}

HRESULT CComUnit::Convert(VARIANT* value, float (IUnit::*conversion)(float))
{
    if (!value) return E_POINTER;
    if (IsGone()) return RPC_E_DISCONNECTED;
    switch (value->vt) {
    case VT_R4:
        value->fltVal = (m_unit->*conversion)(value->fltVal);
        return S_OK;
    case VT_R8:
        // Doubles pass through float in both directions: 16777217.0 is already 16777216 when the
        // conversion receives it.
        value->dblVal = (m_unit->*conversion)(static_cast<float>(value->dblVal));
        return S_OK;
    default:
        // S_FALSE is a success code, so SUCCEEDED does not reveal that the value, a VT_I4 for
        // instance, was left unconverted.
        return S_FALSE;
    }
}

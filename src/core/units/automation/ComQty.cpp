/*
 * Presents one model quantity to COM clients. Bind must come before the getters, which clear the
 * output, check the watch and only then touch the model. The units list is built on first request
 * and shared while it lives.
 */
#include "core/units/automation/ComQty.h"

#include "core/units/automation/ComUnits.h"
#include "platform/com/Automation.h"

void CComQty::Bind(IQuantity* quantity, const CQuantityMgr::CWatch& watch)
{
    m_quantity = quantity;
    m_watch = watch;
}

void CComQty::ForgetUnits(const CComUnits* units)
{
    // A list other than the remembered one must not clear the pointer.
    if (m_units == units) m_units = nullptr;
}

STDMETHODIMP CComQty::get_Symbol(BSTR* symbol)
{
    if (!symbol) return E_POINTER;
    *symbol = nullptr;
    // Checked before m_quantity is used, since the quantities are destroyed with their manager.
    if (m_watch.IsGone()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] { return platform::ToBstr(m_quantity->GetSymbolW(), symbol); });
}

STDMETHODIMP CComQty::get_DisplayName(BSTR* name)
{
    if (!name) return E_POINTER;
    *name = nullptr;
    if (m_watch.IsGone()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] { return platform::ToBstr(m_quantity->GetName(), name); });
}

STDMETHODIMP CComQty::get_Units(IVxlUnits** units)
{
    if (!units) return E_POINTER;
    *units = nullptr;
    if (m_watch.IsGone()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] {
        if (m_units) return m_units->QueryInterface(__uuidof(IVxlUnits), reinterpret_cast<void**>(units));
        platform::ComPtr<CComUnits> created = platform::MakeComObject<CComUnits>();
        if (!created) return E_OUTOFMEMORY;
        created->AddUnitsOf(this);
        // Lets the list's destructor call ForgetUnits, so m_units does not outlast the list; the
        // client's reference from QueryInterface keeps it alive.
        created->SetOwner(this);
        m_units = created.Get();
        return created->QueryInterface(__uuidof(IVxlUnits), reinterpret_cast<void**>(units));
    });
}

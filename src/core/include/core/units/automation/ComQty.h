#pragma once
// The automation object of one quantity (IVxlQty).

#include "VxlUnits.h"
#include "core/units/QuantityMgr.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

class CComUnits;

class CComQty : public platform::ComObject<platform::Dual<IVxlQty>> {
public:
    // The watch tells when the quantity's manager is gone; every member then
    // fails with RPC_E_DISCONNECTED.
    void Bind(IQuantity* quantity, const CQuantityMgr::CWatch& watch);
    IQuantity* GetQuantity() const { return m_quantity; }
    const CQuantityMgr::CWatch& GetWatch() const { return m_watch; }
    // Called by the unit collection this object made, when it goes.
    void ForgetUnits(const CComUnits* units);

    STDMETHODIMP get_Symbol(BSTR* symbol) override;
    STDMETHODIMP get_DisplayName(BSTR* name) override;
    // The same collection for every read while anyone holds it.
    STDMETHODIMP get_Units(IVxlUnits** units) override;

private:
    IQuantity* m_quantity = nullptr;   // not owned
    CQuantityMgr::CWatch m_watch;
    // Not counted: the collection's unit objects hold this object, so a
    // counted reference back would keep both alive for ever.
    CComUnits* m_units = nullptr;
};

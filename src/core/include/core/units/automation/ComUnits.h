#pragma once
// The automation collection of units (IVxlUnits): the units of one quantity,
// or of all quantities of a quantity collection.

#include "VxlUnits.h"
#include "core/ComCollection.h"
#include "core/units/automation/ComUnit.h"
#include "core/units/QuantityMgr.h"
#include "platform/com/ComObject.h"

class CComQty;
class CComQtys;

class CComUnits : public platform::ComObject<CComCollection<CComUnit, IVxlUnit, IVxlUnits>> {
public:
    CComUnits();
    // Appends one unit object per unit of the quantity, in symbol order.
    void AddUnitsOf(CComQty* quantity);
    // The units of every quantity of the collection, grouped by quantity.
    void AddUnitsOfAll(CComQtys* quantities);
    // Makes this the quantity's own collection (its Units), which keeps the
    // quantity object alive and tells it when it goes.
    void SetOwner(CComQty* owner);

    // By exact symbol, aliases not consulted.
    STDMETHODIMP get_Item(BSTR symbol, IVxlUnit** unit) override;

private:
    ~CComUnits() override;
    bool IsDisconnected() const override { return m_watch.IsGone(); }

    platform::ComPtr<CComQty> m_owner;
    CQuantityMgr::CWatch m_watch;
};

#pragma once
// The automation collection of units (IVxlUnits): the units of one quantity,
// or of all quantities of a quantity collection.

#include <vector>

#include "VxlUnits.h"
#include "core/QuantityMgr.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

class CComQty;
class CComQtys;
class CComUnit;

class CComUnits : public platform::ComObject<platform::Dual<IVxlUnits, IVxlCollection>> {
public:
    CComUnits();
    // Appends one unit object per unit of the quantity, in symbol order.
    void AddUnitsOf(CComQty* quantity);
    // The units of every quantity of the collection, grouped by quantity.
    void AddUnitsOfAll(CComQtys* quantities);
    // Makes this the quantity's own collection (its Units), which keeps the
    // quantity object alive and tells it when it goes.
    void SetOwner(CComQty* owner);

    STDMETHODIMP get_Count(LONG* count) override;
    STDMETHODIMP _NewEnum(IUnknown** enumerator) override;
    // By exact symbol, aliases not consulted.
    STDMETHODIMP get_Item(BSTR symbol, IVxlUnit** unit) override;
    STDMETHODIMP get_Index(LONG index, IVxlUnit** unit) override;

private:
    ~CComUnits() override;
    bool IsGone() const { return m_watch.IsGone(); }

    std::vector<platform::ComPtr<CComUnit>> m_items;
    platform::ComPtr<CComQty> m_owner;
    CQuantityMgr::CWatch m_watch;
};

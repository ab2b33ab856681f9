#pragma once
// The automation collection of the quantities of a quantity manager
// (IVxlQtys). Filled once; later changes of the manager do not show.

#include "VxlUnits.h"
#include "core/ComCollection.h"
#include "core/units/automation/ComQty.h"
#include "core/units/QuantityMgr.h"
#include "platform/com/ComObject.h"

class CComQtys : public platform::ComObject<CComCollection<CComQty, IVxlQty, IVxlQtys>> {
public:
    CComQtys();
    // One quantity object per quantity, in symbol order. The manager is not
    // kept alive: once it is gone, every member fails with
    // RPC_E_DISCONNECTED.
    void Fill(IQuantityMgr* manager);
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // No reference added; null out of range.
    CComQty* GetAt(int index) const;

    // By exact symbol.
    STDMETHODIMP get_Item(BSTR symbol, IVxlQty** quantity) override;

private:
    ~CComQtys() override;
    bool IsDisconnected() const override { return m_watch.IsGone(); }

    IQuantityMgr* m_manager = nullptr;   // not owned
    CQuantityMgr::CWatch m_watch;
};

#pragma once
// The automation collection of the quantities of a quantity manager
// (IVxlQtys). Filled once; later changes of the manager do not show.

#include <vector>

#include "VxlUnits.h"
#include "core/QuantityMgr.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

class CComQty;

class CComQtys : public platform::ComObject<platform::Dual<IVxlQtys, IVxlCollection>> {
public:
    CComQtys();
    // One quantity object per quantity, in symbol order. The manager is not
    // kept alive: once it is gone, every member fails with
    // RPC_E_DISCONNECTED.
    void Fill(IQuantityMgr* manager);
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // No reference added; null out of range.
    CComQty* GetAt(int index) const;

    STDMETHODIMP get_Count(LONG* count) override;
    STDMETHODIMP _NewEnum(IUnknown** enumerator) override;
    STDMETHODIMP get_Item(BSTR symbol, IVxlQty** quantity) override;
    STDMETHODIMP get_Index(LONG index, IVxlQty** quantity) override;

private:
    ~CComQtys() override;
    bool IsGone() const { return m_watch.IsGone(); }

    IQuantityMgr* m_manager = nullptr;   // not owned
    std::vector<platform::ComPtr<CComQty>> m_items;
    CQuantityMgr::CWatch m_watch;
};

/*
 * Wraps a manager's quantities as COM objects that share one watch on that manager. The list is a
 * snapshot: quantities added to the model after Fill do not appear.
 */
#include "core/units/automation/ComQtys.h"

#include "core/units/automation/ComQty.h"
#include "core/TextConversion.h"
#include "platform/com/Automation.h"

CComQtys::CComQtys() = default;
CComQtys::~CComQtys() = default;

void CComQtys::Fill(IQuantityMgr* manager)
{
    m_manager = manager;
    // GetQuantities is called on the concrete class, so a different IQuantityMgr implementation
    // leaves the list empty.
    auto* model = dynamic_cast<CQuantityMgr*>(manager);
    if (!model) return;
    m_watch = CQuantityMgr::CWatch(*model);
    std::map<std::string, CQuantity*> quantities;
    model->GetQuantities(quantities);
    for (const auto& [symbol, quantity] : quantities) {
        platform::ComPtr<CComQty> item = platform::MakeComObject<CComQty>();
        // A wrapper that cannot be created is left out, and the rest are still listed.
        if (!item) continue;
        item->Bind(quantity, m_watch);
        m_items.push_back(item);
    }
}

CComQty* CComQtys::GetAt(int index) const
{
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_items[index].Get();
}

STDMETHODIMP CComQtys::get_Item(BSTR symbol, IVxlQty** quantity)
{
    return platform::Guarded([&] {
        // The model keeps symbols in UTF-8, so the BSTR is converted before the exact comparison.
        const std::string wanted = ToUtf8(platform::FromBstr(symbol));
        return FindItem([&](CComQty& item) { return item.GetQuantity()->GetSymbol() == wanted; }, quantity);
    });
}

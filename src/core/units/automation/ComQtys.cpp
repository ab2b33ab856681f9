#include "core/ComQtys.h"

#include "core/ComQty.h"
#include "core/TextConversion.h"
#include "platform/com/Automation.h"
#include "platform/com/EnumVariant.h"

CComQtys::CComQtys() = default;
CComQtys::~CComQtys() = default;

void CComQtys::Fill(IQuantityMgr* manager)
{
    m_manager = manager;
    auto* model = dynamic_cast<CQuantityMgr*>(manager);
    if (!model) return;
    m_watch = CQuantityMgr::CWatch(*model);
    std::map<std::string, CQuantity*> quantities;
    model->GetQuantities(quantities);
    for (const auto& [symbol, quantity] : quantities) {
        platform::ComPtr<CComQty> item = platform::MakeComObject<CComQty>();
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

STDMETHODIMP CComQtys::get_Count(LONG* count)
{
    if (!count) return E_POINTER;
    *count = 0;
    if (IsGone()) return RPC_E_DISCONNECTED;
    *count = static_cast<LONG>(m_items.size());
    return S_OK;
}

STDMETHODIMP CComQtys::_NewEnum(IUnknown** enumerator)
{
    if (!enumerator) return E_POINTER;
    *enumerator = nullptr;
    if (IsGone()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] { return platform::EnumVariant::Enumerate(m_items, enumerator); });
}

STDMETHODIMP CComQtys::get_Item(BSTR symbol, IVxlQty** quantity)
{
    if (!quantity) return E_POINTER;
    *quantity = nullptr;
    if (IsGone()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] {
        const std::string wanted = ToUtf8(platform::FromBstr(symbol));
        return platform::FirstItem(
            m_items, [&](CComQty& item) { return item.GetQuantity()->GetSymbol() == wanted; }, quantity);
    });
}

STDMETHODIMP CComQtys::get_Index(LONG index, IVxlQty** quantity)
{
    if (!quantity) return E_POINTER;
    *quantity = nullptr;
    if (IsGone()) return RPC_E_DISCONNECTED;
    return platform::ItemAt(m_items, index, quantity);
}

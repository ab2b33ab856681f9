#include "core/ComUnits.h"

#include "core/ComQty.h"
#include "core/ComQtys.h"
#include "core/ComUnit.h"
#include "core/TextConversion.h"
#include "platform/com/Automation.h"
#include "platform/com/EnumVariant.h"

CComUnits::CComUnits() = default;

CComUnits::~CComUnits()
{
    if (m_owner) m_owner->ForgetUnits(this);
}

void CComUnits::AddUnitsOf(CComQty* quantity)
{
    if (!quantity) return;
    auto* model = dynamic_cast<CQuantity*>(quantity->GetQuantity());
    if (!model) return;
    m_watch = quantity->GetWatch();
    std::map<std::string, CUnit*> units;
    model->GetUnits(units);
    for (const auto& [symbol, unit] : units) {
        platform::ComPtr<CComUnit> item = platform::MakeComObject<CComUnit>();
        if (!item) continue;
        item->Bind(unit, quantity);
        m_items.push_back(item);
    }
}

void CComUnits::AddUnitsOfAll(CComQtys* quantities)
{
    if (!quantities) return;
    for (int i = 0; i < quantities->GetCount(); ++i) AddUnitsOf(quantities->GetAt(i));
}

void CComUnits::SetOwner(CComQty* owner)
{
    m_owner = owner;
}

STDMETHODIMP CComUnits::get_Count(LONG* count)
{
    if (!count) return E_POINTER;
    *count = 0;
    if (IsGone()) return RPC_E_DISCONNECTED;
    *count = static_cast<LONG>(m_items.size());
    return S_OK;
}

STDMETHODIMP CComUnits::_NewEnum(IUnknown** enumerator)
{
    if (!enumerator) return E_POINTER;
    *enumerator = nullptr;
    if (IsGone()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] { return platform::EnumVariant::Enumerate(m_items, enumerator); });
}

STDMETHODIMP CComUnits::get_Item(BSTR symbol, IVxlUnit** unit)
{
    if (!unit) return E_POINTER;
    *unit = nullptr;
    if (IsGone()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] {
        const std::string wanted = ToUtf8(platform::FromBstr(symbol));
        return platform::FirstItem(
            m_items, [&](CComUnit& item) { return item.GetUnit()->GetSymbol() == wanted; }, unit);
    });
}

STDMETHODIMP CComUnits::get_Index(LONG index, IVxlUnit** unit)
{
    if (!unit) return E_POINTER;
    *unit = nullptr;
    if (IsGone()) return RPC_E_DISCONNECTED;
    return platform::ItemAt(m_items, index, unit);
}

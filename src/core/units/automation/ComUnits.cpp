/*
 * Lists COM wrappers for the units of one quantity or of a whole quantity list. AddUnitsOf
 * appends, so AddUnitsOfAll can gather several quantities by repeated calls.
 */
#include "core/units/automation/ComUnits.h"

#include "core/units/automation/ComQty.h"
#include "core/units/automation/ComQtys.h"
#include "core/units/automation/ComUnit.h"
#include "core/TextConversion.h"
#include "platform/com/Automation.h"

CComUnits::CComUnits() = default;

CComUnits::~CComUnits()
{
    // Without this call the owner would hand out a destroyed list on the next get_Units. Lists
    // given no owner skip it.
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
        // The wrapper takes the quantity as its parent, from which it later gets its watch.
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

STDMETHODIMP CComUnits::get_Item(BSTR symbol, IVxlUnit** unit)
{
    return platform::Guarded([&] {
        const std::string wanted = ToUtf8(platform::FromBstr(symbol));
        // Compares symbols alone; aliases, which FindOwnUnit would accept, do not match here.
        return FindItem([&](CComUnit& item) { return item.GetUnit()->GetSymbol() == wanted; }, unit);
    });
}

/*
 * Lets the user choose a quantity from those a manager lists.
 */
#include "ui/units/QtyCombo.h"

#include "ui/units/ComboQtyBuilder.h"

CQtyCombo::CQtyCombo()
{
    SetSorted(true);
}

void CQtyCombo::SetQuantity(IQuantity* quantity)
{
    if (quantity == m_quantity) return;
    m_quantity = quantity;
    SelectItemData(quantity);
}

void CQtyCombo::SetQuantityMgr(IQuantityMgr* manager)
{
    m_manager = manager;
    if (!m_hWnd || !manager) return;
    CComboQtyBuilder builder(this);
    manager->EnumQuantities(&builder);
    // Selects a quantity that was set before the list was filled.
    SelectItemData(m_quantity);
}

void CQtyCombo::OnSelChange()
{
    // Stored before the base handler runs, so code called from there sees the new quantity.
    m_quantity = static_cast<IQuantity*>(GetSelectedData());
    CVxlComboBox::OnSelChange();
}

/*
 * Fills a combo box from a quantity manager and keeps the chosen unit in step with the selection.
 */
#include "ui/units/UnitsCombo.h"

#include "ui/units/ComboUnitBuilder.h"

CUnitsCombo::CUnitsCombo()
{
    SetSorted(true);
}

void CUnitsCombo::SetUnit(IUnit* unit)
{
    if (unit == m_unit) return;
    m_unit = unit;
    RefreshEnabled();
    SelectItemData(unit);
}

void CUnitsCombo::SetQuantityMgr(IQuantityMgr* manager)
{
    m_manager = manager;
    RefreshEnabled();
    ResetContent();
    if (!manager) return;
    CComboUnitBuilder builder(this);
    manager->EnumQuantities(&builder);
}

void CUnitsCombo::OnSelChange()
{
    // Stored before the base call, so code it runs finds the new unit.
    m_unit = static_cast<IUnit*>(GetSelectedData());
    CVxlComboBox::OnSelChange();
}

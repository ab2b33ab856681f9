/*
 * Lets the user choose among the units of one quantity. SetQuantity refills the list without
 * selecting, so SetUnit belongs after it.
 */
#include "ui/units/UnitCombo.h"

#include "ui/units/ComboUnitBuilder.h"

CUnitCombo::CUnitCombo()
{
    SetSorted(true);
    m_defaultCX.Assign(130);
}

void CUnitCombo::SetUnit(IUnit* unit)
{
    m_unit = unit;
    RefreshEnabled();
    SelectItemData(unit);
}

void CUnitCombo::SetQuantity(IQuantity* quantity)
{
    m_quantity = quantity;
    RefreshEnabled();
    ResetContent();
    // A null quantity leaves the list empty.
    if (!quantity) return;
    CComboUnitBuilder builder(this);
    quantity->EnumUnits(&builder);
}

void CUnitCombo::OnSelChange()
{
    m_unit = static_cast<IUnit*>(GetSelectedData());
    CVxlComboBox::OnSelChange();
}

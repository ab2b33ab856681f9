/*
 * Adds each visited unit to a combo as "name (display)", with its pointer as item data.
 */
#include "ui/units/ComboUnitBuilder.h"

bool CComboUnitBuilder::VisitUnit(IUnit* unit)
{
    m_combo->AddItem(FormatString(L"%s (%s)", unit->GetName().c_str(), unit->GetDisplay().c_str()), unit);
    return true;
}

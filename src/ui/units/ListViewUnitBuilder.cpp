#include "ui/units/ListViewUnitBuilder.h"

bool CListViewUnitBuilder::VisitUnit(IUnit* unit)
{
    auto* item = new CVxlListViewItem(unit->GetName(), -1, unit, false);
    item->SetText(unit->GetDisplay(), 1);
    m_items->push_back(item);
    return true;
}

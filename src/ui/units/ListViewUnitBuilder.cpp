/*
 * Turns each visited unit into a list item, with its display text in column 1 and its pointer as
 * data.
 */
#include "ui/units/ListViewUnitBuilder.h"

bool CListViewUnitBuilder::VisitUnit(IUnit* unit)
{
    auto item = std::make_unique<CVxlListViewItem>(unit->GetName(), -1, unit, false);
    item->SetText(unit->GetDisplay(), 1);
    m_items->push_back(std::move(item));
    return true;
}

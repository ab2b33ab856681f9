/*
 * Appends a row for each visited unit to a list view: symbol, display text, name, then the scale
 * and offset of its conversion.
 */
#include "ui/units/ListViewUnitSummaryBuilder.h"

#include "core/TextConversion.h"
#include "core/ValueText.h"

bool CListViewUnitSummaryBuilder::VisitUnit(IUnit* unit)
{
    float scale = 1.0f;
    float offset = 0.0f;
    unit->GetConversion(&scale, &offset);
    const int row = m_list->InsertItem(m_list->GetItemCount(), FromUtf8(unit->GetSymbol()).c_str(),
                                       reinterpret_cast<LPARAM>(unit));
    // A row that was not inserted has no cells to fill; the result is the same as for a filled
    // one.
    if (row < 0) return true;
    m_list->SetItemText(row, 1, unit->GetDisplay().c_str());
    m_list->SetItemText(row, 2, unit->GetName().c_str());
    // As few digits as give the stored value back: 0.001 and -273.15, not
    // 1.000000e-003 and -273.149994.
    m_list->SetItemText(row, 3, FormatFloatText(scale).c_str());
    m_list->SetItemText(row, 4, FormatFloatText(offset).c_str());
    return true;
}

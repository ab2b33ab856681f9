#include "ui/units/ListViewUnitSummaryBuilder.h"

#include "core/TextConversion.h"

bool CListViewUnitSummaryBuilder::VisitUnit(IUnit* unit)
{
    float scale = 1.0f;
    float offset = 0.0f;
    unit->GetConversion(&scale, &offset);
    const int row = m_list->InsertItem(m_list->GetItemCount(), FromUtf8(unit->GetSymbol()).c_str(),
                                       reinterpret_cast<LPARAM>(unit));
    if (row < 0) return true;
    m_list->SetItemText(row, 1, unit->GetDisplay().c_str());
    m_list->SetItemText(row, 2, unit->GetName().c_str());
    m_list->SetItemText(row, 3, FormatString(L"%.6e", static_cast<double>(scale)).c_str());
    m_list->SetItemText(row, 4, FormatString(L"%f", static_cast<double>(offset)).c_str());
    return true;
}

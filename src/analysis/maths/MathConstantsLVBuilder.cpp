/*
 * Fills a list view with constants, one row per visit, during the lifetime of the builder. The
 * constructor stops redrawing and clears the rows, and the destructor fits the columns and
 * redraws, so the builder has to be destroyed before the list shows its new content.
 */
#include "analysis/maths/MathConstantsLVBuilder.h"

#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "mathlang/constants/MathConstant.h"
#include "ui/controls/VxlCustomListView.h"
#include "ui/controls/VxlListViewColumns.h"

CMathConstantsLVBuilder::CMathConstantsLVBuilder(CVxlCustomListView* list) : m_list(list)
{
    if (!m_list || !m_list->GetHwnd()) return;
    m_list->SetRedraw(false);
    m_list->DeleteAllItems();
}

CMathConstantsLVBuilder::~CMathConstantsLVBuilder()
{
    if (!m_list || !m_list->GetHwnd()) return;
    m_list->GetColumns()->FitColumns();
    m_list->SetRedraw(true);
    m_list->Invalidate();
}

void CMathConstantsLVBuilder::VisitMathConstant(CMathConstant* constant)
{
    if (!m_list || !m_list->GetHwnd() || !constant) return;
    const int row = m_list->InsertItem(m_list->GetItemCount(), FromUtf8(constant->GetName()).c_str(),
                                       reinterpret_cast<LPARAM>(constant));
    if (row < 0) return;
    tstring value = FromUtf8(constant->GetValue());
    IUnit* unit = constant->GetUnitObject();
    // A value "9.81" with the display unit "m" becomes "9.81 [m]".
    if (unit && !unit->GetDisplay().empty()) value += L" [" + unit->GetDisplay() + L"]";
    m_list->SetItemText(row, 1, value.c_str());
}

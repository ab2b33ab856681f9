/*
 * Modal dialog that lists a quantity's units and keeps the chosen one. OnInitDialog builds
 * m_items, hands the list a pointer to them and selects the row of m_chosen; ApplyChanges reads
 * the selected row back into m_chosen. The dialog owns the items, so the list has to let go of
 * them before they are changed or destroyed.
 */
#include "ui/units/UnitSelectDialog.h"

#include "../res/DialogStrings.h"
#include "ui/units/ListViewUnitBuilder.h"
#include "ui/controls/VxlStatic.h"

CUnitSelectDialog::CUnitSelectDialog(IQuantity* quantity) : m_quantity(quantity), m_list(new CVxlListView)
{
    m_allowResize.Assign(true);
    m_componentName.SetFromString("UnitsSelectDialog");
    m_defaultCX.Assign(300);
    m_defaultCY.Assign(200);
    m_label.Assign(IDS_UNITS_SELECT_CAPTION);

    auto* content = new CVxlPanel;
    content->m_alignX.Assign(3);
    content->m_alignY.Assign(3);
    content->m_stretchX.Assign(1);
    content->m_stretchY.Assign(1);
    auto* name = new CVxlStatic;
    // A null quantity is allowed: the dialog then shows no name and an empty list.
    if (quantity) name->SetLabel(quantity->GetName().c_str());
    name->m_alignX.Assign(3);
    name->m_stretchX.Assign(1);
    m_list->m_alignX.Assign(3);
    m_list->m_alignY.Assign(3);
    m_list->m_showColumns.Assign(true);
    m_list->m_gridLines.Assign(true);
    m_list->m_stretchX.Assign(1);
    m_list->m_stretchY.Assign(1);
    m_list->m_y.Assign(1);
    m_list->DoubleClickEvent.AppendHandler(MakeEventHandler(this, &CUnitSelectDialog::OnDoubleClick));
    content->AddChild(name);
    content->AddChild(m_list);
    GetRootPanel()->AddChild(content);
}

CUnitSelectDialog::~CUnitSelectDialog()
{
    // m_items is destroyed after this body, so the list must drop its pointer to it first.
    m_list->SetItems(nullptr);
}

bool CUnitSelectDialog::OnInitDialog()
{
    CVxlOkCancelDialog::OnInitDialog();
    CVxlListViewColumns* columns = m_list->GetColumns();
    // Columns are added only once, also if the dialog is initialised again, while the rows below
    // are rebuilt each time.
    if (columns->GetCount() == 0) {
        columns->AddColumn(std::make_unique<CVxlListViewColumn>(LoadResourceString(IDS_UNITS_COLUMN_NAME), CVxlListViewColumn::kFitHeader, 0));
        columns->AddColumn(std::make_unique<CVxlListViewColumn>(LoadResourceString(IDS_UNITS_COLUMN_SYMBOL), CVxlListViewColumn::kFitHeader, 0));
    }
    // Detached before the clear, or the list would still refer to items that are gone.
    m_list->SetItems(nullptr);
    m_items.clear();
    if (m_quantity) {
        CListViewUnitBuilder builder(&m_items);
        m_quantity->EnumUnits(&builder);
    }
    m_list->SetItems(&m_items);
    columns->FitColumns();
    for (size_t i = 0; i < m_items.size(); ++i) {
        // Units are matched by pointer, not by name. If the chosen unit is null or not among the
        // rows, no row is selected here.
        if (m_items[i]->GetData() != m_chosen) continue;
        m_list->SelectItem(static_cast<int>(i));
        m_list->EnsureVisible(static_cast<int>(i), false);
        break;
    }
    return false;
}

void CUnitSelectDialog::ApplyChanges()
{
    CVxlOkCancelDialog::ApplyChanges();
    // The list is virtual: the row's unit is read from its own item, not
    // from the control.
    const int row = m_list->GetNextItem(-1, LVNI_SELECTED);
    // GetNextItem gives -1 when no row is selected, and the choice then becomes null, replacing
    // the unit set before.
    m_chosen = row >= 0 && row < static_cast<int>(m_items.size()) ? static_cast<IUnit*>(m_items[row]->GetData()) : nullptr;
}

// A double click on the list takes the same route as OK.
int CUnitSelectDialog::OnDoubleClick(INT_PTR, INT_PTR, INT_PTR)
{
    OnOK();
    return 0;
}

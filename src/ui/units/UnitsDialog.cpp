/*
 * Shows two lists in a splitter: the manager's quantities, and the units of the quantity selected
 * in the first. Both are filled through Refill, where a builder acts as the visitor that adds the
 * rows. A selection change in the quantities list runs ShowUnitsOfSelectedQuantity, which reads
 * the selection back from the list instead of keeping a copy of it.
 */
#include "ui/units/UnitsDialog.h"

#include "../res/DialogStrings.h"
#include "ui/units/ListViewQtyBuilder.h"
#include "ui/units/ListViewUnitSummaryBuilder.h"
#include "ui/splitter/VxlVSplitterPanel.h"

namespace {

// Builds a three-way result from operator< alone: "m" against "kg" gives 1, the reverse gives -1,
// equal values give 0.
template <class T>
int Ordered(const T& first, const T& second)
{
    if (second < first) return 1;
    return first < second ? -1 : 0;
}

// Wide names compared by code unit, case-sensitive.
int CALLBACK CompareQuantities(LPARAM first, LPARAM second, LPARAM)
{
    return Ordered(reinterpret_cast<IQuantity*>(first)->GetName(), reinterpret_cast<IQuantity*>(second)->GetName());
}

// Narrow symbols compared by byte.
int CALLBACK CompareUnits(LPARAM first, LPARAM second, LPARAM)
{
    return Ordered(reinterpret_cast<IUnit*>(first)->GetSymbol(), reinterpret_cast<IUnit*>(second)->GetSymbol());
}

CVxlListView* NewList(int column, bool gridLines)
{
    auto* list = new CVxlListView;
    list->m_x.Assign(column);
    list->m_alignX.Assign(3);
    list->m_alignY.Assign(3);
    list->m_ownerData.Assign(false);
    list->m_showColumns.Assign(true);
    list->m_stretchX.Assign(1);
    list->m_stretchY.Assign(1);
    list->m_gridLines.Assign(gridLines);
    return list;
}

void AddHeaderColumns(CVxlListView* list, std::initializer_list<int> titles)
{
    CVxlListViewColumns* columns = list->GetColumns();
    // Refills come through here again on each selection change; existing columns are kept, so
    // headers are not added twice.
    if (columns->GetCount() > 0) return;
    for (int title : titles)
        columns->AddColumn(std::make_unique<CVxlListViewColumn>(LoadResourceString(static_cast<unsigned>(title)), CVxlListViewColumn::kFitHeader, 0));
}

// Refills a list: redrawing off, rows replaced by the visitor's, columns
// fitted, sorted and the first row selected.
template <class Fill>
void Refill(CVxlListView* list, Fill fill, PFNLVCOMPARE compare)
{
    list->SetRedraw(false);
    list->DeleteAllItems();
    fill();
    list->GetColumns()->FitColumns();
    list->SetRedraw(true);
    // Turning drawing back on repaints nothing by itself.
    ::RedrawWindow(list->GetHwnd(), nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    // An empty list has nothing to sort or select.
    if (list->GetItemCount() == 0) return;
    // The comparison receives the rows' lParam values, so the fill must store the object pointer
    // there. Sorting precedes selecting, so row 0 is the first in sorted order, not the first
    // enumerated.
    list->SortItems(compare, 0);
    list->SelectItem(0);
}

} // namespace

CUnitsDialog::CUnitsDialog(IQuantityMgr* manager)
    : m_manager(manager), m_quantities(NewList(0, false)), m_units(NewList(1, true))
{
    m_allowResize.Assign(true);
    m_componentName.SetFromString("UnitsDialog");
    m_defaultCX.Assign(640);
    m_defaultCY.Assign(480);
    SetHelpId(kHelpId);
    m_label.Assign(IDS_UNITS_CAPTION);
    auto* splitter = new CVxlVSplitterPanel;
    // Only the quantities list gets a handler; selecting a unit refills nothing.
    m_quantities->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CUnitsDialog::OnQuantityChanged));
    splitter->AddChild(m_quantities);
    splitter->AddChild(m_units);
    GetRootPanel()->AddChild(splitter);
}

bool CUnitsDialog::OnInitDialog()
{
    CVxlCloseDialog::OnInitDialog();
    FillQuantities();
    // Called directly as well as through the event, so the units list gets its headers even when
    // there is no quantity to select.
    ShowUnitsOfSelectedQuantity();
    m_quantities->SetFocus();
    return true;
}

void CUnitsDialog::FillQuantities()
{
    AddHeaderColumns(m_quantities, {IDS_UNITS_COLUMN_QUANTITY});
    Refill(
        m_quantities,
        [this] {
            if (!m_manager) return;
            CListViewQtyBuilder builder(m_quantities);
            m_manager->EnumQuantities(&builder);
        },
        &CompareQuantities);
}

void CUnitsDialog::ShowUnitsOfSelectedQuantity()
{
    IQuantity* quantity = nullptr;
    // Searching from -1 starts at the top. With no selected row the result is -1, quantity stays
    // null and the units list is merely emptied.
    const int row = m_quantities->GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0) {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        if (m_quantities->GetItem(&item)) quantity = reinterpret_cast<IQuantity*>(item.lParam);
    }
    AddHeaderColumns(m_units, {IDS_UNITS_COLUMN_TEXT, IDS_UNITS_COLUMN_DISPLAY, IDS_UNITS_COLUMN_NAME,
                               IDS_UNITS_COLUMN_SCALE, IDS_UNITS_COLUMN_OFFSET});
    Refill(
        m_units,
        [this, quantity] {
            if (!quantity) return;
            CListViewUnitSummaryBuilder builder(m_units);
            quantity->EnumUnits(&builder);
        },
        &CompareUnits);
}

int CUnitsDialog::OnQuantityChanged(INT_PTR, INT_PTR, INT_PTR)
{
    ShowUnitsOfSelectedQuantity();
    return 0;
}

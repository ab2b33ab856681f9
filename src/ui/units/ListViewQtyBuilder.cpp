/*
 * Appends each visited quantity to a list view, with its pointer as row data.
 */
#include "ui/units/ListViewQtyBuilder.h"

bool CListViewQtyBuilder::EnterQuantity(IQuantity* quantity)
{
    m_list->InsertItem(m_list->GetItemCount(), quantity->GetName().c_str(), reinterpret_cast<LPARAM>(quantity));
    return true;
}

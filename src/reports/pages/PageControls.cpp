/*
 * Keeps the rows shown by a page's list view and handles its selection, also when the page has no
 * list.
 */
#include "reports/pages/PageControls.h"

#include "ui/controls/VxlListViewItem.h"

void CPageListRows::Show()
{
    if (m_list) m_list->SetItems(&m_rows);
}

void CPageListRows::Clear()
{
    // The list was given the address of m_rows, so it is detached before the rows are destroyed.
    if (m_list) m_list->SetItems(nullptr);
    m_rows.clear();
}

int CPageListRows::GetSelectedIndex() const
{
    return m_list && m_list->GetHwnd() ? m_list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CPageListRows::Select(int row)
{
    if (!m_list || row < 0 || row >= GetCount()) return;
    m_list->SelectItem(row);
    m_list->EnsureVisible(row, false);
}

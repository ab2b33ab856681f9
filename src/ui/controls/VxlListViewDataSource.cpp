/*
 * Serves list rows by index from an item collection, or null outside it.
 */
#include "ui/controls/VxlListViewDataSource.h"

IListViewItem* CVxlListViewDataSource::GetItem(int index)
{
    if (!m_items || index < 0 || index >= static_cast<int>(m_items->size())) return nullptr;
    return (*m_items)[static_cast<size_t>(index)].get();
}

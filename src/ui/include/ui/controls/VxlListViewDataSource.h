#pragma once
// Rows for a list view from a vector of rows that the caller owns.

#include <vector>

#include "ui/controls/IListViewDataSource.h"
#include "ui/controls/VxlListViewItem.h"

using CVxlListViewItems = std::vector<CVxlListViewItem*>;

class CVxlListViewDataSource : public IListViewDataSource {
public:
    IListViewItem* GetItem(int index) override;
    int GetCount() override { return m_items ? static_cast<int>(m_items->size()) : 0; }

    // Nothing is copied: the vector stays the caller's.
    void SetItems(CVxlListViewItems* items) { m_items = items; }
    CVxlListViewItems* GetItems() const { return m_items; }

private:
    CVxlListViewItems* m_items = nullptr;   // not owned
};

// Deletes every row held in the vector and empties it.
void DeleteVectorItems(CVxlListViewItems& items);

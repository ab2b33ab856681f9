#pragma once
// Rows for a list view from a vector of rows that the caller owns.

#include <memory>
#include <vector>

#include "ui/controls/IListViewDataSource.h"
#include "ui/controls/VxlListViewItem.h"

// A list's rows, owned by whoever keeps the vector.
using CVxlListViewItems = std::vector<std::unique_ptr<CVxlListViewItem>>;

class CVxlListViewDataSource : public IListViewDataSource {
public:
    IListViewItem* GetItem(int index) override;
    int GetCount() override { return m_items ? static_cast<int>(m_items->size()) : 0; }

    // Nothing is copied: the vector and its rows stay the caller's, who
    // detaches them (SetItems(nullptr)) before they go.
    void SetItems(CVxlListViewItems* items) { m_items = items; }
    CVxlListViewItems* GetItems() const { return m_items; }

private:
    CVxlListViewItems* m_items = nullptr;   // not owned
};

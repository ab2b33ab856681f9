#pragma once
// The list view that layouts create: a custom list view that starts with a
// data source of its own over a vector of rows.

#include "ui/controls/VxlCustomListView.h"
#include "ui/controls/VxlListViewDataSource.h"

class CVxlListView : public CVxlCustomListView {
public:
    CVxlListView();
    // Deletes the data source it then holds: a source attached to it is
    // handed over.
    ~CVxlListView() override;

    // Shows the rows (which stay the caller's) through the list's own data
    // source; nothing when another kind of source is attached.
    void SetItems(CVxlListViewItems* items);
    CVxlListViewItems* GetItems() const;

private:
    CVxlListViewDataSource* OwnSource() const { return dynamic_cast<CVxlListViewDataSource*>(m_dataSource); }
};

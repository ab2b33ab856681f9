/*
 * Backs a list view with a data source it creates itself, and routes the item collection through
 * that source.
 */
#include "ui/controls/VxlListView.h"

CVxlListView::CVxlListView()
{
    m_dataSource = new CVxlListViewDataSource;
}

CVxlListView::~CVxlListView()
{
    // The control may ask for rows until its window is gone.
    DestroyWindow();
    delete m_dataSource;
    m_dataSource = nullptr;
}

void CVxlListView::SetItems(CVxlListViewItems* items)
{
    CVxlListViewDataSource* source = OwnSource();
    // Without an own source SetItems changes nothing, just as GetItems then returns null.
    if (!source) return;
    source->SetItems(items);
    SetDataSource(source);
}

CVxlListViewItems* CVxlListView::GetItems() const
{
    CVxlListViewDataSource* source = OwnSource();
    return source ? source->GetItems() : nullptr;
}

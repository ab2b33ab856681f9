#pragma once
// What the report pages share: finding their layout's controls, and the
// rows of a list view rebuilt from a page's working copy.
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlListViewDataSource.h"
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

// The layout's control of that name and class; null when it lacks one.
template <class T>
T* FindPageControl(CVxlPagedDialogLayoutPage* page, const char* name)
{
    return dynamic_cast<T*>(page->FindControl(name));
}

class CPageListRows {
public:
    explicit CPageListRows(CVxlListView* list) : m_list(list) {}
    ~CPageListRows() { Clear(); }
    CPageListRows(const CPageListRows&) = delete;
    CPageListRows& operator=(const CPageListRows&) = delete;

    // Takes the row over; the list shows it after Show.
    void Add(std::unique_ptr<CVxlListViewItem> row) { m_rows.push_back(std::move(row)); }
    void Show();
    void Clear();
    int GetCount() const { return static_cast<int>(m_rows.size()); }
    // -1 for none.
    int GetSelectedIndex() const;
    // Selects the row and scrolls it into view; nothing outside the rows.
    void Select(int row);

private:
    CVxlListView* m_list;     // owned by the page; may be null
    CVxlListViewItems m_rows; // shown by the list after Show
};

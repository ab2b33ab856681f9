#pragma once
// The ordered columns of one list view. While the list's window exists,
// every change brings its header up to date and, with auto-fit on, fits the
// columns to the list's width again.

#include <memory>
#include <vector>

#include "ui/controls/VxlListViewColumn.h"

class CVxlCustomListView;

class CVxlListViewColumns {
public:
    explicit CVxlListViewColumns(CVxlCustomListView* list);
    CVxlListViewColumns(const CVxlListViewColumns&) = delete;
    CVxlListViewColumns& operator=(const CVxlListViewColumns&) = delete;
    ~CVxlListViewColumns() = default;

    // The set owns the columns it holds; both give the column added (none
    // for none).
    CVxlListViewColumn* AddColumn(std::unique_ptr<CVxlListViewColumn> column);
    // Before the column at the position; appends past the end.
    CVxlListViewColumn* InsertColumn(std::unique_ptr<CVxlListViewColumn> column, int position);
    // Hands the column back; none when the set does not hold it.
    std::unique_ptr<CVxlListViewColumn> RemoveColumn(CVxlListViewColumn* column);
    // Deletes every column.
    void RemoveAllColumns();
    CVxlListViewColumn* GetColumn(unsigned index) const;
    int GetCount() const { return static_cast<int>(m_columns.size()); }
    CVxlListViewColumn* FindColumn(const tstring& title) const;
    CVxlListViewColumn* FindColumnByUserData(void* data) const;
    // The first column with a sort arrow.
    CVxlListViewColumn* GetSortColumn() const;
    void ClearFormatBits(int mask);

    // Changes between the two are only recorded; EndUpdate orders the
    // columns by their order keys and updates once.
    void BeginUpdate() { m_locked = true; }
    void EndUpdate();
    void Update();
    // Fits the columns to the list's width when auto-fit is on.
    void FitColumns();
    bool GetAutoFit() const { return m_autoFit; }
    void SetAutoFit(bool autoFit) { m_autoFit = autoFit; }

private:
    CVxlCustomListView* m_list;   // not owned
    std::vector<std::unique_ptr<CVxlListViewColumn>> m_columns;
    bool m_autoFit = true;
    bool m_locked = false;
};

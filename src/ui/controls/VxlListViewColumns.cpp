/*
 * Owns the columns of a list view and brings them into the control. Insertions, removals and the
 * setters of an owned column end in Update, which does nothing while the collection is locked or
 * the list has no window. The auto-fit flag also serves as a guard: it is off while columns are
 * being sized.
 */
#include "ui/controls/VxlListViewColumns.h"

#include <algorithm>

#include "core/OwnedList.h"
#include "ui/controls/VxlCustomListView.h"

CVxlListViewColumns::CVxlListViewColumns(CVxlCustomListView* list) : m_list(list) {}

CVxlListViewColumn* CVxlListViewColumns::AddColumn(std::unique_ptr<CVxlListViewColumn> column)
{
    return InsertColumn(std::move(column), GetCount());
}

CVxlListViewColumn* CVxlListViewColumns::InsertColumn(std::unique_ptr<CVxlListViewColumn> column, int position)
{
    if (!column) return nullptr;
    CVxlListViewColumn* inserted = column.get();
    // Positions outside the list are pulled to its ends: with 3 columns, 9 becomes 3 and -1
    // becomes 0.
    const int index = std::clamp(position, 0, GetCount());
    m_columns.insert(m_columns.begin() + index, std::move(column));
    inserted->SetOwner(this);
    Update();
    return inserted;
}

std::unique_ptr<CVxlListViewColumn> CVxlListViewColumns::RemoveColumn(CVxlListViewColumn* column)
{
    std::unique_ptr<CVxlListViewColumn> taken = TakeOwned(m_columns, column);
    if (!taken) return nullptr;
    // The caller owns the column from here on; with the owner cleared, its setters no longer call
    // into this collection.
    taken->SetOwner(nullptr);
    Update();
    return taken;
}

void CVxlListViewColumns::RemoveAllColumns()
{
    m_columns.clear();
    Update();
}

CVxlListViewColumn* CVxlListViewColumns::GetColumn(unsigned index) const
{
    return index < m_columns.size() ? m_columns[index].get() : nullptr;
}

CVxlListViewColumn* CVxlListViewColumns::FindColumn(const tstring& title) const
{
    auto it = std::find_if(m_columns.begin(), m_columns.end(),
                           [&title](const auto& column) { return column->GetTitle() == title; });
    return it == m_columns.end() ? nullptr : it->get();
}

CVxlListViewColumn* CVxlListViewColumns::FindColumnByUserData(void* data) const
{
    auto it = std::find_if(m_columns.begin(), m_columns.end(),
                           [data](const auto& column) { return column->GetUserData() == data; });
    return it == m_columns.end() ? nullptr : it->get();
}

CVxlListViewColumn* CVxlListViewColumns::GetSortColumn() const
{
    auto it = std::find_if(m_columns.begin(), m_columns.end(), [](const std::unique_ptr<CVxlListViewColumn>& column) {
        constexpr int kSortBits = CVxlListViewColumn::kSortDown | CVxlListViewColumn::kSortUp;
        // Either sort flag is enough, and the first column carrying one is the answer.
        return (column->GetFormat() & kSortBits) != 0;
    });
    return it == m_columns.end() ? nullptr : it->get();
}

void CVxlListViewColumns::ClearFormatBits(int mask)
{
    // Each SetFormat runs Update through Changed, even where no bit changes: 5 columns mean 5
    // updates unless the collection is locked.
    for (const auto& column : m_columns) column->SetFormat(column->GetFormat() & ~mask);
}

void CVxlListViewColumns::EndUpdate()
{
    // The lock has to be lifted first, or the Update below would return at once.
    m_locked = false;
    // SetOrder itself does not move a column; this sort does. Columns with equal order values may
    // come out in either sequence.
    std::sort(m_columns.begin(), m_columns.end(),
              [](const auto& a, const auto& b) { return a->GetOrder() < b->GetOrder(); });
    Update();
}

void CVxlListViewColumns::Update()
{
    if (m_locked || !m_list || !m_list->m_hWnd) return;
    // Drawing is held back so that the rebuilt and resized columns appear in one step.
    m_list->SetRedraw(false);
    m_list->UpdateColumns();
    if (m_autoFit) {
        // Off during the sizing, so a FitColumns call arriving from inside it returns at once.
        m_autoFit = false;
        m_list->SizeColumns(true);
        m_autoFit = true;
    }
    m_list->SetRedraw(true);
}

void CVxlListViewColumns::FitColumns()
{
    if (!m_autoFit) return;
    // Off meanwhile, which also keeps re-entrant calls out.
    m_autoFit = false;
    if (m_list && m_list->m_hWnd) {
        m_list->SetRedraw(false);
        m_list->SizeColumns(true);
        m_list->SetRedraw(true);
    }
    m_autoFit = true;
}

#include "ui/controls/VxlListViewColumns.h"

#include <algorithm>

#include "ui/controls/VxlCustomListView.h"

CVxlListViewColumns::CVxlListViewColumns(CVxlCustomListView* list) : m_list(list) {}

CVxlListViewColumns::CVxlListViewColumns(const CVxlListViewColumns& other)
    : m_list(nullptr), m_columns(other.m_columns), m_autoFit(false), m_locked(false)
{
}

CVxlListViewColumns::~CVxlListViewColumns()
{
    if (!m_list) return;
    for (CVxlListViewColumn* column : m_columns) delete column;
}

void CVxlListViewColumns::AddColumn(CVxlListViewColumn* column)
{
    InsertColumn(column, GetCount());
}

void CVxlListViewColumns::InsertColumn(CVxlListViewColumn* column, int position)
{
    if (!column) return;
    const int index = std::clamp(position, 0, GetCount());
    m_columns.insert(m_columns.begin() + index, column);
    column->SetOwner(this);
    Update();
}

void CVxlListViewColumns::RemoveColumn(CVxlListViewColumn* column)
{
    auto it = std::find(m_columns.begin(), m_columns.end(), column);
    if (it == m_columns.end()) return;
    column->SetOwner(nullptr);
    m_columns.erase(it);
    Update();
}

void CVxlListViewColumns::RemoveAllColumns()
{
    std::vector<CVxlListViewColumn*> columns;
    columns.swap(m_columns);
    if (m_list) {
        for (CVxlListViewColumn* column : columns) delete column;
    }
    Update();
}

CVxlListViewColumn* CVxlListViewColumns::GetColumn(unsigned index) const
{
    return index < m_columns.size() ? m_columns[index] : nullptr;
}

CVxlListViewColumn* CVxlListViewColumns::FindColumn(const tstring& title) const
{
    auto it = std::find_if(m_columns.begin(), m_columns.end(),
                           [&title](CVxlListViewColumn* column) { return column->GetTitle() == title; });
    return it == m_columns.end() ? nullptr : *it;
}

CVxlListViewColumn* CVxlListViewColumns::FindColumnByUserData(void* data) const
{
    auto it = std::find_if(m_columns.begin(), m_columns.end(),
                           [data](CVxlListViewColumn* column) { return column->GetUserData() == data; });
    return it == m_columns.end() ? nullptr : *it;
}

CVxlListViewColumn* CVxlListViewColumns::GetSortColumn() const
{
    constexpr int kSortBits = CVxlListViewColumn::kSortDown | CVxlListViewColumn::kSortUp;
    auto it = std::find_if(m_columns.begin(), m_columns.end(),
                           [](CVxlListViewColumn* column) { return (column->GetFormat() & kSortBits) != 0; });
    return it == m_columns.end() ? nullptr : *it;
}

void CVxlListViewColumns::ClearFormatBits(int mask)
{
    for (CVxlListViewColumn* column : m_columns) column->SetFormat(column->GetFormat() & ~mask);
}

void CVxlListViewColumns::EndUpdate()
{
    m_locked = false;
    std::sort(m_columns.begin(), m_columns.end(),
              [](CVxlListViewColumn* a, CVxlListViewColumn* b) { return a->GetOrder() < b->GetOrder(); });
    Update();
}

void CVxlListViewColumns::Update()
{
    if (m_locked || !m_list || !m_list->m_hWnd) return;
    m_list->SetRedraw(false);
    m_list->UpdateColumns();
    if (m_autoFit) {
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

/*
 * Works out column widths and row heights from the cells in them and turns these into pixel
 * positions. Cells that cover one column or row are fitted first, and spanning cells then add only
 * what is still lacking. The starts are running sums of the extents, so UpdateStarts has to follow
 * a change to the extents before frames or the natural size are read.
 */
#include "reports/table/ReportTableGrid.h"

#include <algorithm>

void CReportTableGrid::Clear()
{
    m_columns.clear();
    m_rows.clear();
    UpdateStarts();
}

void CReportTableGrid::UpdateStarts()
{
    for (auto [extents, starts] : {std::pair{&m_columns, &m_columnStarts}, std::pair{&m_rows, &m_rowStarts}}) {
        // There is one start more than there are extents. Extents of 30 and 50 give 0, 30 and 80
        // plus the gaps so far, and the last entry is the total, which is 0 for an empty grid.
        starts->assign(extents->size() + 1, 0);
        for (size_t i = 0; i < extents->size(); ++i) (*starts)[i + 1] = (*starts)[i] + (*extents)[i] + kGap;
    }
}

void CReportTableGrid::Fit(std::vector<int>& axis, int first, int span, int size)
{
    const int end = first + span;
    if (static_cast<int>(axis.size()) < end) axis.resize(end, 0);
    const int needed = size + 2 * kPadding;
    if (span == 1) {
        axis[first] = std::max(axis[first], needed);
        return;
    }
    // A spanning cell also covers the gaps between its columns, so they count as room it already
    // has.
    int available = (span - 1) * kGap;
    for (int i = first; i < end; ++i) available += axis[i];
    if (needed <= available) return;
    const int extra = needed - available;
    // Spread evenly, with the remainder on the last: 11 missing over 3 columns adds 3, 3 and 5.
    for (int i = first; i < end; ++i) axis[i] += extra / span;
    axis[end - 1] += extra % span;
}

void CReportTableGrid::FitSingle(const Item& item)
{
    // Every cell's columns and rows exist before any spanning cell is fitted.
    const auto grow = [](std::vector<int>& axis, int end) {
        if (static_cast<int>(axis.size()) < end) axis.resize(end, 0);
    };
    grow(m_columns, item.x + item.spanX);
    grow(m_rows, item.y + item.spanY);
    if (item.spanX == 1) Fit(m_columns, item.x, 1, item.size.cx);
    if (item.spanY == 1) Fit(m_rows, item.y, 1, item.size.cy);
}

void CReportTableGrid::FitSpanning(const Item& item)
{
    if (item.spanX != 1) Fit(m_columns, item.x, item.spanX, item.size.cx);
    if (item.spanY != 1) Fit(m_rows, item.y, item.spanY, item.size.cy);
}

CReportTableGrid::Span CReportTableGrid::Within(const std::vector<int>& starts, int from, int to)
{
    // Column i with its grid line covers [starts[i], starts[i + 1]).
    const int count = static_cast<int>(starts.size()) - 1;
    // With starts 0, 31 and 82, the range from 31 to 60 gives first 1 and end 2: pixel 31 already
    // belongs to the second column.
    const int first = static_cast<int>(std::upper_bound(starts.begin() + 1, starts.end(), from) - (starts.begin() + 1));
    const int end = static_cast<int>(std::lower_bound(starts.begin(), starts.end() - 1, to) - starts.begin());
    return Span{std::min(first, count), std::max(std::min(end, count), std::min(first, count))};
}

void CReportTableGrid::Share(std::vector<int>& a, std::vector<int>& b)
{
    const size_t n = std::max(a.size(), b.size());
    a.resize(n, 0);
    b.resize(n, 0);
    for (size_t i = 0; i < n; ++i) a[i] = b[i] = std::max(a[i], b[i]);
}

void CReportTableGrid::ShareColumns(CReportTableGrid& other)
{
    Share(m_columns, other.m_columns);
    UpdateStarts();
    other.UpdateStarts();
}

void CReportTableGrid::ShareRows(CReportTableGrid& other)
{
    Share(m_rows, other.m_rows);
    UpdateStarts();
    other.UpdateStarts();
}

int CReportTableGrid::Position(const std::vector<int>& starts, int index)
{
    return starts[std::clamp<int>(index, 0, static_cast<int>(starts.size()) - 1)];
}

RECT CReportTableGrid::GetCellFrame(int firstColumn, int lastColumn, int firstRow, int lastRow) const
{
    // In an empty grid the last index is -1, which the checks below keep from being used as a
    // subscript. The frame ends before the gap that follows its last column or row.
    const int last = std::min<int>(lastColumn, static_cast<int>(m_columns.size()) - 1);
    const int bottom = std::min<int>(lastRow, static_cast<int>(m_rows.size()) - 1);
    return RECT{Position(m_columnStarts, firstColumn), Position(m_rowStarts, firstRow),
                Position(m_columnStarts, last) + (last >= 0 ? m_columns[last] : 0),
                Position(m_rowStarts, bottom) + (bottom >= 0 ? m_rows[bottom] : 0)};
}

SIZE CReportTableGrid::GetNaturalSize() const
{
    return SIZE{m_columnStarts.back(), m_rowStarts.back()};
}

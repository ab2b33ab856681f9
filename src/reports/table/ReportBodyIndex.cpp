/*
 * Finds the body cell at a column and row without a search, through a flat array that Build fills
 * from cells and their matching places.
 */
#include "reports/table/ReportBodyIndex.h"

void CReportBodyIndex::Clear()
{
    m_cells.clear();
    m_columns = m_rows = 0;
    m_built = false;
    m_shared = false;
}

void CReportBodyIndex::Build(const std::vector<CRptTblBodyCell*>& cells, const std::vector<POINT>& places, int columns,
                             int rows)
{
    Clear();
    m_cells.assign(static_cast<size_t>(columns) * rows, nullptr);
    m_columns = columns;
    m_rows = rows;
    for (size_t i = 0; i < cells.size(); ++i) {
        // With 4 columns, column 1 of row 2 is slot 2 * 4 + 1 = 9. If two cells meet in a slot,
        // the later one stays and m_shared records it.
        const size_t place = static_cast<size_t>(places[i].y) * columns + places[i].x;
        m_shared = m_shared || m_cells[place];
        m_cells[place] = cells[i];
    }
    m_built = true;
}

CRptTblBodyCell* CReportBodyIndex::At(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows) return nullptr;
    return m_cells[static_cast<size_t>(row) * m_columns + column];
}

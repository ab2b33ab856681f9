#pragma once
#include <windows.h>

#include <vector>

#include "reports/table/ReportTableCells.h"

// The cells of a table's body by the grid's columns and rows, each found
// at once by its column and row.
class CReportBodyIndex {
public:
    void Clear();
    // Indexes the cells by their leaves' places (one per cell, in order),
    // each of which must cover one column and row of the grid.
    void Build(const std::vector<CRptTblBodyCell*>& cells, const std::vector<POINT>& places, int columns, int rows);
    bool IsBuilt() const { return m_built; }
    // The last cell made at the column and row (the one drawn over the
    // others there), or null.
    CRptTblBodyCell* At(int column, int row) const;
    // Whether some place holds more than one cell (a parent row with one
    // child lies on its child's row, say).
    bool HasSharedPlaces() const { return m_shared; }

private:
    std::vector<CRptTblBodyCell*> m_cells;   // row by row; not owned
    int m_columns = 0;
    int m_rows = 0;
    bool m_built = false;
    bool m_shared = false;
};

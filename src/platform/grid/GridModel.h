#pragma once
// The grid's contents: the cells by row and column, row heights, column
// widths, the fixed heading counts and the four default cells new cells take
// their kind of format from. It knows nothing of windows.

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/grid/GridCell.h"

namespace platform {

class GridModel {
public:
    // Space between a cell's border and its text.
    static constexpr int kCellMarginX = 4;
    static constexpr int kCellMarginY = 3;

    GridModel();

    int RowCount() const noexcept { return static_cast<int>(m_rowHeights.size()); }
    int ColumnCount() const noexcept { return static_cast<int>(m_columnWidths.size()); }
    int FixedRowCount() const noexcept { return m_fixedRows; }
    int FixedColumnCount() const noexcept { return m_fixedColumns; }
    bool SetRowCount(int count);
    bool SetColumnCount(int count);
    bool SetFixedRowCount(int count);
    bool SetFixedColumnCount(int count);
    // -1 appends; the new index or -1 when the position is out of range.
    int InsertRow(int row);
    int InsertColumn(int column);
    bool DeleteRow(int row);
    bool DeleteColumn(int column);
    void DeleteAll();

    bool IsValid(int row, int column) const noexcept
    {
        return row >= 0 && row < RowCount() && column >= 0 && column < ColumnCount();
    }
    bool IsFixed(int row, int column) const noexcept { return row < m_fixedRows || column < m_fixedColumns; }
    GridCell* Cell(int row, int column) const noexcept;
    bool ReplaceCell(int row, int column, bool numeric);

    int RowHeight(int row) const noexcept;
    int ColumnWidth(int column) const noexcept;
    bool SetRowHeight(int row, int height);
    bool SetColumnWidth(int column, int width);
    // Sums of heights or widths of rows or columns [first, last).
    int HeightOf(int first, int last) const noexcept;
    int WidthOf(int first, int last) const noexcept;

    GridDefaultCell& DefaultCell(bool fixedRow, bool fixedColumn) noexcept
    {
        return m_defaults[(fixedRow ? 2 : 0) + (fixedColumn ? 1 : 0)];
    }
    const GridDefaultCell& DefaultCell(bool fixedRow, bool fixedColumn) const noexcept
    {
        return m_defaults[(fixedRow ? 2 : 0) + (fixedColumn ? 1 : 0)];
    }
    // The default cell whose kind the position has.
    const GridDefaultCell& DefaultCellAt(int row, int column) const noexcept
    {
        return DefaultCell(row < m_fixedRows, column < m_fixedColumns);
    }
    void SetFont(HFONT font) noexcept;   // not owned
    HFONT Font() const noexcept { return m_defaults[0].GetFont(); }

    void SetDefaultCellType(bool numeric) noexcept { m_numericCells = numeric; }
    bool DefaultCellType() const noexcept { return m_numericCells; }

private:
    std::unique_ptr<GridCell> MakeCell(int row, int column) const;
    static int SumOf(const std::vector<int>& sizes, long long total, int first, int last) noexcept;
    void UpdateFixedStates();
    void MeasureDefaultSizes(HFONT font);

    std::vector<std::vector<std::unique_ptr<GridCell>>> m_cells;   // [row][column]
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnWidths;
    long long m_totalHeight = 0;   // of every row
    long long m_totalWidth = 0;    // of every column
    int m_fixedRows = 0;
    int m_fixedColumns = 0;
    GridDefaultCell m_defaults[4];   // ordinary, fixed column, fixed row, fixed corner
    bool m_numericCells = false;
};

} // namespace platform

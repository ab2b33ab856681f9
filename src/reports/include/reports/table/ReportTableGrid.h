#pragma once
#include <windows.h>

#include <vector>

#include "reports/table/ReportTableCells.h"

// Column widths and row heights of one panel's grid: 2 pixels of padding
// around each non-empty column and row, a 1-pixel grid line after each.
class CReportTableGrid {
public:
    static constexpr int kPadding = reports::kCellPadding;
    static constexpr int kGap = 1;

    // A cell's place on the grid and its size.
    struct Item {
        int x, y, spanX, spanY;
        SIZE size;
    };
    // The first and one past the last column (row) on the grid.
    struct Span {
        int first, end;
    };

    void Clear();
    // Natural sizes of the cells' columns and rows (itemOf gives a cell's
    // place and size): single spans first, then the spanning cells widen
    // what they cover, evenly with the remainder to the last.
    template <class Cell, class ItemOf>
    void Compute(const std::vector<Cell*>& cells, ItemOf itemOf)
    {
        Clear();
        bool spans = false;
        for (Cell* cell : cells) {
            const Item item = itemOf(cell);
            spans = spans || item.spanX != 1 || item.spanY != 1;
            FitSingle(item);
        }
        if (spans)
            for (Cell* cell : cells) FitSpanning(itemOf(cell));
        UpdateStarts();
    }
    // Each shared column (row) as large as the largest of both grids.
    void ShareColumns(CReportTableGrid& other);
    void ShareRows(CReportTableGrid& other);
    RECT GetCellFrame(int firstColumn, int lastColumn, int firstRow, int lastRow) const;
    SIZE GetNaturalSize() const;
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    // The columns (rows) whose cells, with the grid line after them, reach
    // into [from, to).
    Span ColumnsWithin(int from, int to) const { return Within(m_columnStarts, from, to); }
    Span RowsWithin(int from, int to) const { return Within(m_rowStarts, from, to); }

private:
    void FitSingle(const Item& item);
    void FitSpanning(const Item& item);
    static void Fit(std::vector<int>& axis, int first, int span, int size);
    static Span Within(const std::vector<int>& starts, int from, int to);
    static void Share(std::vector<int>& a, std::vector<int>& b);
    // Where each column (row) starts, and past the last where the grid ends:
    // placing a cell then costs the same in the thousandth column as in the
    // first.
    void UpdateStarts();
    static int Position(const std::vector<int>& starts, int index);

    std::vector<int> m_columns;   // content width + paddings
    std::vector<int> m_rows;
    std::vector<int> m_columnStarts{0};
    std::vector<int> m_rowStarts{0};
};

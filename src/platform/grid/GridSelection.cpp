#include "GridSelection.h"

#include <algorithm>

namespace platform {

void GridSelection::SetFocusCell(int row, int column)
{
    if (GridCell* old = m_model.Cell(m_focusRow, m_focusColumn)) old->SetState(old->GetState() & ~GridCellFocused);
    GridCell* cell = m_model.Cell(row, column);
    if (!cell || m_model.IsFixed(row, column)) {
        m_focusRow = m_focusColumn = -1;
        return;
    }
    cell->SetState(cell->GetState() | GridCellFocused);
    m_focusRow = row;
    m_focusColumn = column;
}

void GridSelection::SelectRange(int row1, int column1, int row2, int column2)
{
    Clear();
    if (row1 < 0 || column1 < 0 || row2 < 0 || column2 < 0) return;
    const int minRow = std::max(std::min(row1, row2), m_model.FixedRowCount());
    const int maxRow = std::min(std::max(row1, row2), m_model.RowCount() - 1);
    const int minColumn = std::max(std::min(column1, column2), m_model.FixedColumnCount());
    const int maxColumn = std::min(std::max(column1, column2), m_model.ColumnCount() - 1);
    for (int row = minRow; row <= maxRow; ++row) {
        for (int column = minColumn; column <= maxColumn; ++column) {
            GridCell* cell = m_model.Cell(row, column);
            cell->SetState(cell->GetState() | GridCellSelected);
        }
    }
}

void GridSelection::Clear()
{
    for (int row = 0; row < m_model.RowCount(); ++row) {
        for (int column = 0; column < m_model.ColumnCount(); ++column) {
            GridCell* cell = m_model.Cell(row, column);
            cell->SetState(cell->GetState() & ~GridCellSelected);
        }
    }
}

void GridSelection::Toggle(int row, int column)
{
    GridCell* cell = m_model.Cell(row, column);
    if (!cell || m_model.IsFixed(row, column)) return;
    cell->SetState(cell->GetState() ^ GridCellSelected);
}

bool GridSelection::IsSelected(int row, int column) const noexcept
{
    const GridCell* cell = m_model.Cell(row, column);
    return cell && (cell->GetState() & GridCellSelected) != 0;
}

int GridSelection::Count() const noexcept
{
    int count = 0;
    for (int row = 0; row < m_model.RowCount(); ++row) {
        for (int column = 0; column < m_model.ColumnCount(); ++column) {
            if (m_model.Cell(row, column)->GetState() & GridCellSelected) ++count;
        }
    }
    return count;
}

void GridSelection::Revalidate()
{
    // Cells moved with their rows and columns: the focus bit goes only where
    // the focus cell is now. The cell that had it moved along its column (rows
    // came or went) or along its row (columns did), so only those two lines
    // can hold it; without a focus cell no cell has the bit. This runs after
    // every inserted row, so it must not walk the whole grid.
    if (m_focusRow >= 0 && m_focusColumn >= 0) {
        auto clearFocus = [this](int row, int column) {
            if (GridCell* cell = m_model.Cell(row, column)) cell->SetState(cell->GetState() & ~GridCellFocused);
        };
        for (int row = 0; row < m_model.RowCount(); ++row) clearFocus(row, m_focusColumn);
        for (int column = 0; column < m_model.ColumnCount(); ++column) clearFocus(m_focusRow, column);
    }
    if (!m_model.IsValid(m_focusRow, m_focusColumn) || m_model.IsFixed(m_focusRow, m_focusColumn)) {
        m_focusRow = m_focusColumn = -1;
    } else {
        SetFocusCell(m_focusRow, m_focusColumn);   // the cell there may be a new one
    }
    if (!m_model.IsValid(m_anchorRow, m_anchorColumn)) m_anchorRow = m_anchorColumn = -1;
}

} // namespace platform

#pragma once
// The focus cell and the selected cells of a grid model. The selection is
// kept in the cells' state bits (that is what callers read back through the
// cells); the focus cell and the anchor of range selections are kept here.
// Fixed cells are never selected nor the focus cell.

#include "GridModel.h"

namespace platform {

struct GridCellRange {
    int minRow = -1;
    int minColumn = -1;
    int maxRow = -1;
    int maxColumn = -1;
};

class GridSelection {
public:
    explicit GridSelection(GridModel& model) noexcept : m_model(model) {}

    int FocusRow() const noexcept { return m_focusRow; }
    int FocusColumn() const noexcept { return m_focusColumn; }
    bool HasFocusCell() const noexcept { return m_focusRow >= 0 && m_focusColumn >= 0; }
    // -1, -1 (or any cell the grid does not have, or a fixed one) clears it.
    void SetFocusCell(int row, int column);

    int AnchorRow() const noexcept { return m_anchorRow; }
    int AnchorColumn() const noexcept { return m_anchorColumn; }
    void SetAnchor(int row, int column) noexcept
    {
        m_anchorRow = row;
        m_anchorColumn = column;
    }

    // Selects the ordinary cells of the range (corners in any order) and
    // nothing else; a negative bound clears the selection.
    void SelectRange(int row1, int column1, int row2, int column2);
    void Clear();
    // Flips one cell's selection.
    void Toggle(int row, int column);
    bool IsSelected(int row, int column) const noexcept;
    int Count() const noexcept;

    // After rows or columns went: drops a focus cell or anchor the grid no
    // longer has.
    void Revalidate();

private:
    GridModel& m_model;
    int m_focusRow = -1;
    int m_focusColumn = -1;
    int m_anchorRow = -1;
    int m_anchorColumn = -1;
};

} // namespace platform

/*
 * Turns keys into a target cell or the start of an edit, and leaves carrying them out to the grid
 * window. OnKeyDown takes the edit keys first and gives the rest to Move, which can also be called
 * directly with explicit modifiers. Targets are kept among the non-fixed cells.
 */
#include "GridKeyboardHandler.h"

#include <algorithm>

#include "GridWindow.h"

namespace platform {
namespace {

// The high bit of the key state marks a key held down, which makes the SHORT negative.
bool IsDown(int key) { return ::GetKeyState(key) < 0; }

} // namespace

int GridKeyboardHandler::RowsPerPage() const
{
    const GridModel& model = m_grid.Model();
    const GridGeometry& geometry = m_grid.Geometry();
    int rows = 0;
    int height = 0;
    // Counts whole rows from the first visible one: a view of 100 with rows of 30 gives 3, as the
    // fourth would reach 120. A first visible row of -1 becomes the fixed row count.
    for (int row = std::max(geometry.FirstVisibleRow(), model.FixedRowCount()); row >= 0 && row < model.RowCount();
         ++row) {
        height += model.RowHeight(row);
        if (height > geometry.ViewHeight()) break;
        ++rows;
    }
    // At least 1, so that the page keys still move when a single row is taller than the view.
    return std::max(rows, 1);
}

bool GridKeyboardHandler::OnKeyDown(UINT key)
{
    const GridSelection& selection = m_grid.Selection();
    if (key == VK_F2 || key == VK_RETURN) {
        if (selection.HasFocusCell()) m_grid.EditCell(selection.FocusRow(), selection.FocusColumn(), 0);
        return true;
    }
    const bool shift = IsDown(VK_SHIFT);
    // Shift is passed twice because Move keeps its two meanings apart: the direction of Tab, and
    // extending the selection.
    return Move(key, shift, IsDown(VK_CONTROL), shift);
}

bool GridKeyboardHandler::Move(UINT key, bool shift, bool ctrl, bool extend)
{
    const GridModel& model = m_grid.Model();
    const int firstRow = model.FixedRowCount();
    const int firstColumn = model.FixedColumnCount();
    const int lastRow = model.RowCount() - 1;
    const int lastColumn = model.ColumnCount() - 1;
    if (firstRow > lastRow || firstColumn > lastColumn) return false;

    const GridSelection& selection = m_grid.Selection();
    const bool hadFocus = selection.HasFocusCell();
    int row = hadFocus ? selection.FocusRow() : firstRow;
    int column = hadFocus ? selection.FocusColumn() : firstColumn;

    switch (key) {
    // Without a focus cell an arrow key lands on the first ordinary cell instead of stepping past
    // it.
    case VK_UP: row = hadFocus ? row - 1 : row; break;
    case VK_DOWN: row = hadFocus ? row + 1 : row; break;
    case VK_LEFT: column = hadFocus ? column - 1 : column; break;
    case VK_RIGHT: column = hadFocus ? column + 1 : column; break;
    case VK_PRIOR: row -= RowsPerPage(); break;
    case VK_NEXT: row += RowsPerPage(); break;
    case VK_HOME:
        column = firstColumn;
        if (ctrl) row = firstRow;
        break;
    case VK_END:
        column = lastColumn;
        if (ctrl) row = lastRow;
        break;
    case VK_TAB:
        // Shift+Tab goes backwards and must not extend the selection. Tab wraps at the row ends
        // but stays put at the first and last cell.
        extend = false;
        if (!hadFocus) break;
        if (shift) {
            if (column > firstColumn) {
                --column;
            } else if (row > firstRow) {
                --row;
                column = lastColumn;
            }
        } else if (column < lastColumn) {
            ++column;
        } else if (row < lastRow) {
            ++row;
            column = firstColumn;
        }
        break;
    default:
        return false;
    }
    // Steps and pages may have left the grid; the clamp is valid because empty ranges returned
    // above.
    m_grid.MoveFocusTo(std::clamp(row, firstRow, lastRow), std::clamp(column, firstColumn, lastColumn), extend);
    return true;
}

bool GridKeyboardHandler::OnChar(wchar_t ch)
{
    if (ch < L' ' || ch == 0x7F) return false;   // control characters come with their keys
    const GridSelection& selection = m_grid.Selection();
    if (selection.HasFocusCell()) m_grid.EditCell(selection.FocusRow(), selection.FocusColumn(), ch);
    return true;
}

} // namespace platform

#include "GridEditor.h"

#include "GridWindow.h"

namespace platform {

GridEditor::GridEditor(GridWindow& grid) : m_grid(grid), m_edit(std::make_unique<GridInPlaceEdit>()) {}

GridEditor::~GridEditor() = default;

bool GridEditor::Edit(int row, int column, wchar_t firstChar)
{
    if (IsEditing()) End(true);
    if (!m_grid.m_hWnd || !m_grid.IsCellEditable(row, column)) return false;
    if (m_grid.Notify(LVN_BEGINLABELEDITW, row, column) != 0) return false;
    // The parent may have changed the grid meanwhile.
    const GridCell* cell = m_grid.Model().Cell(row, column);
    if (!m_grid.m_hWnd || !cell || !m_grid.IsCellEditable(row, column)) return false;

    m_grid.EnsureVisible(row, column);
    RECT rect{};
    if (!m_grid.GetCellRect(row, column, rect)) return false;
    m_row = row;
    m_column = column;
    const HFONT font = m_grid.Model().DefaultCellAt(row, column).GetFont();
    return m_edit->Begin(m_grid.m_hWnd, rect, font, *cell, firstChar,
                         [this](const GridInPlaceEdit::Result& result) { OnEnd(result); });
}

void GridEditor::End(bool accept)
{
    if (IsEditing()) m_edit->End(accept);
}

void GridEditor::Abandon() { m_edit = std::make_unique<GridInPlaceEdit>(); }

void GridEditor::OnEnd(const GridInPlaceEdit::Result& result)
{
    const int row = m_row;
    const int column = m_column;
    const GridCell* edited = m_grid.Model().Cell(row, column);
    const bool offered = result.accept && edited && edited->AcceptsText(result.text);
    // The parent hears of every edit that ends, so a begin always has its
    // end; its answer only matters for a text on offer.
    const bool rejected = m_grid.Notify(LVN_ENDLABELEDITW, row, column) != 0;
    if (offered && !rejected) {
        // The parent's answer may have replaced the cell.
        if (GridCell* cell = m_grid.Model().Cell(row, column)) {
            cell->SetText(result.text);
            cell->SetState(cell->GetState() | GridCellModified);
        }
    }
    m_grid.Refresh();
    if (result.key == 0 || !m_grid.m_hWnd) return;   // the focus went elsewhere: leave it there
    ::SetFocus(m_grid.m_hWnd);
    m_grid.MoveFocusAfterEdit(result.key, result.shift);
}

} // namespace platform

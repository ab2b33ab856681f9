/*
 * Turns a grid window's mouse input into selection, resizing, editing and notifications. A left
 * button press classifies the point, heading borders before cells, and records the kind of drag in
 * m_drag; later moves act on that kind until the button is up or the capture is lost. Selection
 * drags go through ExtendSelection, which works from the selection's anchor, while sizing drags
 * write to the model and then tell the window. With no drag under way, moves serve the title tip.
 */
#include "GridMouseHandler.h"

#include <algorithm>

#include "GridWindow.h"

namespace platform {

// Columns are sized in the fixed rows, so a point outside that band has no column border even when
// its x lies on one.
int GridMouseHandler::ColumnBorderAt(POINT point) const
{
    const GridGeometry& geometry = m_grid.Geometry();
    if (point.y < 0 || point.y >= geometry.FixedHeight()) return -1;
    return geometry.ColumnBorderAt(point.x, kBorderMargin);
}

int GridMouseHandler::RowBorderAt(POINT point) const
{
    const GridGeometry& geometry = m_grid.Geometry();
    if (point.x < 0 || point.x >= geometry.FixedWidth()) return -1;
    return geometry.RowBorderAt(point.y, kBorderMargin);
}

void GridMouseHandler::OnLButtonDown(POINT point, UINT keys)
{
    HWND hwnd = m_grid.m_hWnd;
    m_tip.Hide();
    if (::GetFocus() != hwnd) ::SetFocus(hwnd);
    const GridModel& model = m_grid.Model();

    if (const int column = ColumnBorderAt(point); column >= 0) {
        m_drag = Drag::SizeColumn;
        m_sizing = column;
        // Keeps the border from jumping to the pointer. With the column at 40 to 120 and the press
        // at 118 the offset is 2, so an unmoved pointer gives 118 + 2 - 40 = 80, the present
        // width.
        m_grabOffset = m_grid.Geometry().CellRect(0, column).right - point.x;
        ::SetCapture(hwnd);
        return;
    }
    if (const int row = RowBorderAt(point); row >= 0) {
        m_drag = Drag::SizeRow;
        m_sizing = row;
        m_grabOffset = m_grid.Geometry().CellRect(row, 0).bottom - point.y;
        ::SetCapture(hwnd);
        return;
    }

    int row = -1;
    int column = -1;
    if (!m_grid.HitTest(point, row, column)) return;
    GridSelection& selection = m_grid.Selection();
    const int lastRow = model.RowCount() - 1;
    const int lastColumn = model.ColumnCount() - 1;
    const bool fixedRow = row < model.FixedRowCount();
    const bool fixedColumn = column < model.FixedColumnCount();

    if (fixedRow && fixedColumn) {
        m_grid.SetSelectedRange(model.FixedRowCount(), model.FixedColumnCount(), lastRow, lastColumn);
        return;
    }
    ::SetCapture(hwnd);
    if (fixedRow) {
        m_drag = Drag::Columns;
        const int focusRow = selection.HasFocusCell() ? selection.FocusRow() : model.FixedRowCount();
        // Shift extends from the earlier anchor. One that is missing (-1) or lies in a fixed
        // column can't serve, so a new one is set.
        if (!(keys & MK_SHIFT) || selection.AnchorColumn() < model.FixedColumnCount())
            selection.SetAnchor(model.FixedRowCount(), column);
        m_grid.SetFocusCell(focusRow, column);
        ExtendSelection(row, column);
        return;
    }
    if (fixedColumn) {
        m_drag = Drag::Rows;
        const int focusColumn = selection.HasFocusCell() ? selection.FocusColumn() : model.FixedColumnCount();
        if (!(keys & MK_SHIFT) || selection.AnchorRow() < model.FixedRowCount())
            selection.SetAnchor(row, model.FixedColumnCount());
        m_grid.SetFocusCell(row, focusColumn);
        ExtendSelection(row, column);
        return;
    }
    m_drag = Drag::Cells;
    // Ctrl makes the clicked cell the new anchor and flips its selection. Toggle just changes the
    // cell's state bit, hence the Refresh after it.
    if (keys & MK_CONTROL) {
        selection.SetAnchor(row, column);
        m_grid.SetFocusCell(row, column);
        selection.Toggle(row, column);
        m_grid.Refresh();
        return;
    }
    m_grid.MoveFocusTo(row, column, (keys & MK_SHIFT) != 0);
}

// The kind of drag decides which range is meant, so m_drag must be set before this is called. With
// the anchor at column 2, a heading drag to column 5 covers columns 2 to 5 in all the scrolling
// rows.
void GridMouseHandler::ExtendSelection(int row, int column)
{
    const GridModel& model = m_grid.Model();
    const GridSelection& selection = m_grid.Selection();
    const int lastRow = model.RowCount() - 1;
    const int lastColumn = model.ColumnCount() - 1;
    switch (m_drag) {
    case Drag::Columns:
        m_grid.SetSelectedRange(model.FixedRowCount(), selection.AnchorColumn(), lastRow, column);
        break;
    case Drag::Rows:
        m_grid.SetSelectedRange(selection.AnchorRow(), model.FixedColumnCount(), row, lastColumn);
        break;
    case Drag::Cells:
        if (row != selection.FocusRow() || column != selection.FocusColumn()) m_grid.MoveFocusTo(row, column, true);
        break;
    default:
        break;
    }
}

void GridMouseHandler::ShowTitleTip(POINT point)
{
    int row = -1;
    int column = -1;
    if (m_grid.IsEditing() || !m_grid.HitTest(point, row, column)) {
        m_tip.Hide();
        return;
    }
    // Spares a visible tip from being shown again on each move within its cell; a hidden one is
    // tried again.
    if (row == m_tipRow && column == m_tipColumn && m_tip.IsVisible()) return;
    m_tipRow = row;
    m_tipColumn = column;
    const GridModel& model = m_grid.Model();
    const GridCell* cell = model.Cell(row, column);
    const GridGeometry& geometry = m_grid.Geometry();
    // The part of the cell in view: the tip lies over it.
    RECT rect = geometry.CellRect(row, column);
    // A scrolling cell can lie partly under the headings. With headings 50 wide, one reaching from
    // 30 to 130 gives a tip from 50 to 130.
    const RECT view{column < model.FixedColumnCount() ? 0 : geometry.FixedWidth(),
                    row < model.FixedRowCount() ? 0 : geometry.FixedHeight(), geometry.ClientWidth(),
                    geometry.ClientHeight()};
    ::IntersectRect(&rect, &rect, &view);
    ::MapWindowPoints(m_grid.m_hWnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    const GridAppearance& appearance = m_grid.Appearance();
    m_tip.Show(m_grid.m_hWnd, rect, cell->GetText(), model.DefaultCellAt(row, column).GetFont(), cell->GetFormat(),
               appearance.titleTipBackColour, appearance.titleTipTextColour);
}

void GridMouseHandler::OnMouseMove(POINT point, UINT keys)
{
    if (m_drag == Drag::None) {
        if (!(keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) ShowTitleTip(point);
        return;
    }
    // The button went up without OnLButtonUp ending the drag, so it ends here instead of following
    // a pointer with no button down.
    if (!(keys & MK_LBUTTON)) {
        m_drag = Drag::None;
        return;
    }
    GridModel& model = m_grid.Model();
    const GridGeometry& geometry = m_grid.Geometry();
    if (m_drag == Drag::SizeColumn) {
        // Left of the column's own edge the width stops at 0. SetColumnWidth refuses a negative
        // width and would leave the last one standing.
        model.SetColumnWidth(m_sizing, std::max(0, static_cast<int>(point.x) + m_grabOffset - geometry.ColumnLeft(m_sizing)));
        m_grid.AfterStructureChange();
        return;
    }
    if (m_drag == Drag::SizeRow) {
        model.SetRowHeight(m_sizing, std::max(0, static_cast<int>(point.y) + m_grabOffset - geometry.RowTop(m_sizing)));
        m_grid.AfterStructureChange();
        return;
    }
    // Dragging past the edge of the view picks the nearest cell (and scrolls
    // to it through the focus move).
    const int x = std::clamp<int>(point.x, geometry.FixedWidth(), std::max(geometry.ClientWidth() - 1, 0));
    const int y = std::clamp<int>(point.y, geometry.FixedHeight(), std::max(geometry.ClientHeight() - 1, 0));
    int row = geometry.RowAt(y);
    int column = geometry.ColumnAt(x);
    if (row < 0) row = model.RowCount() - 1;
    if (column < 0) column = model.ColumnCount() - 1;
    // Still a heading after the fallback to the last row and column means there is no scrolling
    // cell to extend to.
    if (row < model.FixedRowCount() || column < model.FixedColumnCount()) return;
    ExtendSelection(row, column);
}

void GridMouseHandler::OnLButtonUp(POINT point)
{
    const Drag drag = m_drag;
    // Cleared before the capture is released, which sends WM_CAPTURECHANGED, and before the
    // notification, so a handler finds no drag in progress. The local copy still tells whether
    // this was a resize, which sends no click.
    m_drag = Drag::None;
    if (::GetCapture() == m_grid.m_hWnd) ::ReleaseCapture();
    if (drag == Drag::SizeColumn || drag == Drag::SizeRow) return;
    NotifyAt(NM_CLICK, point);
}

void GridMouseHandler::OnLButtonDblClk(POINT point)
{
    if (const int column = ColumnBorderAt(point); column >= 0) {
        m_grid.AutoSizeColumn(column, GridAutoSizeDefault);
        return;
    }
    if (const int row = RowBorderAt(point); row >= 0) {
        m_grid.AutoSizeRow(row, GridAutoSizeDefault);
        return;
    }
    NotifyAt(NM_DBLCLK, point);
    int row = -1;
    int column = -1;
    const GridSelection& selection = m_grid.Selection();
    // The focus is read after the notification, so a handler that moves it also affects whether
    // editing starts. A heading can't match, since GridSelection refuses the focus to fixed cells.
    if (m_grid.HitTest(point, row, column) && row == selection.FocusRow() && column == selection.FocusColumn())
        m_grid.EditCell(row, column, 0);
}

void GridMouseHandler::OnRButtonUp(POINT point)
{
    m_tip.Hide();
    NotifyAt(NM_RCLICK, point);
}

void GridMouseHandler::NotifyAt(UINT code, POINT point)
{
    int row = -1;
    int column = -1;
    if (!m_grid.HitTest(point, row, column)) row = column = -1;
    m_grid.Notify(code, row, column);
}

bool GridMouseHandler::OnSetCursor()
{
    POINT point{};
    ::GetCursorPos(&point);
    ::ScreenToClient(m_grid.m_hWnd, &point);
    // While sizing, the cursor keeps its shape even when the pointer leaves the border; during a
    // selection drag the borders are ignored. Where a column and a row border meet, the column
    // wins, as in OnLButtonDown.
    const bool sizingColumn = m_drag == Drag::SizeColumn || (m_drag == Drag::None && ColumnBorderAt(point) >= 0);
    const bool sizingRow = m_drag == Drag::SizeRow || (m_drag == Drag::None && RowBorderAt(point) >= 0);
    if (!sizingColumn && !sizingRow) return false;
    ::SetCursor(::LoadCursorW(nullptr, sizingColumn ? IDC_SIZEWE : IDC_SIZENS));
    return true;
}

} // namespace platform

/*
 * Paints the grid from the model, geometry, selection and appearance it refers to, without
 * changing them. Paint fills the background and then draws up to four parts of the client area:
 * scrolling cells, fixed rows, fixed columns and corner. PaintArea clips the DC to one part and
 * hands its cells to PaintFixedCell or PaintCell, which both leave the text to PaintText. A cell's
 * own colours win over those of the default cell for its position, while the font comes from that
 * default cell.
 */
#include "GridPainter.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/ScopedSelectObject.h"

namespace platform {
namespace {

// Keeps a DC's clipping and settings for the lifetime of a local.
class SavedDC {
public:
    // RestoreDC with the number from SaveDC brings back that very state, even if others were saved
    // since.
    explicit SavedDC(HDC dc) noexcept : m_dc(dc), m_saved(::SaveDC(dc)) {}
    ~SavedDC() { ::RestoreDC(m_dc, m_saved); }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    HDC m_dc;   // not owned
    int m_saved;
};

COLORREF Resolve(COLORREF colour, COLORREF fallback) { return colour == CLR_DEFAULT ? fallback : colour; }

} // namespace

COLORREF GridPainter::TextColour(int row, int column) const noexcept
{
    const GridCell* cell = m_model.Cell(row, column);
    const COLORREF fallback = m_model.DefaultCellAt(row, column).GetTextColour();
    return cell ? Resolve(cell->GetTextColour(), fallback) : fallback;
}

COLORREF GridPainter::BackColour(int row, int column) const noexcept
{
    const GridCell* cell = m_model.Cell(row, column);
    const COLORREF fallback = m_model.DefaultCellAt(row, column).GetBackColour();
    return cell ? Resolve(cell->GetBackColour(), fallback) : fallback;
}

// The result is inclusive and counts a row cut off at the bottom: with tops at 20, 40, 60 and 80
// and a client height of 70, it is the row at 60. A negative first means there is nothing to show
// and gives -1.
int GridPainter::LastVisibleRow(int first) const noexcept
{
    if (first < 0) return -1;
    int row = first;
    while (row + 1 < m_model.RowCount() && m_geometry.RowTop(row + 1) < m_geometry.ClientHeight()) ++row;
    return row;
}

int GridPainter::LastVisibleColumn(int first) const noexcept
{
    if (first < 0) return -1;
    int column = first;
    while (column + 1 < m_model.ColumnCount() && m_geometry.ColumnLeft(column + 1) < m_geometry.ClientWidth())
        ++column;
    return column;
}

void GridPainter::Paint(HDC dc) const
{
    DCHandle target(dc);
    const int cx = m_geometry.ClientWidth();
    const int cy = m_geometry.ClientHeight();
    target.FillSolidRect(RECT{0, 0, cx, cy}, m_appearance.gridBkColour);

    const int fixedRows = m_model.FixedRowCount();
    const int fixedColumns = m_model.FixedColumnCount();
    // Capped to the client area: a window narrower than its headings leaves the scrolling part
    // empty, and PaintArea then returns at once.
    const int fixedWidth = std::min(m_geometry.FixedWidth(), cx);
    const int fixedHeight = std::min(m_geometry.FixedHeight(), cy);
    const int firstRow = m_geometry.FirstVisibleRow();
    const int firstColumn = m_geometry.FirstVisibleColumn();
    const int lastRow = LastVisibleRow(firstRow);
    const int lastColumn = LastVisibleColumn(firstColumn);

    // The four rectangles don't overlap, so a half-scrolled cell can't spill over a heading. With
    // headings 50 wide and 20 high in a client area of 300 by 200, the scrolling cells get (50,
    // 20) to (300, 200) and the corner (0, 0) to (50, 20).
    if (firstRow >= 0 && firstColumn >= 0)
        PaintArea(dc, RECT{fixedWidth, fixedHeight, cx, cy}, firstRow, lastRow, firstColumn, lastColumn);
    if (fixedRows > 0 && firstColumn >= 0)
        PaintArea(dc, RECT{fixedWidth, 0, cx, fixedHeight}, 0, fixedRows - 1, firstColumn, lastColumn);
    if (fixedColumns > 0 && firstRow >= 0)
        PaintArea(dc, RECT{0, fixedHeight, fixedWidth, cy}, firstRow, lastRow, 0, fixedColumns - 1);
    if (fixedRows > 0 && fixedColumns > 0)
        PaintArea(dc, RECT{0, 0, fixedWidth, fixedHeight}, 0, fixedRows - 1, 0, fixedColumns - 1);
}

void GridPainter::PaintArea(HDC dc, const RECT& clip, int firstRow, int lastRow, int firstColumn,
                            int lastColumn) const
{
    if (clip.left >= clip.right || clip.top >= clip.bottom) return;
    // IntersectClipRect can just narrow the clipping, so without the restore at the end of this
    // call the next area would have nothing left to draw in. The text colour and background mode
    // set by PaintText are undone with it.
    SavedDC saved(dc);
    ::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const RECT rect = m_geometry.CellRect(row, column);
            if (rect.left >= rect.right || rect.top >= rect.bottom) continue;
            if (m_model.IsFixed(row, column)) {
                PaintFixedCell(dc, row, column, rect);
            } else {
                PaintCell(dc, row, column, rect);
            }
        }
    }
}

void GridPainter::PaintFixedCell(HDC dc, int row, int column, RECT rect) const
{
    DCHandle target(dc);
    target.FillSolidRect(rect, BackColour(row, column));
    // Headings of the focus cell's row and column look pressed.
    const bool pushed = m_appearance.trackFocusCell && m_selection.HasFocusCell() &&
                        ((row < m_model.FixedRowCount() && column == m_selection.FocusColumn()) ||
                         (column < m_model.FixedColumnCount() && row == m_selection.FocusRow()));
    RECT edge = rect;
    target.DrawEdge(&edge, pushed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    PaintText(dc, row, column, rect, TextColour(row, column));
}

void GridPainter::PaintCell(HDC dc, int row, int column, const RECT& rect) const
{
    DCHandle target(dc);
    RECT inner = rect;
    if (m_appearance.gridLines & GridLinesVertical) {
        // The line takes the cell's own last pixel and leaves the neighbour alone: a cell from 100
        // to 180 is filled up to 179, and the line covers the pixel at 179.
        inner.right = std::max(inner.left, inner.right - 1);
        target.FillSolidRect(RECT{inner.right, rect.top, rect.right, rect.bottom}, m_appearance.gridLineColour);
    }
    if (m_appearance.gridLines & GridLinesHorizontal) {
        inner.bottom = std::max(inner.top, inner.bottom - 1);
        target.FillSolidRect(RECT{rect.left, inner.bottom, rect.right, rect.bottom}, m_appearance.gridLineColour);
    }

    const bool focus = row == m_selection.FocusRow() && column == m_selection.FocusColumn();
    // The focus cell keeps its own colours even when selected; the frame drawn below marks it
    // instead.
    const bool highlighted = !focus && m_selection.IsSelected(row, column);
    const COLORREF text = highlighted ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : TextColour(row, column);
    target.FillSolidRect(inner, highlighted ? ::GetSysColor(COLOR_HIGHLIGHT) : BackColour(row, column));
    PaintText(dc, row, column, inner, text);

    if (focus) {
        const int b = kFocusBorder;
        const RECT& r = inner;
        // The frame comes after the text and lies inside the grid lines. For a cell filled from
        // 100 to 179, the side strips cover 100 to 102 and 177 to 179.
        for (const RECT& side : {RECT{r.left, r.top, r.right, r.top + b}, RECT{r.left, r.bottom - b, r.right, r.bottom},
                                 RECT{r.left, r.top, r.left + b, r.bottom}, RECT{r.right - b, r.top, r.right, r.bottom}}) {
            target.FillSolidRect(side, text);
        }
    }
}

void GridPainter::PaintText(HDC dc, int row, int column, RECT rect, COLORREF colour) const
{
    const GridCell* cell = m_model.Cell(row, column);
    if (!cell || cell->GetText().empty()) return;
    DCHandle target(dc);
    ::InflateRect(&rect, -GridModel::kCellMarginX, -GridModel::kCellMarginY);
    // With margins of 4 and 3 on each side, a cell up to 8 wide or 6 high has no room left for
    // text.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    ScopedSelectObject font(dc, m_model.DefaultCellAt(row, column).GetFont());
    // The cell's background is already filled; in opaque mode the text would paint the DC's
    // background colour over it.
    target.SetBkMode(TRANSPARENT);
    target.SetTextColor(colour);
    // A caller's format must not make DrawText write into the cell's text or only measure it.
    const UINT format = cell->GetFormat() & ~(DT_MODIFYSTRING | DT_CALCRECT);
    target.DrawText(cell->GetText().c_str(), static_cast<int>(cell->GetText().size()), &rect, format);
}

} // namespace platform

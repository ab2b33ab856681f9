/*
 * Turns model sizes and the scroll position into client coordinates and back. Nothing is cached
 * but the client size and the scroll position: offsets are summed from the model on each call, so
 * they follow model changes by themselves. The stored scroll position does not, and needs
 * ClampScroll after the model shrinks. Fixed cells are placed from 0, the others after the fixed
 * part and shifted back by the scroll.
 */
#include "GridGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

void GridGeometry::SetClientSize(int cx, int cy) noexcept
{
    m_cx = std::max(cx, 0);
    m_cy = std::max(cy, 0);
    // A larger client lowers the scroll limit. With 500 pixels of scrolling columns and a view
    // grown from 200 to 400, the limit falls from 300 to 100, and a position of 300 is pulled back
    // to 100.
    ClampScroll();
}

int GridGeometry::ScrollingWidth() const noexcept
{
    return m_model.WidthOf(m_model.FixedColumnCount(), m_model.ColumnCount());
}

int GridGeometry::ScrollingHeight() const noexcept
{
    return m_model.HeightOf(m_model.FixedRowCount(), m_model.RowCount());
}

int GridGeometry::ViewWidth() const noexcept { return std::max(m_cx - FixedWidth(), 0); }
int GridGeometry::ViewHeight() const noexcept { return std::max(m_cy - FixedHeight(), 0); }
int GridGeometry::MaxScrollX() const noexcept { return std::max(ScrollingWidth() - ViewWidth(), 0); }
int GridGeometry::MaxScrollY() const noexcept { return std::max(ScrollingHeight() - ViewHeight(), 0); }

bool GridGeometry::SetScroll(int x, int y) noexcept
{
    // The limits are never below 0, which std::clamp relies on: its upper bound must not be less
    // than the lower.
    x = std::clamp(x, 0, MaxScrollX());
    y = std::clamp(y, 0, MaxScrollY());
    const bool changed = x != m_scrollX || y != m_scrollY;
    m_scrollX = x;
    m_scrollY = y;
    return changed;
}

int GridGeometry::ColumnLeft(int column) const noexcept
{
    const int fixed = m_model.FixedColumnCount();
    if (column < fixed) return m_model.WidthOf(0, column);
    // With a fixed width of 50, columns of 80 and a scroll of 100, the second scrolling column
    // starts at 50 + 80 - 100 = 30, partly under the fixed columns.
    return FixedWidth() + m_model.WidthOf(fixed, column) - m_scrollX;
}

int GridGeometry::RowTop(int row) const noexcept
{
    const int fixed = m_model.FixedRowCount();
    if (row < fixed) return m_model.HeightOf(0, row);
    return FixedHeight() + m_model.HeightOf(fixed, row) - m_scrollY;
}

RECT GridGeometry::CellRect(int row, int column) const noexcept
{
    const int left = ColumnLeft(column);
    const int top = RowTop(row);
    return RECT{left, top, left + m_model.ColumnWidth(column), top + m_model.RowHeight(row)};
}

bool GridGeometry::IsCellVisible(int row, int column) const noexcept
{
    if (!m_model.IsValid(row, column)) return false;
    const RECT cell = CellRect(row, column);
    // A scrolling cell counts only from the edge of the fixed part on, since what lies before it
    // is covered. The strict comparison below leaves out cells of no width or height.
    const int minX = column < m_model.FixedColumnCount() ? 0 : FixedWidth();
    const int minY = row < m_model.FixedRowCount() ? 0 : FixedHeight();
    return std::max<int>(cell.left, minX) < std::min<int>(cell.right, m_cx) &&
           std::max<int>(cell.top, minY) < std::min<int>(cell.bottom, m_cy);
}

int GridGeometry::RowAt(int y) const noexcept
{
    if (y < 0 || y >= m_cy) return -1;
    const int fixed = m_model.FixedRowCount();
    const int fixedHeight = FixedHeight();
    // The fixed part is searched from row 0 without the scroll, so a scrolled row lying under it
    // is not found. Rows of height 0 are passed over, because y is never below an unchanged top.
    int top = y < fixedHeight ? 0 : fixedHeight - m_scrollY;
    for (int row = y < fixedHeight ? 0 : fixed; row < m_model.RowCount(); ++row) {
        top += m_model.RowHeight(row);
        if (y < top) return row;
    }
    return -1;
}

int GridGeometry::ColumnAt(int x) const noexcept
{
    if (x < 0 || x >= m_cx) return -1;
    const int fixed = m_model.FixedColumnCount();
    const int fixedWidth = FixedWidth();
    int left = x < fixedWidth ? 0 : fixedWidth - m_scrollX;
    for (int column = x < fixedWidth ? 0 : fixed; column < m_model.ColumnCount(); ++column) {
        left += m_model.ColumnWidth(column);
        if (x < left) return column;
    }
    return -1;
}

int GridGeometry::ScrollFor(int start, int size, int view, int current) noexcept
{
    if (start < current) return start;
    // With a view of 100 at 50, a cell at 140 of size 30 ends at 170, past 150, so the position
    // becomes 70 and the cell ends at the edge. A cell larger than the view is aligned at its
    // start instead.
    if (start + size > current + view) return size > view ? start : start + size - view;
    return current;
}

POINT GridGeometry::ScrollToShow(int row, int column) const noexcept
{
    POINT scroll{m_scrollX, m_scrollY};
    // Fixed or out-of-range indexes leave this axis as it is. Offsets are measured from the first
    // scrolling column, the same origin as m_scrollX.
    if (column >= m_model.FixedColumnCount() && column < m_model.ColumnCount()) {
        scroll.x = ScrollFor(m_model.WidthOf(m_model.FixedColumnCount(), column), m_model.ColumnWidth(column),
                             ViewWidth(), m_scrollX);
    }
    if (row >= m_model.FixedRowCount() && row < m_model.RowCount()) {
        scroll.y = ScrollFor(m_model.HeightOf(m_model.FixedRowCount(), row), m_model.RowHeight(row), ViewHeight(),
                             m_scrollY);
    }
    return scroll;
}

int GridGeometry::ColumnBorderAt(int x, int margin) const noexcept
{
    int found = -1;
    for (int column = 0; column < m_model.ColumnCount(); ++column) {
        const int right = ColumnLeft(column) + m_model.ColumnWidth(column);
        if (column >= m_model.FixedColumnCount() && right <= FixedWidth()) continue;   // scrolled away
        // Later matches overwrite earlier ones, so a column of width 0 wins over the column before
        // it, whose border is at the same place.
        if (std::abs(x - right) <= margin) found = column;
    }
    return found;
}

int GridGeometry::RowBorderAt(int y, int margin) const noexcept
{
    int found = -1;
    for (int row = 0; row < m_model.RowCount(); ++row) {
        const int bottom = RowTop(row) + m_model.RowHeight(row);
        if (row >= m_model.FixedRowCount() && bottom <= FixedHeight()) continue;
        if (std::abs(y - bottom) <= margin) found = row;
    }
    return found;
}

int GridGeometry::FirstVisibleRow() const noexcept
{
    int top = 0;
    for (int row = m_model.FixedRowCount(); row < m_model.RowCount(); ++row) {
        // A partly shown row counts: with rows of 20 and a scroll of 30, the second scrolling row
        // ends at 40 and is returned. Without scrolling rows the result is -1.
        if (top + m_model.RowHeight(row) > m_scrollY) return row;
        top += m_model.RowHeight(row);
    }
    return -1;
}

int GridGeometry::FirstVisibleColumn() const noexcept
{
    int left = 0;
    for (int column = m_model.FixedColumnCount(); column < m_model.ColumnCount(); ++column) {
        if (left + m_model.ColumnWidth(column) > m_scrollX) return column;
        left += m_model.ColumnWidth(column);
    }
    return -1;
}

} // namespace platform

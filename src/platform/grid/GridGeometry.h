#pragma once
// Where the cells of a grid model lie in the client area: the fixed rows and
// columns stay at the top and left, the others are shifted by the scroll
// position (pixels into the scrolling part).

#include <windows.h>

#include "GridModel.h"

namespace platform {

class GridGeometry {
public:
    explicit GridGeometry(const GridModel& model) noexcept : m_model(model) {}

    void SetClientSize(int cx, int cy) noexcept;
    int ClientWidth() const noexcept { return m_cx; }
    int ClientHeight() const noexcept { return m_cy; }

    int FixedWidth() const noexcept { return m_model.WidthOf(0, m_model.FixedColumnCount()); }
    int FixedHeight() const noexcept { return m_model.HeightOf(0, m_model.FixedRowCount()); }
    // Sizes of the scrolling part: all of it and the part the client shows.
    int ScrollingWidth() const noexcept;
    int ScrollingHeight() const noexcept;
    int ViewWidth() const noexcept;
    int ViewHeight() const noexcept;

    int ScrollX() const noexcept { return m_scrollX; }
    int ScrollY() const noexcept { return m_scrollY; }
    int MaxScrollX() const noexcept;
    int MaxScrollY() const noexcept;
    // Clamped to the scrolling range; true when the position changed.
    bool SetScroll(int x, int y) noexcept;
    bool ClampScroll() noexcept { return SetScroll(m_scrollX, m_scrollY); }

    int ColumnLeft(int column) const noexcept;
    int RowTop(int row) const noexcept;
    RECT CellRect(int row, int column) const noexcept;
    // Whether some of the cell is shown (not hidden under the fixed cells or
    // outside the client area).
    bool IsCellVisible(int row, int column) const noexcept;
    // The row or column at a client coordinate; -1 outside them.
    int RowAt(int y) const noexcept;
    int ColumnAt(int x) const noexcept;
    // The scroll position that shows the whole cell (as much as fits).
    POINT ScrollToShow(int row, int column) const noexcept;

    // The column or row whose right or bottom border is within the margin of
    // the coordinate; -1 when none. Of several (hidden ones of width 0), the
    // last.
    int ColumnBorderAt(int x, int margin) const noexcept;
    int RowBorderAt(int y, int margin) const noexcept;

    // The first scrolling row or column shown at the top or left.
    int FirstVisibleRow() const noexcept;
    int FirstVisibleColumn() const noexcept;

private:
    static int ScrollFor(int start, int size, int view, int current) noexcept;

    const GridModel& m_model;
    int m_cx = 0;
    int m_cy = 0;
    int m_scrollX = 0;
    int m_scrollY = 0;
};

} // namespace platform

#pragma once
// Draws the visible part of a grid: the scrolling cells, then the fixed rows
// and columns over them, each clipped to its own area, and the grid
// background beyond the last row and column.

#include <windows.h>

#include "GridGeometry.h"
#include "GridSelection.h"
#include "platform/grid/GridCtrl.h"

namespace platform {

struct GridAppearance {
    int gridLines = GridLinesBoth;
    COLORREF gridBkColour = ::GetSysColor(COLOR_3DFACE);
    COLORREF gridLineColour = RGB(192, 192, 192);
    COLORREF titleTipBackColour = ::GetSysColor(COLOR_INFOBK);
    COLORREF titleTipTextColour = ::GetSysColor(COLOR_INFOTEXT);
    bool trackFocusCell = true;
};

class GridPainter {
public:
    static constexpr int kFocusBorder = 2;

    GridPainter(const GridModel& model, const GridGeometry& geometry, const GridSelection& selection,
                const GridAppearance& appearance) noexcept
        : m_model(model), m_geometry(geometry), m_selection(selection), m_appearance(appearance)
    {}

    void Paint(HDC dc) const;

    // The colours a cell is drawn in (CLR_DEFAULT resolved).
    COLORREF TextColour(int row, int column) const noexcept;
    COLORREF BackColour(int row, int column) const noexcept;

private:
    void PaintArea(HDC dc, const RECT& clip, int firstRow, int lastRow, int firstColumn, int lastColumn) const;
    void PaintCell(HDC dc, int row, int column, const RECT& rect) const;
    void PaintFixedCell(HDC dc, int row, int column, RECT rect) const;
    void PaintText(HDC dc, int row, int column, RECT rect, COLORREF colour) const;
    int LastVisibleRow(int first) const noexcept;
    int LastVisibleColumn(int first) const noexcept;

    const GridModel& m_model;
    const GridGeometry& m_geometry;
    const GridSelection& m_selection;
    const GridAppearance& m_appearance;
};

} // namespace platform

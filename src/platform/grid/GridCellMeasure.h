#pragma once
// The room a cell's text needs, measured with the font of the cell's kind on
// a device context: the text (every line of it) plus the cell's margins and
// the grid line.

#include <windows.h>

#include "GridModel.h"

namespace platform {

class GridCellMeasure {
public:
    // dc: not owned.
    GridCellMeasure(HDC dc, const GridModel& model) noexcept : m_dc(dc), m_model(model) {}

    SIZE CellExtent(int row, int column) const;

private:
    HDC m_dc;
    const GridModel& m_model;
};

} // namespace platform

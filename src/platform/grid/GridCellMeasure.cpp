/*
 * Measures a cell by letting DrawText calculate the rectangle of its text without drawing, then
 * adds margins and grid line. A missing cell measures zero by zero.
 */
#include "GridCellMeasure.h"

#include <algorithm>

#include "platform/gdi/ScopedSelectObject.h"

namespace platform {

SIZE GridCellMeasure::CellExtent(int row, int column) const
{
    const GridCell* cell = m_model.Cell(row, column);
    if (!cell) return SIZE{0, 0};
    ScopedSelectObject font(m_dc, m_model.DefaultCellAt(row, column).GetFont());
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(m_dc, &metrics);
    RECT text{0, 0, 0, 0};
    if (!cell->GetText().empty()) {
        // Measured unbroken: the width a text needs to show whole.
        const UINT format = (cell->GetFormat() & ~(DT_WORDBREAK | DT_END_ELLIPSIS | DT_PATH_ELLIPSIS |
                                                   DT_WORD_ELLIPSIS | DT_MODIFYSTRING)) | DT_CALCRECT;
        ::DrawTextW(m_dc, cell->GetText().c_str(), static_cast<int>(cell->GetText().size()), &text, format);
    }
    const int width = text.right - text.left;
    // An empty or short text still gets the height of one full line, so that a row of empty cells
    // does not collapse.
    const int height = std::max<int>(text.bottom - text.top, metrics.tmHeight + metrics.tmExternalLeading);
    return SIZE{width + 2 * GridModel::kCellMarginX + 1, height + 2 * GridModel::kCellMarginY + 1};
}

} // namespace platform

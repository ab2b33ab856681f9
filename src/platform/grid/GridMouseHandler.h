#pragma once
// Mouse input of a grid window: selecting cells, rows, columns or all by
// clicking and dragging, resizing rows and columns at the borders of their
// headings (a double click there sizes them to their contents), and the
// click notifications to the parent. Resting over a cell whose text is cut
// off shows the text whole in a title tip.

#include <windows.h>

#include "platform/grid/GridTitleTip.h"

namespace platform {

class GridWindow;

class GridMouseHandler {
public:
    static constexpr int kBorderMargin = 3;

    explicit GridMouseHandler(GridWindow& grid) noexcept : m_grid(grid) {}

    void OnLButtonDown(POINT point, UINT keys);
    void OnMouseMove(POINT point, UINT keys);
    void OnLButtonUp(POINT point);
    void OnLButtonDblClk(POINT point);
    void OnRButtonUp(POINT point);
    void HideTitleTip() { m_tip.Hide(); }
    bool IsTitleTipVisible() const noexcept { return m_tip.IsVisible(); }
    // True when the cursor was set (over a heading border or while sizing).
    bool OnSetCursor();
    void OnCaptureChanged() noexcept { m_drag = Drag::None; }
    bool IsDragging() const noexcept { return m_drag != Drag::None; }

private:
    enum class Drag { None, Cells, Rows, Columns, SizeColumn, SizeRow };

    // The heading border under the point: a column's (in the fixed rows) or a
    // row's (in the fixed columns); -1 when none.
    int ColumnBorderAt(POINT point) const;
    int RowBorderAt(POINT point) const;
    void ExtendSelection(int row, int column);
    void NotifyAt(UINT code, POINT point);
    void ShowTitleTip(POINT point);

    GridWindow& m_grid;
    Drag m_drag = Drag::None;
    int m_sizing = -1;       // the row or column being sized
    int m_grabOffset = 0;   // from the pointer to the border it took
    GridTitleTip m_tip;
    int m_tipRow = -1;
    int m_tipColumn = -1;
};

} // namespace platform

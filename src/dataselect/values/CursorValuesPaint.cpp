// Each row of the Values list drawn by the window itself: group headers
// across the whole row with their expand box, labels indented by depth with
// the graph's colour swatch, values right-aligned on the data colours, the
// reference column on the range colour and set bits on their channel's
// colour.
#include "dataselect/values/CursorValuesView.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "data/markers/Range.h"
#include "dataselect/values/CursorValuesControl.h"
#include "display/colors/ColorScheme.h"
#include "platform/gdi/Brush.h"
#include "tdgraph/traces/XYTrace.h"

namespace {

// The box is smaller than the step, so DrawExpandBox centres it: (16 - 9) / 2 leaves 3 pixels
// before it.
constexpr int kIndentStep = 16;     // one tree level, the expand box's size
constexpr int kBoxSide = 9;
constexpr int kSwatchSide = 11;
constexpr int kIconMargin = 2;
// A swatch covers pixels 2 to 12 after the row's indent, so text starting at 20 clears it. Rows
// without a swatch use the same indent, which keeps labels of one depth in line.
constexpr int kTextIndent = kIndentStep + 4;
constexpr int kRightMargin = 3;

// FillRect leaves out the right and bottom edges, so cells sharing an edge coordinate don't
// overlap, and a rect one unit wide gives the one-pixel lines DrawExpandBox needs.
void Fill(HDC dc, const RECT& rect, COLORREF color)
{
    const platform::Brush brush = platform::Brush::Solid(color);
    ::FillRect(dc, &rect, brush.Handle());
}

// Draws the one-pixel border inside the rect and leaves the interior as it was, so it can go over
// a cell that already has its text.
void Frame(HDC dc, const RECT& rect, COLORREF color)
{
    const platform::Brush brush = platform::Brush::Solid(color);
    ::FrameRect(dc, &rect, brush.Handle());
}

// The text centred vertically in the cell, on its own background box.
void DrawCellText(HDC dc, const RECT& cell, int indent, const tstring& text, COLORREF foreground, COLORREF background,
                  bool right)
{
    RECT box{cell.left + indent, cell.top, cell.right - kRightMargin, cell.bottom};
    // Returns before any painting when the column is too narrow or the text is empty, so the
    // caller must have filled the cell itself.
    if (box.right <= box.left || text.empty()) return;
    // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in a
    // channel name as a plain character.
    const UINT format = DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX | DT_VCENTER | (right ? DT_RIGHT : DT_LEFT);
    ::SetTextColor(dc, foreground);
    ::SetBkColor(dc, background);
    ::SetBkMode(dc, OPAQUE);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
}

// The point is the top left of a kIndentStep square, not of the box. For (0, 0) the box runs from
// 3 to 12, its middle is (3 + 12) / 2 = 7, and the bar covers x 5 to 9 at y 7, one pixel clear of
// the frame.
void DrawExpandBox(HDC dc, POINT at, bool collapsed, COLORREF color)
{
    const int offset = (kIndentStep - kBoxSide) / 2;
    const RECT box{at.x + offset, at.y + offset, at.x + offset + kBoxSide, at.y + offset + kBoxSide};
    Frame(dc, box, color);
    const int middleY = (box.top + box.bottom) / 2, middleX = (box.left + box.right) / 2;
    Fill(dc, RECT{box.left + 2, middleY, box.right - 2, middleY + 1}, color);
    // The upright bar turns the minus of an open group into the plus of a collapsed one.
    if (collapsed) Fill(dc, RECT{middleX, box.top + 2, middleX + 1, box.bottom - 2}, color);
}

} // namespace

// Asks the list each time, so it holds outside painting too; the drawing methods use PaintCellRect
// and the stored geometry instead.
RECT CCursorValuesView::GetCellRect(int item, int column) const
{
    RECT rect{};
    m_list.GetSubItemRect(item, column, LVIR_BOUNDS, &rect);
    // The first column's bounds are the whole row's.
    if (column == 0) rect.right = rect.left + m_list.GetColumnWidth(0);
    return rect;
}

// Must run before PaintRowRect, PaintCellRect or DrawItem are used in a paint, and again after a
// scroll, a column resize or a change of columns, since they work from these stored numbers alone.
void CCursorValuesView::ReadPaintGeometry()
{
    // Cleared first so that, if the list has no item 0 to report, the row height becomes 0 instead
    // of keeping the previous paint's value.
    m_geometry.firstRow = RECT{};
    m_list.GetItemRect(0, &m_geometry.firstRow, LVIR_BOUNDS);
    m_geometry.rowHeight = m_geometry.firstRow.bottom - m_geometry.firstRow.top;
    // The columns stand in their own order (the header does not reorder
    // them), each where the one before it ends, as wide as its header item:
    // the header answers without the round trip a message through the
    // list's hook costs.
    const size_t count = m_owner->GetColumns().size();
    m_geometry.lefts.assign(count, 0);
    m_geometry.widths.assign(count, 0);
    int left = m_geometry.firstRow.left;
    for (size_t column = 0; column < count; ++column) {
        m_geometry.lefts[column] = left;
        RECT item{};
        // Without a header or a matching item the width stays 0, and the next column starts at the
        // same left edge.
        if (m_header && m_header.GetItemRect(static_cast<int>(column), &item))
            m_geometry.widths[column] = item.right - item.left;
        left += m_geometry.widths[column];
    }
    m_geometry.listFocused = ::GetFocus() == m_list;
}

// Relies on rows of equal height. The first row's rect already includes the scroll offset: with
// its top at -40 and a height of 20, item 3 starts at -40 + 60 = 20.
RECT CCursorValuesView::PaintRowRect(int item) const
{
    RECT row = m_geometry.firstRow;
    ::OffsetRect(&row, 0, item * m_geometry.rowHeight);
    return row;
}

// The column is not range-checked here; it must be below the column count that ReadPaintGeometry
// last saw.
RECT CCursorValuesView::PaintCellRect(int item, int column) const
{
    const RECT row = PaintRowRect(item);
    const auto index = static_cast<size_t>(column);
    return RECT{m_geometry.lefts[index], row.top, m_geometry.lefts[index] + m_geometry.widths[index], row.bottom};
}

// Gives the whole indent square rather than the smaller drawn box, measured from the list's
// current layout. An index out of range or a row that is not a group gives an empty rect, which
// contains no point.
RECT CCursorValuesView::GetExpandBox(int item) const
{
    const auto& rows = m_owner->GetRows();
    if (item < 0 || item >= static_cast<int>(rows.size()) || rows[static_cast<size_t>(item)].kind != CursorValuesRow::kGroup)
        return RECT{};
    const RECT cell = GetCellRect(item, 0);
    const int left = cell.left + rows[static_cast<size_t>(item)].depth * kIndentStep;
    return RECT{left, cell.top, left + kIndentStep, cell.top + kIndentStep};
}

// The item must be a valid index into the owner's visible rows, and the geometry must be current.
void CCursorValuesView::DrawItem(HDC dc, int item, bool focused)
{
    const auto& rows = m_owner->GetRows();
    const CursorValuesRow& row = rows[static_cast<size_t>(item)];
    const COLORREF dataBack = m_owner->GetSchemeColor(kCptDataBackground);
    const COLORREF dataFore = m_owner->GetSchemeColor(kCptDataForeground);
    const COLORREF headBack = m_owner->GetSchemeColor(kCptDataHeadingBackground);
    const COLORREF headFore = m_owner->GetSchemeColor(kCptDataHeadingForeground);
    const RECT whole = PaintRowRect(item);
    if (row.kind == CursorValuesRow::kGroup) {
        // The header spans every column.
        Fill(dc, whole, headBack);
        const int indent = row.depth * kIndentStep;
        DrawExpandBox(dc, POINT{whole.left + indent, whole.top}, row.collapsed, headFore);
        DrawCellText(dc, whole, indent + kIndentStep + 2, row.label, headFore, headBack, false);
    } else {
        const int count = static_cast<int>(m_owner->GetColumns().size());
        for (int column = 0; column < count; ++column) DrawCell(dc, item, column, dataBack, dataFore);
    }
    // Drawn last because the fills would cover it. DrawFocusRect inverts pixels, so a second call
    // on the same rect would erase it.
    if (focused) ::DrawFocusRect(dc, &whole);
}

// Each branch fills the cell before drawing in it, because DrawCellText may return without
// touching the background.
void CCursorValuesView::DrawCell(HDC dc, int item, int columnIndex, COLORREF back, COLORREF fore)
{
    const CursorValuesRow& row = m_owner->GetRows()[static_cast<size_t>(item)];
    const CursorValuesColumn& column = m_owner->GetColumns()[static_cast<size_t>(columnIndex)];
    const RECT cell = PaintCellRect(item, columnIndex);
    if (column.kind == CursorValuesColumn::kLabel) {
        Fill(dc, cell, back);
        const int indent = row.depth * kIndentStep;
        if (row.IsChannel() && row.shownInGraph) {
            // Centres the swatch: in a cell from 0 to 20 it starts at (20 - 11) / 2 = 4 and ends
            // before 15.
            const int top = (cell.top + cell.bottom - kSwatchSide) / 2;
            const int left = cell.left + indent + kIconMargin;
            Fill(dc, RECT{left, top, left + kSwatchSide, top + kSwatchSide}, row.color);
        }
        DrawCellText(dc, cell, indent + kTextIndent, row.label, fore, back, false);
        return;
    }
    if (!column.IsData()) {
        Fill(dc, cell, back);
        return;
    }
    if (row.kind == CursorValuesRow::kRangeInfo) {
        // The data column's title: the range's name on the heading colour.
        Fill(dc, cell, back);
        // The one-pixel inset leaves a rim of data background, so the titles of neighbouring
        // columns stay apart.
        RECT inner = cell;
        ::InflateRect(&inner, -1, -1);
        const COLORREF headBack = m_owner->GetSchemeColor(kCptDataHeadingBackground);
        Fill(dc, inner, headBack);
        const tstring name = column.range ? column.range->GetName() : tstring();
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, m_owner->GetSchemeColor(kCptDataHeadingForeground));
        tstring text = name;
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inner,
                    DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        return;
    }
    const bool reference = columnIndex == m_owner->GetReferenceColumn();
    const COLORREF fill = reference ? m_owner->GetSchemeColor(kCptDataRangeBackground) : back;
    Fill(dc, cell, fill);
    COLORREF textFore = fore, textBack = fill, bit = 0;
    // The bit's colour goes behind the text only, as the cell is already filled; the text takes
    // the data background colour to stand out against it.
    if (m_owner->GetBitHighlight(item, columnIndex, bit)) {
        textBack = bit;
        textFore = back;
    }
    DrawCellText(dc, cell, 0, m_owner->GetCellText(item, columnIndex), textFore, textBack, true);
    // The active trace of its pane framed in the first data column.
    if (columnIndex == 1 && row.trace >= 0) {
        // The row holds only positions, so the trace is looked up at each paint and may be null if
        // the graph has changed since the rows were built.
        CXYTrace* trace = m_owner->GetRowTrace(item);
        if (trace && trace->IsActive()) {
            RECT frame = cell;
            ::InflateRect(&frame, -1, -1);
            Frame(dc, frame, fore);
        }
    }
}

// The rest of the list under the rows on the data background.
bool CCursorValuesView::PaintListBackground(HDC dc)
{
    const int count = static_cast<int>(m_owner->GetRows().size());
    // False tells the caller that nothing was painted. The test must also come before the clamps,
    // whose upper bound would be -1 with no rows.
    if (count == 0) return false;
    RECT client{};
    ::GetClientRect(m_list, &client);
    const int top = std::clamp(m_list.GetTopIndex(), 0, count - 1);
    // The page count covers whole rows only, so top plus page reaches a partly visible last row.
    // With 10 rows, top 4 and page 8, 12 is clamped to 9.
    const int bottom = std::clamp(top + m_list.GetCountPerPage(), 0, count - 1);
    RECT last{};
    m_list.GetItemRect(bottom, &last, LVIR_BOUNDS);
    const COLORREF back = m_owner->GetSchemeColor(kCptDataBackground);
    if (last.bottom < client.bottom) Fill(dc, RECT{client.left, last.bottom, client.right, client.bottom}, back);
    // Stops at the last row's bottom, where the strip filled above takes over across the full
    // width.
    if (last.right < client.right) Fill(dc, RECT{last.right, client.top, client.right, last.bottom}, back);
    return true;
}

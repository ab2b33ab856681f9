/*
 * Stores the cells with their row heights, column widths and a running total of each, and keeps
 * all of these in step through inserts, deletes and resizes. The lengths of the height and width
 * vectors serve as the row and column counts, so the cells must change in the same method as they
 * do. Fixed rows and columns are the leading ones: setting their number rewrites the cells' state
 * bits, while an insert or delete among them adjusts the count. The default cells supply the
 * format of new cells and the size of new rows and columns.
 */
#include "GridModel.h"

#include <algorithm>
#include <climits>
#include <numeric>

#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"

namespace platform {
namespace {

constexpr int kAverageCharsPerCell = 12;
constexpr UINT kFixedStateBits = GridCellFixed | GridCellFixedRow | GridCellFixedColumn;

} // namespace

// Gives the three heading kinds button colours and leaves the ordinary kind, index 0, as
// constructed. SetFont also measures the default sizes, so it has to run before the first row is
// inserted.
GridModel::GridModel()
{
    for (bool fixedRow : {false, true}) {
        for (bool fixedColumn : {false, true}) {
            if (!fixedRow && !fixedColumn) continue;
            GridDefaultCell& cell = DefaultCell(fixedRow, fixedColumn);
            cell.SetBackColour(::GetSysColor(COLOR_BTNFACE));
            cell.SetTextColour(::GetSysColor(COLOR_BTNTEXT));
        }
    }
    SetFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
}

void GridModel::SetFont(HFONT font) noexcept
{
    for (GridDefaultCell& cell : m_defaults) cell.SetFont(font);
    MeasureDefaultSizes(font);
}

// Derives the default sizes from the font: with an average character width of 6, a column gets 12
// * 6 + 2 * 4 = 80. Rows and columns already present keep their sizes. When the metrics can't be
// read, the former defaults stay.
void GridModel::MeasureDefaultSizes(HFONT font)
{
    ClientDC screen(nullptr);
    TEXTMETRICW metrics{};
    {
        ScopedSelectObject selected(screen, font);
        if (!screen.GetTextMetrics(&metrics)) return;
    }
    const int height = metrics.tmHeight + metrics.tmExternalLeading + 2 * kCellMarginY;
    const int width = kAverageCharsPerCell * metrics.tmAveCharWidth + 2 * kCellMarginX;
    for (GridDefaultCell& cell : m_defaults) {
        cell.SetHeight(height);
        cell.SetWidth(width);
    }
}

std::unique_ptr<GridCell> GridModel::MakeCell(int row, int column) const
{
    auto cell = std::make_unique<GridCell>(m_numericCells);
    cell->SetFormat(DefaultCellAt(row, column).GetFormat());
    UINT state = 0;
    if (row < m_fixedRows) state |= GridCellFixed | GridCellFixedRow;
    if (column < m_fixedColumns) state |= GridCellFixed | GridCellFixedColumn;
    cell->SetState(state);
    return cell;
}

void GridModel::UpdateFixedStates()
{
    for (int row = 0; row < RowCount(); ++row) {
        for (int column = 0; column < ColumnCount(); ++column) {
            GridCell& cell = *m_cells[row][column];
            UINT state = cell.GetState() & ~kFixedStateBits;
            if (row < m_fixedRows) state |= GridCellFixed | GridCellFixedRow;
            if (column < m_fixedColumns) state |= GridCellFixed | GridCellFixedColumn;
            // Headings can't be selected or hold the focus, so a cell that becomes fixed drops
            // both bits. GridSelection's own focus position is untouched here; its Revalidate
            // clears it.
            if (state & GridCellFixed) state &= ~(GridCellSelected | GridCellFocused);
            cell.SetState(state);
        }
    }
}

bool GridModel::SetRowCount(int count)
{
    if (count < 0 || count < m_fixedRows) return false;
    while (RowCount() > count) DeleteRow(RowCount() - 1);
    while (RowCount() < count) InsertRow(-1);
    return true;
}

bool GridModel::SetColumnCount(int count)
{
    if (count < 0 || count < m_fixedColumns) return false;
    while (ColumnCount() > count) DeleteColumn(ColumnCount() - 1);
    while (ColumnCount() < count) InsertColumn(-1);
    return true;
}

bool GridModel::SetFixedRowCount(int count)
{
    if (count < 0 || count > RowCount()) return false;
    m_fixedRows = count;
    UpdateFixedStates();
    return true;
}

bool GridModel::SetFixedColumnCount(int count)
{
    if (count < 0 || count > ColumnCount()) return false;
    m_fixedColumns = count;
    UpdateFixedStates();
    return true;
}

int GridModel::InsertRow(int row)
{
    if (row < 0) row = RowCount();
    if (row > RowCount()) return -1;
    std::vector<std::unique_ptr<GridCell>> cells;
    cells.reserve(ColumnCount());
    // The cells are made while m_fixedRows still has its old value. With 2 fixed rows, a row
    // inserted at 1 becomes a heading and makes them 3, while one inserted at 2 is the first
    // scrolling row.
    for (int column = 0; column < ColumnCount(); ++column) cells.push_back(MakeCell(row, column));
    m_cells.insert(m_cells.begin() + row, std::move(cells));
    m_rowHeights.insert(m_rowHeights.begin() + row, DefaultCell(false, false).GetHeight());
    m_totalHeight += m_rowHeights[row];
    // A row inserted among the fixed ones is a fixed row too.
    if (row < m_fixedRows) ++m_fixedRows;
    return row;
}

int GridModel::InsertColumn(int column)
{
    if (column < 0) column = ColumnCount();
    if (column > ColumnCount()) return -1;
    // With no rows yet, just the width is recorded; InsertRow later fills its row up to
    // ColumnCount().
    for (int row = 0; row < RowCount(); ++row) m_cells[row].insert(m_cells[row].begin() + column, MakeCell(row, column));
    m_columnWidths.insert(m_columnWidths.begin() + column, DefaultCell(false, false).GetWidth());
    m_totalWidth += m_columnWidths[column];
    if (column < m_fixedColumns) ++m_fixedColumns;
    return column;
}

bool GridModel::DeleteRow(int row)
{
    if (row < 0 || row >= RowCount()) return false;
    m_cells.erase(m_cells.begin() + row);
    // The height must leave the total before its entry is erased, or the wrong row's height would
    // be subtracted.
    m_totalHeight -= m_rowHeights[row];
    m_rowHeights.erase(m_rowHeights.begin() + row);
    if (row < m_fixedRows) --m_fixedRows;
    return true;
}

bool GridModel::DeleteColumn(int column)
{
    if (column < 0 || column >= ColumnCount()) return false;
    for (auto& cells : m_cells) cells.erase(cells.begin() + column);
    m_totalWidth -= m_columnWidths[column];
    m_columnWidths.erase(m_columnWidths.begin() + column);
    if (column < m_fixedColumns) --m_fixedColumns;
    return true;
}

void GridModel::DeleteAll()
{
    m_cells.clear();
    m_rowHeights.clear();
    m_columnWidths.clear();
    m_totalHeight = m_totalWidth = 0;
    m_fixedRows = 0;
    m_fixedColumns = 0;
}

GridCell* GridModel::Cell(int row, int column) const noexcept
{
    return IsValid(row, column) ? m_cells[row][column].get() : nullptr;
}

// The assignment to the slot destroys the old cell, so a pointer obtained earlier from Cell()
// dangles afterwards. The state is copied separately to keep the selection, focus and fixed bits.
bool GridModel::ReplaceCell(int row, int column, bool numeric)
{
    if (!IsValid(row, column)) return false;
    auto& slot = m_cells[row][column];
    auto cell = std::make_unique<GridCell>(numeric);
    cell->CopyContentFrom(*slot);
    cell->SetState(slot->GetState());
    slot = std::move(cell);
    return true;
}

int GridModel::RowHeight(int row) const noexcept
{
    return row >= 0 && row < RowCount() ? m_rowHeights[row] : -1;
}

int GridModel::ColumnWidth(int column) const noexcept
{
    return column >= 0 && column < ColumnCount() ? m_columnWidths[column] : -1;
}

bool GridModel::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= RowCount() || height < 0) return false;
    m_totalHeight += static_cast<long long>(height) - m_rowHeights[row];
    m_rowHeights[row] = height;
    return true;
}

bool GridModel::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= ColumnCount() || width < 0) return false;
    m_totalWidth += static_cast<long long>(width) - m_columnWidths[column];
    m_columnWidths[column] = width;
    return true;
}

// Expects 0 <= first <= last <= sizes.size(), which HeightOf and WidthOf ensure by clamping.
int GridModel::SumOf(const std::vector<int>& sizes, long long total, int first, int last) noexcept
{
    // The scrolling extent (everything after the few fixed ones) is asked for
    // after every change: from the kept total it costs the fixed part only.
    const int count = static_cast<int>(sizes.size());
    long long sum = 0;
    // For 1000 rows and first = 2, two heights are subtracted from the total instead of 998 being
    // added. With first = 600 the test 600 < 400 fails and the last 400 are added directly.
    if (last == count && first < count - first) {
        sum = total - std::accumulate(sizes.begin(), sizes.begin() + first, 0LL);
    } else {
        sum = std::accumulate(sizes.begin() + first, sizes.begin() + last, 0LL);
    }
    // Three rows of 1,000,000,000 sum to 3,000,000,000 and come back as INT_MAX.
    return static_cast<int>(std::min<long long>(sum, INT_MAX));
}

int GridModel::HeightOf(int first, int last) const noexcept
{
    first = std::clamp(first, 0, RowCount());
    // Clamping against the corrected first makes a reversed range empty: with 10 rows, HeightOf(5,
    // 3) turns last into 5 and returns 0.
    last = std::clamp(last, first, RowCount());
    return SumOf(m_rowHeights, m_totalHeight, first, last);
}

int GridModel::WidthOf(int first, int last) const noexcept
{
    first = std::clamp(first, 0, ColumnCount());
    last = std::clamp(last, first, ColumnCount());
    return SumOf(m_columnWidths, m_totalWidth, first, last);
}

} // namespace platform

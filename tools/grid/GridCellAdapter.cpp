/*
 * Reads and writes one cell of a grid by looking it up again for each access. The accessors share
 * Cell, which picks either a default cell or the cell at the stored position; when it finds none,
 * getters answer a neutral value and setters do nothing.
 */
#include "GridCellAdapter.h"

CGridCellAdapter::CGridCellAdapter(platform::GridCtrl& grid, int row, int column) noexcept
    : m_grid(grid), m_row(row), m_column(column)
{
}

// The position -1, -1 is what GetRow and GetColumn report for a default cell; the lookup itself
// goes by the m_defaultCell flag.
CGridCellAdapter::CGridCellAdapter(platform::GridCtrl& grid, bool fixedRow, bool fixedColumn) noexcept
    : m_grid(grid), m_row(-1), m_column(-1), m_defaultCell(true), m_fixedRow(fixedRow), m_fixedColumn(fixedColumn)
{
}

// Deletes only the accessor; the grid and its cell stay.
void CGridCellAdapter::Release()
{
    delete this;
}

// The result may be null and is meant for the current call only, since a later change to the grid
// can replace or remove the cell.
platform::GridCell* CGridCellAdapter::Cell() const noexcept
{
    if (m_defaultCell) return m_grid.GetDefaultCell(m_fixedRow, m_fixedColumn);
    return m_grid.GetCell(m_row, m_column);
}

// Never null: without a cell the answer is an empty string. The caller does not own the text and
// should not keep the pointer across changes to the cell.
LPCWSTR CGridCellAdapter::GetText()
{
    const platform::GridCell* cell = Cell();
    return cell ? cell->GetText().c_str() : L"";
}

void CGridCellAdapter::SetText(LPCWSTR text)
{
    platform::GridCell* cell = Cell();
    if (!cell) return;
    try {
        cell->SetText(text ? text : L"");
    } catch (...) {
        // out of memory: the cell keeps its text
    }
}

LPARAM CGridCellAdapter::GetData()
{
    const platform::GridCell* cell = Cell();
    return cell ? cell->GetData() : 0;
}

void CGridCellAdapter::SetData(LPARAM data)
{
    if (platform::GridCell* cell = Cell()) cell->SetData(data);
}

UINT CGridCellAdapter::GetState()
{
    const platform::GridCell* cell = Cell();
    return cell ? cell->GetState() : 0;
}

void CGridCellAdapter::SetState(UINT state)
{
    if (platform::GridCell* cell = Cell()) cell->SetState(state);
}

UINT CGridCellAdapter::GetFormat()
{
    const platform::GridCell* cell = Cell();
    return cell ? cell->GetFormat() : 0;
}

void CGridCellAdapter::SetFormat(UINT format)
{
    if (platform::GridCell* cell = Cell()) cell->SetFormat(format);
}

// CLR_DEFAULT stands for no cell here, because 0 would be a real colour, black.
COLORREF CGridCellAdapter::GetTextColour()
{
    const platform::GridCell* cell = Cell();
    return cell ? cell->GetTextColour() : CLR_DEFAULT;
}

void CGridCellAdapter::SetTextColour(COLORREF colour)
{
    if (platform::GridCell* cell = Cell()) cell->SetTextColour(colour);
}

COLORREF CGridCellAdapter::GetBackColour()
{
    const platform::GridCell* cell = Cell();
    return cell ? cell->GetBackColour() : CLR_DEFAULT;
}

void CGridCellAdapter::SetBackColour(COLORREF colour)
{
    if (platform::GridCell* cell = Cell()) cell->SetBackColour(colour);
}

BOOL CGridCellAdapter::IsNumeric()
{
    const platform::GridCell* cell = Cell();
    return cell && cell->IsNumeric() ? TRUE : FALSE;
}

// Changes the type through the grid, by position, rather than on the cell. A negative index comes
// back as it is, the row first: (-1, -1) gives -1 and (3, -2) gives -2, so callers can tell this
// from TRUE and FALSE.
int CGridCellAdapter::SetNumeric(BOOL numeric)
{
    // Default cells, and positions no grid has, answer the negative index.
    if (IsBelowZero()) return m_row < 0 ? m_row : m_column;
    try {
        return m_grid.SetCellType(m_row, m_column, numeric != FALSE) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

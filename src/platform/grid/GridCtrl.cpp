/*
 * Passes the public grid calls on to a window object held behind a pointer. Reads go to the
 * window's model, selection or appearance, while edits, focus moves, scrolling and drawing are
 * calls on the window itself. Most changes to rows, columns, sizes and cell types are wrapped in a
 * function and given to ChangeStructure, whose result the caller gets back. A few settings are
 * written straight into the model or the appearance, and those setters do nothing beyond the
 * store.
 */
#include "platform/grid/GridCtrl.h"

#include "GridWindow.h"

namespace platform {

// Adds nothing to GridWindow; it gives it a name nested in GridCtrl, so the class can own it
// through a pointer to a type that is complete only in this source file.
class GridCtrl::Impl : public GridWindow {
public:
    using GridWindow::GridWindow;
};

// Builds the object but no window, which is left to Create. Nothing in this file resets m_impl, so
// the calls below use it without a null test.
GridCtrl::GridCtrl(int rows, int columns, int fixedRows, int fixedColumns)
    : m_impl(std::make_unique<Impl>(rows, columns, fixedRows, fixedColumns))
{}

// Defaulted here and not in the class, because deleting through the unique_ptr needs the complete
// Impl.
GridCtrl::~GridCtrl() = default;

bool GridCtrl::Create(HWND parent, UINT id, DWORD style, const RECT& rect)
{
    return m_impl->CreateGrid(parent, id, style, rect);
}

bool GridCtrl::DestroyWindow() { return m_impl->DestroyGrid(); }
// Read from the window on each call; no second copy is kept here that could go stale.
HWND GridCtrl::GetHwnd() const noexcept { return m_impl->m_hWnd; }

int GridCtrl::InsertColumn(const wchar_t* heading, UINT format, int column)
{
    return m_impl->InsertColumn(heading, format, column);
}

bool GridCtrl::DeleteColumn(int column)
{
    // The lambda refers to this call's parameters, so ChangeStructure has to run it before
    // returning and must not keep it for later. The same holds for the other capturing lambdas
    // below.
    return m_impl->ChangeStructure([&](GridModel& model) { return model.DeleteColumn(column); });
}

int GridCtrl::InsertRow(const wchar_t* heading, int row) { return m_impl->InsertRow(heading, row); }

bool GridCtrl::DeleteRow(int row)
{
    return m_impl->ChangeStructure([&](GridModel& model) { return model.DeleteRow(row); });
}

bool GridCtrl::DeleteAllItems()
{
    return m_impl->ChangeStructure([](GridModel& model) {
        model.DeleteAll();
        // DeleteAll's result is not used; the lambda reports success even when the grid was
        // already empty.
        return true;
    });
}

// Fixed rows are counted too: GridGeometry takes the first FixedRowCount() rows as fixed and the
// rest as scrolling, so 10 rows with 1 fixed leave 9 that scroll. Columns work alike.
int GridCtrl::GetRowCount() const noexcept { return m_impl->Model().RowCount(); }

bool GridCtrl::SetRowCount(int count)
{
    return m_impl->ChangeStructure([&](GridModel& model) { return model.SetRowCount(count); });
}

int GridCtrl::GetColumnCount() const noexcept { return m_impl->Model().ColumnCount(); }

bool GridCtrl::SetColumnCount(int count)
{
    return m_impl->ChangeStructure([&](GridModel& model) { return model.SetColumnCount(count); });
}

int GridCtrl::GetFixedRowCount() const noexcept { return m_impl->Model().FixedRowCount(); }

bool GridCtrl::SetFixedRowCount(int count)
{
    return m_impl->ChangeStructure([&](GridModel& model) { return model.SetFixedRowCount(count); });
}

int GridCtrl::GetFixedColumnCount() const noexcept { return m_impl->Model().FixedColumnCount(); }

bool GridCtrl::SetFixedColumnCount(int count)
{
    return m_impl->ChangeStructure([&](GridModel& model) { return model.SetFixedColumnCount(count); });
}

int GridCtrl::GetRowHeight(int row) const noexcept { return m_impl->Model().RowHeight(row); }

bool GridCtrl::SetRowHeight(int row, int height)
{
    // A height shifts the rows below it and alters the scrolling range, both of which GridGeometry
    // derives from the model. A new size therefore takes the same route as an added or deleted
    // row.
    return m_impl->ChangeStructure([&](GridModel& model) { return model.SetRowHeight(row, height); });
}

int GridCtrl::GetColumnWidth(int column) const noexcept { return m_impl->Model().ColumnWidth(column); }

bool GridCtrl::SetColumnWidth(int column, int width)
{
    return m_impl->ChangeStructure([&](GridModel& model) { return model.SetColumnWidth(column, width); });
}

void GridCtrl::AutoSize(int style) { m_impl->AutoSize(style); }
bool GridCtrl::AutoSizeColumn(int column, int style) { return m_impl->AutoSizeColumn(column, style); }
bool GridCtrl::AutoSizeRow(int row, int style) { return m_impl->AutoSizeRow(row, style); }

// Hands out the model's own cell, so writes through the pointer bypass ChangeStructure. Test it
// for null, as GridEditor does, and fetch it again after a structural change instead of keeping
// it.
GridCell* GridCtrl::GetCell(int row, int column) const noexcept { return m_impl->Model().Cell(row, column); }

GridDefaultCell* GridCtrl::GetDefaultCell(bool fixedRow, bool fixedColumn) noexcept
{
    // The address of a reference, so never null; changes made through it land in the model's own
    // default cell.
    return &m_impl->Model().DefaultCell(fixedRow, fixedColumn);
}

bool GridCtrl::SetCellType(int row, int column, bool numeric)
{
    // Replaces the cell, so a pointer got earlier from GetCell for this position must not be used
    // afterwards.
    return m_impl->ChangeStructure([&](GridModel& model) { return model.ReplaceCell(row, column, numeric); });
}

void GridCtrl::SetDefaultCellType(bool numeric) noexcept { m_impl->Model().SetDefaultCellType(numeric); }
bool GridCtrl::GetDefaultCellType() const noexcept { return m_impl->Model().DefaultCellType(); }

void GridCtrl::Refresh() { m_impl->Refresh(); }
void GridCtrl::SetRedraw(bool allow, bool resetScrollBars) { m_impl->SetRedraw(allow, resetScrollBars); }
bool GridCtrl::GetRedraw() const noexcept { return m_impl->GetRedraw(); }
void GridCtrl::ResetScrollBars() { m_impl->ResetScrollBars(); }
void GridCtrl::EnsureVisible(int row, int column) { m_impl->EnsureVisible(row, column); }
bool GridCtrl::IsCellVisible(int row, int column) const { return m_impl->IsCellVisible(row, column); }
bool GridCtrl::GetCellRect(int row, int column, RECT& rect) const { return m_impl->GetCellRect(row, column, rect); }
bool GridCtrl::HitTest(POINT point, int& row, int& column) const { return m_impl->HitTest(point, row, column); }

bool GridCtrl::IsCellEditable(int row, int column) const noexcept { return m_impl->IsCellEditable(row, column); }
bool GridCtrl::IsCellSelected(int row, int column) const noexcept
{
    return m_impl->Selection().IsSelected(row, column);
}
int GridCtrl::GetSelectedCount() const noexcept { return m_impl->Selection().Count(); }

void GridCtrl::GetFocusCell(int& row, int& column) const noexcept
{
    // Both outputs are written on every call, also without a focus cell; they then hold whatever
    // the selection keeps for that case.
    row = m_impl->Selection().FocusRow();
    column = m_impl->Selection().FocusColumn();
}

void GridCtrl::SetFocusCell(int row, int column) { m_impl->SetFocusCell(row, column); }

void GridCtrl::SetSelectedRange(int minRow, int minColumn, int maxRow, int maxColumn)
{
    m_impl->SetSelectedRange(minRow, minColumn, maxRow, maxColumn);
}

// A range of -1 names no cell. Clearing takes the same path as setting a range, so whatever the
// window does about a changed selection is not repeated here.
void GridCtrl::ClearSelection() { m_impl->SetSelectedRange(-1, -1, -1, -1); }
void GridCtrl::SetListMode(bool on) noexcept { m_impl->SetListMode(on); }
bool GridCtrl::GetListMode() const noexcept { return m_impl->GetListMode(); }
void GridCtrl::SetTrackFocusCell(bool on) noexcept { m_impl->Appearance().trackFocusCell = on; }
bool GridCtrl::GetTrackFocusCell() const noexcept { return m_impl->Appearance().trackFocusCell; }
void GridCtrl::SetEditable(bool editable) noexcept { m_impl->SetEditable(editable); }
bool GridCtrl::IsEditable() const noexcept { return m_impl->IsEditable(); }

// The keyboard handler passes 0 for F2 and Enter and the typed character otherwise. In the
// in-place editor 0 keeps the cell's text and selects it, while another value replaces it: L'5'
// opens on "5" alone if the cell takes that character.
bool GridCtrl::EditCell(int row, int column, wchar_t firstChar) { return m_impl->EditCell(row, column, firstChar); }
void GridCtrl::EndEditing(bool accept) { m_impl->EndEditing(accept); }
bool GridCtrl::IsEditing() const noexcept { return m_impl->IsEditing(); }

int GridCtrl::GetGridLines() const noexcept { return m_impl->Appearance().gridLines; }
// Goes through the window, unlike the colour setters below, which only store their value and ask
// for no repaint.
void GridCtrl::SetGridLines(int lines) { m_impl->SetGridLines(lines); }
COLORREF GridCtrl::GetGridBkColour() const noexcept { return m_impl->Appearance().gridBkColour; }
void GridCtrl::SetGridBkColour(COLORREF colour) noexcept { m_impl->Appearance().gridBkColour = colour; }
COLORREF GridCtrl::GetGridLineColour() const noexcept { return m_impl->Appearance().gridLineColour; }
void GridCtrl::SetGridLineColour(COLORREF colour) noexcept { m_impl->Appearance().gridLineColour = colour; }
COLORREF GridCtrl::GetTitleTipBackColour() const noexcept { return m_impl->Appearance().titleTipBackColour; }
void GridCtrl::SetTitleTipBackColour(COLORREF colour) noexcept { m_impl->Appearance().titleTipBackColour = colour; }
COLORREF GridCtrl::GetTitleTipTextColour() const noexcept { return m_impl->Appearance().titleTipTextColour; }
void GridCtrl::SetTitleTipTextColour(COLORREF colour) noexcept { m_impl->Appearance().titleTipTextColour = colour; }

void GridCtrl::Draw(HDC dc) { m_impl->Draw(dc); }

} // namespace platform

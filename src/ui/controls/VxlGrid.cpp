/*
 * Wraps a grid object obtained from a separate module and makes its window behave like the other
 * controls here. The grid creates its own window, which this class then subclasses, so focus
 * changes and reflected notifications arrive in ProcessWindowMessage and go out as events carrying
 * row and column. Cells are handed out as move-only style references that release the underlying
 * cell when they end. The module may yield no grid, so calls check m_grid first and fall back to a
 * neutral result such as false, 0, -1 or an empty reference.
 */
#include "ui/controls/VxlGrid.h"

#include <utility>

#include "GridModule.h"

namespace {

constexpr UINT kNewColumnFormat = DT_VCENTER | DT_SINGLELINE;
constexpr UINT kNoControlId = static_cast<UINT>(-1);

} // namespace

// A reference holds one count on its cell and gives it back here. An empty or moved-from reference
// holds null and releases nothing.
CVxlGridCellRef::~CVxlGridCellRef()
{
    if (m_cell) m_cell->Release();
}

CVxlGridCellRef::CVxlGridCellRef(CVxlGridCellRef&& other) noexcept : m_cell(std::exchange(other.m_cell, nullptr)) {}

CVxlGridCellRef& CVxlGridCellRef::operator=(CVxlGridCellRef&& other) noexcept
{
    // Without this check a self-move would release the cell and then keep the pointer to it.
    if (this != &other) {
        if (m_cell) m_cell->Release();
        m_cell = std::exchange(other.m_cell, nullptr);
    }
    return *this;
}

int CVxlGridCellRef::GetRow() const { return m_cell ? m_cell->GetRow() : -1; }
int CVxlGridCellRef::GetColumn() const { return m_cell ? m_cell->GetColumn() : -1; }

tstring CVxlGridCellRef::GetText() const
{
    // Null can come from an empty reference or from the cell itself; both turn into an empty
    // string, so callers never see the difference.
    const wchar_t* text = m_cell ? m_cell->GetText() : nullptr;
    return tstring(text ? text : L"");
}

void CVxlGridCellRef::SetText(const wchar_t* text)
{
    if (m_cell) m_cell->SetText(text ? text : L"");
}

LPARAM CVxlGridCellRef::GetData() const { return m_cell ? m_cell->GetData() : 0; }
void CVxlGridCellRef::SetData(LPARAM data)
{
    if (m_cell) m_cell->SetData(data);
}

UINT CVxlGridCellRef::GetFormat() const { return m_cell ? m_cell->GetFormat() : 0; }
void CVxlGridCellRef::SetFormat(UINT format)
{
    if (m_cell) m_cell->SetFormat(format);
}

UINT CVxlGridCellRef::GetState() const { return m_cell ? m_cell->GetState() : 0; }
void CVxlGridCellRef::SetState(UINT state)
{
    if (m_cell) m_cell->SetState(state);
}

// CLR_DEFAULT doubles as the answer of an empty reference, so it does not prove that a cell
// exists.
COLORREF CVxlGridCellRef::GetTextColour() const { return m_cell ? m_cell->GetTextColour() : CLR_DEFAULT; }
void CVxlGridCellRef::SetTextColour(COLORREF colour)
{
    if (m_cell) m_cell->SetTextColour(colour);
}

COLORREF CVxlGridCellRef::GetBackColour() const { return m_cell ? m_cell->GetBackColour() : CLR_DEFAULT; }
void CVxlGridCellRef::SetBackColour(COLORREF colour)
{
    if (m_cell) m_cell->SetBackColour(colour);
}

bool CVxlGridCellRef::IsNumeric() const { return m_cell && m_cell->IsNumeric(); }
void CVxlGridCellRef::SetNumeric(bool numeric)
{
    if (m_cell) m_cell->SetNumeric(numeric);
}

// Reads the whole format, changes the given bits and writes it back, leaving the others alone.
// With format 0x24, turning bit 0x20 off writes 0x04, and turning 0x01 on writes 0x25.
void CVxlGridCellRef::SetFormatBit(UINT bit, bool on)
{
    const UINT format = GetFormat();
    SetFormat(on ? (format | bit) : (format & ~bit));
}

CVxlGrid::CVxlGrid() : m_grid(ui_detail::CreateGridFromModule())
{
    m_defaultCX.SetFromInt(320);
    m_defaultCY.SetFromInt(200);
    m_tabStop.SetFromInt(TRUE);
}

// The window has to go before the grid is released, because DestroyWindow works through m_grid.
CVxlGrid::~CVxlGrid()
{
    DestroyWindow();
    if (m_grid) m_grid->Release();
}

// Calling this again is harmless: a grid that already has a window returns that handle. kInCreate
// is set only while CreateHwnd runs.
HWND CVxlGrid::Create()
{
    if (!m_grid) return nullptr;
    if (HWND existing = m_grid->GetHwnd()) return existing;
    m_flags |= kInCreate;
    CreateHwnd();
    m_flags &= ~kInCreate;
    return m_hWnd;
}

// The grid makes the window and this object attaches to it afterwards, so messages sent during the
// grid's own creation do not pass through ProcessWindowMessage. Font and border are applied only
// once subclassing has succeeded.
void CVxlGrid::CreateHwnd()
{
    if (!m_grid || m_grid->GetHwnd()) return;
    m_grid->Create(GetParentHwnd(), kNoControlId, GetWndStyle());
    HWND hwnd = m_grid->GetHwnd();
    if (!hwnd) return;
    if (!SubclassWindow(hwnd)) {
        // A window this object cannot see the messages of would fire none of
        // its events.
        m_grid->DestroyWindow();
        return;
    }
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetHandle()), FALSE);
    // Swaps the sunken client edge for the thinner static edge. SWP_FRAMECHANGED is needed for
    // Windows to recalculate the frame after a style change.
    ModifyStyleEx(WS_EX_CLIENTEDGE, WS_EX_STATICEDGE, SWP_FRAMECHANGED);
}

void CVxlGrid::DestroyWindow()
{
    if (!m_grid || !m_grid->GetHwnd()) return;
    // Detaching comes first, so the messages of the window's destruction no longer run through
    // this object.
    UnsubclassWindow();
    m_grid->DestroyWindow();
}

DWORD CVxlGrid::GetWndStyle()
{
    return CVxlWindow::GetWndStyle() | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}

bool CVxlGrid::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD mapId)
{
    if (mapId == 0) {
        switch (message) {
        case WM_SETFOCUS:
            OnSetFocus();
            result = 0;
            return true;
        case OCM_NOTIFY:
            // Only codes that map to an event are consumed here; other notifications go on to the
            // base class.
            if (OnReflectedNotify(platform::NotifyHeader(lParam))) {
                result = 0;
                return true;
            }
            break;
        }
    }
    return CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

// Gives keyboard users a starting cell. An existing focus cell is kept; otherwise the first cell
// past the fixed area is selected, so one fixed row and two fixed columns lead to row 1, column 2.
void CVxlGrid::OnSetFocus()
{
    if (!m_grid) return;
    int row = -1;
    int column = -1;
    if (m_grid->GetFocusCell(&row, &column) && row >= 0 && column >= 0) return;
    m_grid->SelectCell(m_grid->GetFixedRowCount(), m_grid->GetFixedColumnCount());
}

// Picks the event by notification code and fires it with this control's pointer, the row and the
// column. What a handler returns is ignored.
bool CVxlGrid::OnReflectedNotify(const NMHDR* header)
{
    CEvent* event = nullptr;
    switch (header->code) {
    case LVN_BEGINLABELEDITW:
        event = &BeginEditEvent;
        break;
    case LVN_ENDLABELEDITW:
        event = &EndEditEvent;
        break;
    case NM_CLICK:
        event = &ClickEvent;
        break;
    case NM_DBLCLK:
        event = &DblClickEvent;
        break;
    case NM_RCLICK:
        event = &RClickEvent;
        break;
    default:
        // Must return before the cast below, since other notifications need not carry a row and
        // column.
        return false;
    }
    const auto* notification = reinterpret_cast<const VxlGridNotify*>(header);
    event->Fire(reinterpret_cast<INT_PTR>(this), notification->row, notification->column);
    return true;
}

// Both outputs start at -1, and true requires both to be non-negative. After false they should not
// be used as a position.
bool CVxlGrid::GetFocusCell(int& row, int& column) const
{
    row = column = -1;
    return m_grid && m_grid->GetFocusCell(&row, &column) && row >= 0 && column >= 0;
}

int CVxlGrid::GetRowCount() const { return m_grid ? m_grid->GetRowCount() : 0; }
bool CVxlGrid::SetRowCount(int count) { return m_grid && m_grid->SetRowCount(count); }
int CVxlGrid::GetColumnCount() const { return m_grid ? m_grid->GetColumnCount() : 0; }
bool CVxlGrid::SetColumnCount(int count) { return m_grid && m_grid->SetColumnCount(count); }
int CVxlGrid::GetFixedRowCount() const { return m_grid ? m_grid->GetFixedRowCount() : 0; }
bool CVxlGrid::SetFixedRowCount(int count) { return m_grid && m_grid->SetFixedRowCount(count); }
int CVxlGrid::GetFixedColumnCount() const { return m_grid ? m_grid->GetFixedColumnCount() : 0; }
bool CVxlGrid::SetFixedColumnCount(int count) { return m_grid && m_grid->SetFixedColumnCount(count); }

// The new row copies the height of row 0, or takes kFallbackRowHeight when that is below 1. A
// negative result from InsertRow is returned unchanged, with no resizing or repaint.
int CVxlGrid::AddRow(int position)
{
    if (!m_grid) return -1;
    const int row = m_grid->InsertRow(L"", position);
    if (row < 0) return row;
    const int height = m_grid->GetRowHeight(0);
    m_grid->SetRowHeight(row, height < 1 ? kFallbackRowHeight : height);
    Refresh();
    return row;
}

bool CVxlGrid::DeleteRow(int row)
{
    if (!m_grid) return false;
    const bool deleted = m_grid->DeleteRow(row);
    // Repaints whether or not the row was deleted; the result still tells the caller which it was.
    Refresh();
    return deleted;
}

// Works like AddRow, taking the width from column 0 and kFallbackColumnWidth when that is below 1.
int CVxlGrid::AddColumn(int position)
{
    if (!m_grid) return -1;
    const int column = m_grid->InsertColumn(L"", kNewColumnFormat, position);
    if (column < 0) return column;
    const int width = m_grid->GetColumnWidth(0);
    m_grid->SetColumnWidth(column, width < 1 ? kFallbackColumnWidth : width);
    Refresh();
    return column;
}

bool CVxlGrid::DeleteColumn(int column)
{
    if (!m_grid) return false;
    const bool deleted = m_grid->DeleteColumn(column);
    Refresh();
    return deleted;
}

// A missing grid gives -1 here, while the counts above give 0, so a size of 0 stays
// distinguishable.
int CVxlGrid::GetRowHeight(int row) const { return m_grid ? m_grid->GetRowHeight(row) : -1; }
int CVxlGrid::GetColumnWidth(int column) const { return m_grid ? m_grid->GetColumnWidth(column) : -1; }
bool CVxlGrid::SetColumnWidth(int column, int width) { return m_grid && m_grid->SetColumnWidth(column, width); }

void CVxlGrid::SetAllColumnWidths(int width)
{
    if (!m_grid) return;
    // Widths below 1 become the fallback, so this call cannot hide columns by passing 0.
    const int applied = width < 1 ? kFallbackColumnWidth : width;
    const int columns = m_grid->GetColumnCount();
    for (int column = 0; column < columns; ++column) m_grid->SetColumnWidth(column, applied);
    Refresh();
}

void CVxlGrid::SetDefaultCellType(bool numeric)
{
    if (m_grid) m_grid->SetDefaultCellType(numeric);
}

// The returned reference releases the pointer it is given, so the grid must hand out a counted
// one.
CVxlGridCellRef CVxlGrid::GetCell(int row, int column) const
{
    return CVxlGridCellRef(m_grid ? m_grid->GetCell(row, column) : nullptr);
}

CVxlGridCellRef CVxlGrid::DefaultCell(bool fixedRow, bool fixedColumn) const
{
    return CVxlGridCellRef(m_grid ? m_grid->GetDefaultCell(fixedRow, fixedColumn) : nullptr);
}

void CVxlGrid::SelectCell(int row, int column)
{
    if (m_grid) m_grid->SelectCell(row, column);
}

bool CVxlGrid::LoadFile(const wchar_t* path, wchar_t separator)
{
    return m_grid && path && m_grid->Load(path, separator);
}

bool CVxlGrid::SaveFile(const wchar_t* path, wchar_t separator)
{
    return m_grid && path && m_grid->Save(path, separator);
}

void CVxlGrid::Refresh()
{
    if (m_grid) m_grid->Refresh();
}

/*
 * Turns window messages into changes of the grid's contents, selection and scroll position, and
 * brings the scroll bars and the picture in line with them. ProcessWindowMessage sends input to
 * the keyboard and mouse handlers, which get this object to work on. Changes of rows, columns or
 * sizes have to end in AfterStructureChange. The geometry works from the client size last given to
 * it, so painting, scroll bar setup and EnsureVisible call UpdateClientSize first. The model can
 * be filled without a window; Refresh and ResetScrollBars then do nothing.
 */
#include "GridWindow.h"

#include <algorithm>

#include "GridCellMeasure.h"
#include "GridClipboard.h"
#include "platform/gdi/BackBuffer.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/WindowDCs.h"
#include "platform/window/Reflection.h"

namespace platform {
namespace {

constexpr int kWheelLines = 3;

} // namespace

GridWindow::GridWindow(int rows, int columns, int fixedRows, int fixedColumns)
{
    // The totals are set first because the fixed counts are limited by them: 2 rows with 5 fixed
    // ones asked for gives 2 fixed rows, and negative counts become 0.
    m_model.SetRowCount(std::max(rows, 0));
    m_model.SetColumnCount(std::max(columns, 0));
    m_model.SetFixedRowCount(std::clamp(fixedRows, 0, m_model.RowCount()));
    m_model.SetFixedColumnCount(std::clamp(fixedColumns, 0, m_model.ColumnCount()));
}

GridWindow::~GridWindow()
{
    // Destroyed here, while the members still exist: WM_DESTROY reaches the editor and the mouse
    // handler.
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

bool GridWindow::CreateGrid(HWND parent, UINT id, DWORD style, const RECT& rect)
{
    // One window at a time; a second call fails and leaves the first window alone.
    if (m_hWnd) return false;
    return Create(parent, &rect, nullptr, style, 0, id) != nullptr;
}

bool GridWindow::DestroyGrid()
{
    if (!m_hWnd) return false;
    return DestroyWindow() != FALSE;
}

int GridWindow::InsertRow(const wchar_t* heading, int row)
{
    // From here on row is the index the model answered with, not the one asked for; a negative
    // answer means nothing was inserted.
    row = m_model.InsertRow(row);
    if (row < 0) return -1;
    if (m_model.ColumnCount() == 0) m_model.InsertColumn(-1);   // the heading needs a cell
    if (heading) m_model.Cell(row, 0)->SetText(heading);
    AfterStructureChange();
    return row;
}

int GridWindow::InsertColumn(const wchar_t* heading, UINT format, int column)
{
    column = m_model.InsertColumn(column);
    if (column < 0) return -1;
    // Comes before the loop, so that a row made just for the heading gets the format too.
    if (m_model.RowCount() == 0) m_model.InsertRow(-1);
    for (int row = 0; row < m_model.RowCount(); ++row) m_model.Cell(row, column)->SetFormat(format);
    if (heading) m_model.Cell(0, column)->SetText(heading);
    AfterStructureChange();
    return column;
}

void GridWindow::AfterStructureChange()
{
    // The order matters: the scroll position is brought within the new extent before
    // ResetScrollBars copies it to the bars, and the repaint comes last.
    m_selection.Revalidate();
    m_geometry.ClampScroll();
    ResetScrollBars();
    Refresh();
}

bool GridWindow::IsCellEditable(int row, int column) const noexcept
{
    const GridCell* cell = m_model.Cell(row, column);
    return m_editable && cell && !m_model.IsFixed(row, column) && !(cell->GetState() & GridCellReadOnly);
}

bool GridWindow::IsMeasured(int row, int column, int style) const noexcept
{
    const bool fixed = m_model.IsFixed(row, column);
    switch (style) {
    case GridAutoSizeHeader: return fixed;
    case GridAutoSizeData: return !fixed;
    // Any other style measures fixed and ordinary cells alike.
    default: return true;
    }
}

int GridWindow::FittingExtent(const GridCellMeasure& measure, bool column, int index, int style) const
{
    // The largest extent wins: measured cells 40, 75 and 60 wide give 75. Starting at -1 keeps
    // "nothing measured" apart from a cell that needs no room.
    int extent = -1;
    const int count = column ? m_model.RowCount() : m_model.ColumnCount();
    for (int i = 0; i < count; ++i) {
        const int row = column ? i : index;
        const int col = column ? index : i;
        if (!IsMeasured(row, col, style)) continue;
        const SIZE size = measure.CellExtent(row, col);
        extent = std::max<int>(extent, column ? size.cx : size.cy);
    }
    return extent;
}

bool GridWindow::FitLine(const GridCellMeasure& measure, bool column, int index, int style)
{
    const int extent = FittingExtent(measure, column, index, style);
    // The line keeps its size when the style covers none of its cells, for example a header-only
    // fit of a column without fixed cells.
    if (extent < 0) return false;
    if (column)
        m_model.SetColumnWidth(index, extent);
    else
        m_model.SetRowHeight(index, extent);
    return true;
}

bool GridWindow::AutoSizeColumn(int column, int style)
{
    if (column < 0 || column >= m_model.ColumnCount()) return false;
    ClientDC dc(m_hWnd);   // the screen's without a window
    if (!FitLine(GridCellMeasure(dc, m_model), true, column, style)) return false;
    AfterStructureChange();
    return true;
}

bool GridWindow::AutoSizeRow(int row, int style)
{
    if (row < 0 || row >= m_model.RowCount()) return false;
    ClientDC dc(m_hWnd);
    if (!FitLine(GridCellMeasure(dc, m_model), false, row, style)) return false;
    AfterStructureChange();
    return true;
}

void GridWindow::AutoSize(int style)
{
    {
        // One DC and one measure serve all lines; the inner block releases the DC before the bars
        // are reset and the grid is repainted.
        ClientDC dc(m_hWnd);
        const GridCellMeasure measure(dc, m_model);
        for (int column = 0; column < m_model.ColumnCount(); ++column) FitLine(measure, true, column, style);
        for (int row = 0; row < m_model.RowCount(); ++row) FitLine(measure, false, row, style);
    }
    AfterStructureChange();
}

bool GridWindow::EditCell(int row, int column, wchar_t firstChar) { return m_editor.Edit(row, column, firstChar); }
void GridWindow::EndEditing(bool accept) { m_editor.End(accept); }

void GridWindow::MoveFocusAfterEdit(UINT key, bool shift)
{
    // Escape leaves the focus cell where it is.
    if (key == VK_ESCAPE) return;
    m_keyboard.Move(key == VK_RETURN ? VK_DOWN : key, shift, false, false);
}

void GridWindow::Refresh()
{
    if (m_hWnd && m_redraw) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void GridWindow::SetRedraw(bool allow, bool resetScrollBars)
{
    m_redraw = allow;
    if (!allow) return;
    // Bars that changed while drawing was off are set now even if the caller did not ask for it.
    if (resetScrollBars || m_scrollBarsStale) ResetScrollBars();
    Refresh();
}

void GridWindow::UpdateClientSize()
{
    if (!m_hWnd) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    m_geometry.SetClientSize(client.right, client.bottom);
}

void GridWindow::ResetScrollBars()
{
    // SetScrollInfo can show or hide a bar, which resizes the client area and brings WM_SIZE and
    // OnSize back here; the flag stops that nested call.
    if (!m_hWnd || m_resettingScrollBars) return;
    // With drawing off (a fill of many rows) the bars are set once, when
    // drawing is turned on again.
    if (!m_redraw) {
        m_scrollBarsStale = true;
        return;
    }
    m_scrollBarsStale = false;
    m_resettingScrollBars = true;
    // Showing or hiding one bar changes the room for the other: settle in a
    // few rounds.
    for (int round = 0; round < 3; ++round) {
        UpdateClientSize();
        const int oldX = m_geometry.ClientWidth();
        const int oldY = m_geometry.ClientHeight();
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // Windows lets the thumb go up to nMax - nPage + 1. A width of 500 in a view of 200 gives
        // nMax 499 and nPage 200, so the last position is 300. A page of at least 1 is kept for a
        // view without room.
        info.nMax = std::max(m_geometry.ScrollingWidth() - 1, 0);
        info.nPage = static_cast<UINT>(std::max(m_geometry.ViewWidth(), 1));
        info.nPos = m_geometry.ScrollX();
        ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
        info.nMax = std::max(m_geometry.ScrollingHeight() - 1, 0);
        info.nPage = static_cast<UINT>(std::max(m_geometry.ViewHeight(), 1));
        info.nPos = m_geometry.ScrollY();
        ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
        UpdateClientSize();
        // An unchanged client area means no bar came or went in this round, so the ranges just set
        // fit.
        if (m_geometry.ClientWidth() == oldX && m_geometry.ClientHeight() == oldY) break;
    }
    m_resettingScrollBars = false;
}

void GridWindow::ScrollTo(int x, int y)
{
    if (x == m_geometry.ScrollX() && y == m_geometry.ScrollY()) return;
    EndEditing(true);   // the editor does not move with the cells
    // False ends the call before the bars and the picture are touched. Otherwise the bars are set
    // from the geometry's own position rather than from x and y.
    if (!m_geometry.SetScroll(x, y)) return;
    if (!m_hWnd) return;
    ::SetScrollPos(m_hWnd, SB_HORZ, m_geometry.ScrollX(), TRUE);
    ::SetScrollPos(m_hWnd, SB_VERT, m_geometry.ScrollY(), TRUE);
    Refresh();
}

void GridWindow::EnsureVisible(int row, int column)
{
    if (!m_hWnd || !m_model.IsValid(row, column)) return;
    // The scroll position needed depends on the room there is, so the size must be current.
    UpdateClientSize();
    const POINT scroll = m_geometry.ScrollToShow(row, column);
    ScrollTo(scroll.x, scroll.y);
}

bool GridWindow::IsCellVisible(int row, int column) const
{
    return m_hWnd && m_geometry.IsCellVisible(row, column);
}

bool GridWindow::GetCellRect(int row, int column, RECT& rect) const
{
    // On false rect is left as it was.
    if (!IsCellVisible(row, column)) return false;
    rect = m_geometry.CellRect(row, column);
    return true;
}

bool GridWindow::HitTest(POINT point, int& row, int& column) const
{
    if (!m_hWnd) return false;
    const int r = m_geometry.RowAt(point.y);
    const int c = m_geometry.ColumnAt(point.x);
    // Both outputs are written only when the point lies on a row and on a column; otherwise the
    // caller's values stay.
    if (r < 0 || c < 0) return false;
    row = r;
    column = c;
    return true;
}

void GridWindow::SetFocusCell(int row, int column)
{
    // Moves only the focus cell: the selected cells and the scroll position stay, unlike in
    // MoveFocusTo.
    m_selection.SetFocusCell(row, column);
    Refresh();
}

void GridWindow::SetSelectedRange(int minRow, int minColumn, int maxRow, int maxColumn)
{
    m_selection.SelectRange(minRow, minColumn, maxRow, maxColumn);
    Refresh();
}

void GridWindow::MoveFocusTo(int row, int column, bool extend)
{
    if (!m_model.IsValid(row, column) || m_model.IsFixed(row, column)) return;
    // A plain move starts a new range here. An extending move keeps the anchor, so with the anchor
    // in row 2 a move to row 5 and then to row 3 selects rows 2 to 5 and then 2 to 3. Without an
    // anchor the target becomes one.
    if (!extend || m_selection.AnchorRow() < 0) {
        m_selection.SetAnchor(row, column);
    }
    const int lastColumn = m_model.ColumnCount() - 1;
    if (m_listMode) {
        // Whole rows run from the first ordinary column to the last; the anchor's column plays no
        // part.
        m_selection.SelectRange(m_selection.AnchorRow(), m_model.FixedColumnCount(), row, lastColumn);
    } else {
        m_selection.SelectRange(m_selection.AnchorRow(), m_selection.AnchorColumn(), row, column);
    }
    m_selection.SetFocusCell(row, column);
    EnsureVisible(row, column);
    // Needed even after EnsureVisible, which repaints only when it scrolls.
    Refresh();
}

LRESULT GridWindow::Notify(UINT code, int row, int column)
{
    if (!m_hWnd) return 0;
    HWND parent = ::GetParent(m_hWnd);
    if (!parent) return 0;
    GridNotify notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    notify.hdr.code = code;
    notify.row = row;
    notify.column = column;
    // Sent, not posted: the parent answers before this returns, so the structure can live on the
    // stack.
    return ::SendMessageW(parent, WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

void GridWindow::Draw(HDC dc)
{
    UpdateClientSize();
    GridPainter(m_model, m_geometry, m_selection, m_appearance).Paint(dc);
}

void GridWindow::SetGridLines(int lines)
{
    // Bits other than the line flags are dropped.
    m_appearance.gridLines = lines & GridLinesBoth;
    Refresh();
}

void GridWindow::OnPaint()
{
    // Made even when drawing is off, since BeginPaint marks the area as painted; without it
    // Windows would keep sending WM_PAINT. Turning drawing on again repaints everything.
    PaintDC paint(m_hWnd);
    if (!m_redraw) return;
    UpdateClientSize();
    const int cx = m_geometry.ClientWidth();
    const int cy = m_geometry.ClientHeight();
    if (cx <= 0 || cy <= 0) return;
    BackBuffer buffer;
    // Without a buffer the grid is drawn straight to the window, with the same result but possible
    // flicker.
    if (!buffer.Resize(paint, cx, cy)) {
        Draw(paint);
        return;
    }
    Draw(buffer.Dc());
    buffer.Blit(paint, 0, 0);
}

void GridWindow::OnSize()
{
    UpdateClientSize();
    ResetScrollBars();
    Refresh();
}

int GridWindow::LineScroll(int bar, bool forward) const
{
    const bool vertical = bar == SB_VERT;
    const int position = vertical ? m_geometry.ScrollY() : m_geometry.ScrollX();
    const int first = vertical ? m_geometry.FirstVisibleRow() : m_geometry.FirstVisibleColumn();
    const int fixed = vertical ? m_model.FixedRowCount() : m_model.FixedColumnCount();
    // No scrolling row or column is in view, so the position stays.
    if (first < 0) return position;
    auto startOf = [&](int index) {
        return vertical ? m_model.HeightOf(fixed, index) : m_model.WidthOf(fixed, index);
    };
    // Steps go to the starts of rows or columns. With rows 20 high and the position at 30, inside
    // the row that starts at 20, a step back first goes to 20 and the next one to 0.
    if (forward) return startOf(first + 1);
    if (position > startOf(first)) return startOf(first);
    return first > fixed ? startOf(first - 1) : 0;
}

void GridWindow::OnScroll(int bar, UINT code)
{
    const bool vertical = bar == SB_VERT;
    const int position = vertical ? m_geometry.ScrollY() : m_geometry.ScrollX();
    const int page = vertical ? m_geometry.ViewHeight() : m_geometry.ViewWidth();
    int target = position;
    switch (code) {
    case SB_LINEUP: target = LineScroll(bar, false); break;
    case SB_LINEDOWN: target = LineScroll(bar, true); break;
    // At least one pixel, so paging still moves when the fixed cells leave no view.
    case SB_PAGEUP: target = position - std::max(page, 1); break;
    case SB_PAGEDOWN: target = position + std::max(page, 1); break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = vertical ? m_geometry.MaxScrollY() : m_geometry.MaxScrollX(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The 32-bit track position: the message's is only 16 bits.
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        if (::GetScrollInfo(m_hWnd, bar, &info)) target = info.nTrackPos;
        break;
    }
    default:
        // SB_ENDSCROLL ends up here: there is nothing left to move.
        return;
    }
    if (vertical) {
        ScrollTo(m_geometry.ScrollX(), target);
    } else {
        ScrollTo(target, m_geometry.ScrollY());
    }
}

void GridWindow::OnMouseWheel(int delta)
{
    // Deltas smaller than a notch add up, and the rest is kept for the next message. A remainder
    // of -150 scrolls one notch, three lines down, and leaves -30.
    m_wheelRemainder += delta;
    while (m_wheelRemainder >= WHEEL_DELTA || m_wheelRemainder <= -WHEEL_DELTA) {
        const bool forward = m_wheelRemainder < 0;
        m_wheelRemainder += forward ? WHEEL_DELTA : -WHEEL_DELTA;
        for (int line = 0; line < kWheelLines; ++line) OnScroll(SB_VERT, forward ? SB_LINEDOWN : SB_LINEUP);
    }
}

void GridWindow::OnSetFont(HFONT font, bool redraw)
{
    // WM_SETFONT may carry a null font, meaning the default one; a stock font needs no deleting.
    m_model.SetFont(font ? font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    if (redraw) Refresh();
}

bool GridWindow::OnEditCommand(UINT command)
{
    if (command == kGridCopyCommand) {
        // Copy counts as handled with nothing selected too, and the clipboard then keeps its
        // contents.
        if (m_selection.Count() > 0) SetClipboardText(m_hWnd, GridSelectionText(m_model, m_selection));
        return true;
    }
    if (command != kGridPasteCommand) return false;
    std::wstring text;
    // Paste is taken but does nothing while the grid is not editable, a cell is being edited or
    // the clipboard gives no text.
    if (!m_editable || IsEditing() || !GetClipboardText(m_hWnd, text)) return true;
    if (PasteGridText(m_model, m_selection, text)) Refresh();
    return true;
}

bool GridWindow::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId)
{
    // Only the window's own messages, map 0, are handled here.
    if (mapId != 0) return false;
    switch (message) {
    case WM_CREATE:
        ResetScrollBars();
        // False leaves the message to the default handling as well; the same goes for the other
        // cases that return false.
        return false;
    case WM_DESTROY:
        // The window is going but this object may stay, so the edit and the title tip must not
        // outlive the window.
        m_editor.Abandon();
        m_mouse.HideTitleTip();
        return false;
    case WM_SIZE:
        OnSize();
        return false;
    case WM_ERASEBKGND:
        // Drawing covers the whole client area, so the background is not erased.
        result = 1;
        return true;
    case WM_PAINT:
        OnPaint();
        return true;
    case WM_PRINTCLIENT:
        Draw(reinterpret_cast<HDC>(wParam));
        return true;
    case WM_SETFONT:
        OnSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
        return true;
    case WM_GETFONT:
        result = reinterpret_cast<LRESULT>(m_model.Font());
        return true;
    case WM_GETDLGCODE:
        // In a dialog the arrows would otherwise move between controls; during an edit the grid
        // claims the remaining keys too, such as Enter, Escape and Tab.
        result = DLGC_WANTARROWS | DLGC_WANTCHARS | (IsEditing() ? DLGC_WANTALLKEYS : 0);
        return true;
    case WM_HSCROLL:
    case WM_VSCROLL:
        OnScroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
        return true;
    case WM_MOUSEWHEEL:
        // The high word is signed: turning the wheel towards the user gives a negative delta.
        OnMouseWheel(static_cast<short>(HIWORD(wParam)));
        return true;
    case WM_KEYDOWN:
        m_mouse.HideTitleTip();
        if (m_keyboard.OnKeyDown(static_cast<UINT>(wParam))) return true;
        return false;
    case WM_CHAR:
        if (m_keyboard.OnChar(static_cast<wchar_t>(wParam))) return true;
        return false;
    case WM_LBUTTONDOWN:
        m_mouse.OnLButtonDown(PointFromLParam(lParam), static_cast<UINT>(wParam));
        return true;
    case WM_MOUSEMOVE:
        m_mouse.OnMouseMove(PointFromLParam(lParam), static_cast<UINT>(wParam));
        return true;
    case WM_LBUTTONUP:
        m_mouse.OnLButtonUp(PointFromLParam(lParam));
        return true;
    case WM_LBUTTONDBLCLK:
        m_mouse.OnLButtonDblClk(PointFromLParam(lParam));
        return true;
    case WM_RBUTTONUP:
        m_mouse.OnRButtonUp(PointFromLParam(lParam));
        return false;   // and on to WM_CONTEXTMENU
    case WM_CAPTURECHANGED:
        m_mouse.OnCaptureChanged();
        return true;
    case WM_COMMAND:
        if (OnEditCommand(LOWORD(wParam))) {
            result = 0;
            return true;
        }
        return false;
    case WM_SETCURSOR:
        // Only over the grid's own client area; scroll bars, borders and child windows keep their
        // usual cursors.
        if (reinterpret_cast<HWND>(wParam) == hwnd && LOWORD(lParam) == HTCLIENT && m_mouse.OnSetCursor()) {
            result = TRUE;
            return true;
        }
        return false;
    }
    // Reached only by messages without a case above.
    return DefaultReflectionHandler(hwnd, message, wParam, lParam, result);
}

} // namespace platform

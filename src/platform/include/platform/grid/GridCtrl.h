#pragma once
// A spreadsheet-like grid window on plain Win32 and GDI: fixed heading rows
// and columns that stay in view, cells with text, values, formats and
// colours, a focus cell and a selection, keyboard and mouse navigation,
// in-place editing (numeric cells take numbers only), row and column sizing by
// dragging the heading borders and automatic sizing, scrolling, and a tip
// that shows a cut-off cell text in full.
//
// The contents live in this object and survive destroying and re-creating the
// window. Rows and columns count from 0 and include the fixed ones.
//
// The window tells its parent through WM_NOTIFY with a GridNotify record:
// LVN_BEGINLABELEDITW before a cell is edited (a non-zero answer keeps the
// cell from being edited), LVN_ENDLABELEDITW after (a non-zero answer rejects
// the new text), and NM_CLICK, NM_DBLCLK and NM_RCLICK with the cell under
// the mouse (-1 for a place outside the cells).
//
// UI thread only.

#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "interfaces/grid/VxlGridNotify.h"
#include "platform/grid/GridCell.h"

namespace platform {

using GridNotify = ::VxlGridNotify;

// Which grid lines are drawn.
enum GridLines : int { GridLinesNone = 0, GridLinesHorizontal = 1, GridLinesVertical = 2, GridLinesBoth = 3 };

// What automatic sizing measures: every cell, only the fixed cells or only the
// ordinary ones.
enum GridAutoSize : int {
    GridAutoSizeDefault = 0,
    GridAutoSizeHeader = 1,
    GridAutoSizeData = 2,
    GridAutoSizeBoth = GridAutoSizeHeader | GridAutoSizeData,
};

class GridCtrl {
public:
    static constexpr const wchar_t* kWindowClassName = L"MFCGridCtrl";

    GridCtrl(int rows = 0, int columns = 0, int fixedRows = 0, int fixedColumns = 0);
    ~GridCtrl();   // destroys the window when it still exists
    GridCtrl(const GridCtrl&) = delete;
    GridCtrl& operator=(const GridCtrl&) = delete;

    // Window. Create registers the window class in the module this code is
    // linked into; false when there is a window already or it cannot be made.
    bool Create(HWND parent, UINT id, DWORD style, const RECT& rect);
    bool DestroyWindow();
    HWND GetHwnd() const noexcept;

    // Rows and columns. Inserting gives the new row or column its heading in
    // the fixed column or row and the default size; -1 appends. Counts below
    // the fixed counts, or fixed counts above the counts, are refused.
    int InsertColumn(const wchar_t* heading, UINT format, int column = -1);
    bool DeleteColumn(int column);
    int InsertRow(const wchar_t* heading, int row = -1);
    bool DeleteRow(int row);
    bool DeleteAllItems();
    int GetRowCount() const noexcept;
    bool SetRowCount(int count);
    int GetColumnCount() const noexcept;
    bool SetColumnCount(int count);
    int GetFixedRowCount() const noexcept;
    bool SetFixedRowCount(int count);
    int GetFixedColumnCount() const noexcept;
    bool SetFixedColumnCount(int count);
    // -1 for a row or column the grid does not have.
    int GetRowHeight(int row) const noexcept;
    bool SetRowHeight(int row, int height);
    int GetColumnWidth(int column) const noexcept;
    bool SetColumnWidth(int column, int width);
    // Sizes every row and column to its contents (GridAutoSize values).
    void AutoSize(int style = GridAutoSizeDefault);
    bool AutoSizeColumn(int column, int style = GridAutoSizeDefault);
    bool AutoSizeRow(int row, int style = GridAutoSizeDefault);

    // Cells. GetCell answers none outside the grid; the cell lives until its
    // row or column goes or it is replaced.
    GridCell* GetCell(int row, int column) const noexcept;
    // The default cell of fixed-corner, fixed-row, fixed-column or ordinary
    // cells (both, row only, column only, neither).
    GridDefaultCell* GetDefaultCell(bool fixedRow, bool fixedColumn) noexcept;
    // Replaces the cell by a new numeric or text cell with the same contents.
    bool SetCellType(int row, int column, bool numeric);
    // The kind of cells created from now on.
    void SetDefaultCellType(bool numeric) noexcept;
    bool GetDefaultCellType() const noexcept;

    // Repainting and scrolling.
    void Refresh();   // repaints the whole window
    void SetRedraw(bool allow, bool resetScrollBars = false);
    bool GetRedraw() const noexcept;
    // Recomputes the scroll bars from the sizes and the client area.
    void ResetScrollBars();
    void EnsureVisible(int row, int column);
    bool IsCellVisible(int row, int column) const;
    // The cell's rectangle in client coordinates; false when it is not shown.
    bool GetCellRect(int row, int column, RECT& rect) const;
    // The cell at a client point; false outside the cells.
    bool HitTest(POINT point, int& row, int& column) const;

    // Focus cell and selection.
    bool IsCellEditable(int row, int column) const noexcept;
    bool IsCellSelected(int row, int column) const noexcept;
    int GetSelectedCount() const noexcept;
    void GetFocusCell(int& row, int& column) const noexcept;   // -1, -1 when none
    void SetFocusCell(int row, int column);                      // -1, -1 clears it
    // Selects the cells of the range (inclusive) and nothing else; a range
    // with a negative bound clears the selection.
    void SetSelectedRange(int minRow, int minColumn, int maxRow, int maxColumn);
    void ClearSelection();
    // In list mode a click selects whole rows.
    void SetListMode(bool on) noexcept;
    bool GetListMode() const noexcept;
    // When on, moving the focus cell also repaints the headings of the old and
    // new focus row and column (drawn highlighted).
    void SetTrackFocusCell(bool on) noexcept;
    bool GetTrackFocusCell() const noexcept;
    void SetEditable(bool editable) noexcept;
    bool IsEditable() const noexcept;
    // Cells held outside the grid and asked for by notification; never on here.
    bool IsVirtualMode() const noexcept { return false; }

    // In-place editing of an ordinary cell; firstChar, when not 0, replaces
    // the text as if typed. False when the cell cannot be edited or the parent
    // refused it.
    bool EditCell(int row, int column, wchar_t firstChar = 0);
    // Ends an edit in progress, keeping (accept) or dropping the typed text.
    void EndEditing(bool accept = true);
    bool IsEditing() const noexcept;

    // Appearance. Setting the grid lines repaints; the colour setters only
    // store.
    int GetGridLines() const noexcept;
    void SetGridLines(int lines);
    COLORREF GetGridBkColour() const noexcept;
    void SetGridBkColour(COLORREF colour) noexcept;
    COLORREF GetGridLineColour() const noexcept;
    void SetGridLineColour(COLORREF colour) noexcept;
    COLORREF GetTitleTipBackColour() const noexcept;
    void SetTitleTipBackColour(COLORREF colour) noexcept;
    COLORREF GetTitleTipTextColour() const noexcept;
    void SetTitleTipTextColour(COLORREF colour) noexcept;

    // Paints the grid's visible part into a DC (the window's WM_PAINT and
    // WM_PRINTCLIENT use it).
    void Draw(HDC dc);

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform

#pragma once
// The grid library's spreadsheet-like grid as a framework window. Layouts
// create it as "CVxlGrid". The grid object lives as long as the wrapper, so
// counts and cells can be set before the window exists; the window is the
// library's own, subclassed so that this object sees its messages first.
//
// Events fire with (CVxlGrid*, row, column) as the grid's notification gives
// them. Rows and columns count from 0 and include the fixed ones.
//
// Should the library fail to make a grid object (out of memory), the wrapper
// stays usable: it gets no window and answers empty values.

#include <windows.h>

#include "core/tstring.h"
#include "interfaces/grid/IVxlGrid.h"
#include "ui/window/Event.h"
#include "ui/window/VxlWindowImpl.h"

// Owns one cell accessor of a grid; must not outlive the grid that gave it.
// An empty reference answers empty values and changes nothing.
class CVxlGridCellRef {
public:
    explicit CVxlGridCellRef(IVxlGridCell* cell = nullptr) noexcept : m_cell(cell) {}
    ~CVxlGridCellRef();
    CVxlGridCellRef(CVxlGridCellRef&& other) noexcept;
    CVxlGridCellRef& operator=(CVxlGridCellRef&& other) noexcept;
    CVxlGridCellRef(const CVxlGridCellRef&) = delete;
    CVxlGridCellRef& operator=(const CVxlGridCellRef&) = delete;

    bool IsNull() const noexcept { return m_cell == nullptr; }

    int GetRow() const;
    int GetColumn() const;
    tstring GetText() const;
    void SetText(const wchar_t* text);
    LPARAM GetData() const;
    void SetData(LPARAM data);
    UINT GetFormat() const;
    void SetFormat(UINT format);
    UINT GetState() const;
    void SetState(UINT state);
    COLORREF GetTextColour() const;
    void SetTextColour(COLORREF colour);
    COLORREF GetBackColour() const;
    void SetBackColour(COLORREF colour);
    bool IsNumeric() const;
    void SetNumeric(bool numeric);

    // Text format bits; the setters keep the other bits.
    bool IsBottomAligned() const { return (GetFormat() & DT_BOTTOM) != 0; }
    void SetBottomAlign(bool on) { SetFormatBit(DT_BOTTOM, on); }
    bool IsWordBreak() const { return (GetFormat() & DT_WORDBREAK) != 0; }
    void SetWordBreak(bool on) { SetFormatBit(DT_WORDBREAK, on); }

private:
    void SetFormatBit(UINT bit, bool on);

    IVxlGridCell* m_cell;   // owned
};

class CVxlGrid : public CVxlWindowImpl<CVxlGrid, CVxlWindow> {
public:
    // Given to the row and column sizes when the first row or column has none.
    static constexpr int kFallbackRowHeight = 10;
    static constexpr int kFallbackColumnWidth = 30;

    CVxlGrid();
    ~CVxlGrid() override;
    CVxlGrid(const CVxlGrid&) = delete;
    CVxlGrid& operator=(const CVxlGrid&) = delete;

    // The grid's own window (existing one kept), subclassed, in the
    // framework's font and with a static edge instead of a client edge; none
    // when the grid could not make it.
    HWND Create() override;
    void CreateHwnd() override;
    // Gives the window back to the grid, which destroys it.
    void DestroyWindow() override;
    DWORD GetWndStyle() override;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    int GetRowCount() const;
    bool SetRowCount(int count);
    int GetColumnCount() const;
    bool SetColumnCount(int count);
    int GetFixedRowCount() const;
    bool SetFixedRowCount(int count);
    int GetFixedColumnCount() const;
    bool SetFixedColumnCount(int count);

    // Inserts a row at the position (-1 appends) as high as row 0; the new
    // row, or -1.
    int AddRow(int position = -1);
    bool DeleteRow(int row);
    // Inserts a single-line, vertically centred column at the position (-1
    // appends) as wide as column 0; the new column, or -1.
    int AddColumn(int position = -1);
    bool DeleteColumn(int column);
    // -1 for a row or column out of range.
    int GetRowHeight(int row) const;
    int GetColumnWidth(int column) const;
    bool SetColumnWidth(int column, int width);
    // A width below 1 gives the fallback width.
    void SetAllColumnWidths(int width);
    // Cells made from now on are numeric cells or plain text cells.
    void SetDefaultCellType(bool numeric);

    CVxlGridCellRef GetCell(int row, int column) const;
    // The cells new cells take their formats and colours from.
    CVxlGridCellRef GetFixedRowDefaultCell() const { return DefaultCell(true, false); }
    CVxlGridCellRef GetFixedColumnDefaultCell() const { return DefaultCell(false, true); }
    CVxlGridCellRef GetFixedCornerDefaultCell() const { return DefaultCell(true, true); }
    CVxlGridCellRef GetDefaultCell() const { return DefaultCell(false, false); }

    // The cell becomes the focus cell and the whole selection.
    void SelectCell(int row, int column);
    // False (and -1, -1) without a focus cell.
    bool GetFocusCell(int& row, int& column) const;

    // Delimited text in the grid library's format.
    bool LoadFile(const wchar_t* path, wchar_t separator);
    bool SaveFile(const wchar_t* path, wchar_t separator);

    // A cell is about to be edited.
    CEvent BeginEditEvent;
    // Editing of a cell ended.
    CEvent EndEditEvent;
    CEvent ClickEvent;
    CEvent DblClickEvent;
    CEvent RClickEvent;

private:
    CVxlGridCellRef DefaultCell(bool fixedRow, bool fixedColumn) const;
    void Refresh();
    void OnSetFocus();
    bool OnReflectedNotify(const NMHDR* header);

    IVxlGrid* m_grid;   // owned; none only when the library ran out of memory
};

#pragma once
// The grid library's interface: a spreadsheet-like grid window behind a plain
// abstract class (no reference counting). The slot order of both classes is
// the contract between the library and its separately built clients: never
// reorder, insert or remove a member. Every module that uses them is built by
// the same compiler with the same flags.
//
// Rows and columns count from 0 and include the fixed ones; colours are
// COLORREF; BOOL results are 0 or 1; texts are wide strings. The window
// notifies its parent with VxlGridNotify records.

#include <windows.h>

#include "interfaces/grid/VxlGridNotify.h"

#ifdef VEXLO_GRID_BUILD
#define VEXLO_GRID_API __declspec(dllexport)
#else
#define VEXLO_GRID_API __declspec(dllimport)
#endif

// A short-lived accessor of one cell (or of one of the grid's default cells,
// row and column -1), owned by the caller and freed by Release. It never
// outlives its grid. An accessor whose cell the grid does not have (outside
// the grid, or gone since) changes nothing and answers empty values.
class IVxlGridCell {
public:
    virtual void Release() = 0;
    virtual int GetRow() = 0;
    virtual int GetColumn() = 0;
    // Valid while the cell is unchanged.
    virtual LPCWSTR GetText() = 0;
    virtual void SetText(LPCWSTR text) = 0;
    virtual LPARAM GetData() = 0;
    virtual void SetData(LPARAM data) = 0;
    virtual UINT GetState() = 0;
    virtual void SetState(UINT state) = 0;
    virtual UINT GetFormat() = 0;
    virtual void SetFormat(UINT format) = 0;
    virtual COLORREF GetTextColour() = 0;
    virtual void SetTextColour(COLORREF colour) = 0;
    virtual COLORREF GetBackColour() = 0;
    virtual void SetBackColour(COLORREF colour) = 0;
    virtual BOOL IsNumeric() = 0;
    // For a default cell answers its (negative) row and changes nothing;
    // otherwise the grid replaces the cell by a numeric or text cell.
    virtual int SetNumeric(BOOL numeric) = 0;

protected:
    ~IVxlGridCell() = default;
};

class IVxlGrid {
public:
    virtual void Release() = 0;
    // Creates the window as a child at (0, 0, 100, 100); answers 0 whatever
    // happened: GetHwnd tells.
    virtual BOOL Create(HWND parent, UINT id, DWORD style) = 0;
    virtual BOOL DestroyWindow() = 0;
    virtual HWND GetHwnd() = 0;
    virtual int InsertColumn(LPCWSTR heading, UINT format, int column) = 0;
    virtual BOOL DeleteColumn(int column) = 0;
    virtual int InsertRow(LPCWSTR heading, int row) = 0;
    virtual BOOL DeleteRow(int row) = 0;
    virtual BOOL DeleteAllItems() = 0;
    virtual int GetRowCount() = 0;
    virtual BOOL SetRowCount(int count) = 0;
    virtual int GetColumnCount() = 0;
    virtual BOOL SetColumnCount(int count) = 0;
    virtual int GetFixedRowCount() = 0;
    virtual BOOL SetFixedRowCount(int count) = 0;
    virtual int GetFixedColumnCount() = 0;
    virtual BOOL SetFixedColumnCount(int count) = 0;
    virtual int GetRowHeight(int row) = 0;
    virtual BOOL SetRowHeight(int row, int height) = 0;
    virtual int GetColumnWidth(int column) = 0;
    virtual BOOL SetColumnWidth(int column, int width) = 0;
    virtual void AutoSize(int style) = 0;
    virtual void FillClientArea() = 0;
    virtual void Refresh() = 0;
    virtual void SetRedraw(BOOL allow, BOOL resetScrollBars) = 0;
    // New accessors, owned by the caller; none only when memory runs out.
    virtual IVxlGridCell* GetCell(int row, int column) = 0;
    virtual IVxlGridCell* GetDefaultCell(BOOL fixedRow, BOOL fixedColumn) = 0;
    // Stores a pointer to the cell's text (valid while the cell is unchanged)
    // and answers 1; 0 with the pointer untouched when there is no such cell.
    virtual BOOL GetItemText(int row, int column, LPCWSTR* text) = 0;
    virtual void EnsureVisible(int row, int column) = 0;
    virtual BOOL IsCellVisible(int row, int column) = 0;
    virtual BOOL IsCellEditable(int row, int column) = 0;
    virtual BOOL IsCellSelected(int row, int column) = 0;
    virtual int GetSelectedCount() = 0;
    virtual BOOL GetFocusCell(int* row, int* column) = 0;
    virtual BOOL SelectCell(int row, int column) = 0;
    virtual int GetGridLines() = 0;
    virtual void SetGridLines(int lines) = 0;
    virtual COLORREF GetGridBkColour() = 0;
    virtual void SetGridBkColour(COLORREF colour) = 0;
    virtual COLORREF GetGridLineColour() = 0;
    virtual void SetGridLineColour(COLORREF colour) = 0;
    virtual COLORREF GetTitleTipBackColour() = 0;
    virtual void SetTitleTipBackColour(COLORREF colour) = 0;
    virtual COLORREF GetTitleTipTextColour() = 0;
    virtual void SetTitleTipTextColour(COLORREF colour) = 0;
    virtual BOOL SetDefaultCellType(BOOL numeric) = 0;
    // Delimited text files: see the library's file notes.
    virtual BOOL Load(LPCWSTR path, WCHAR separator) = 0;
    virtual BOOL Save(LPCWSTR path, WCHAR separator) = 0;
    virtual ~IVxlGrid() = default;
};

// A new grid with 10 rows, 10 columns, 1 fixed row and 1 fixed column and no
// window yet; none only when memory runs out.
extern "C" VEXLO_GRID_API IVxlGrid* VxlCreateGrid();

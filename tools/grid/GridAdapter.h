/*
 * Declares the adapter that lets code outside this module drive a grid through an abstract
 * interface. Most operations pass straight to the grid member; loading and saving go through
 * private helpers that return bool, which the public Load and Save wrap to stop exceptions and
 * convert the result. The lifetime member keeps the shared libraries running for as long as the
 * grid exists.
 */
#pragma once
// IVxlGrid over the grid kit: one adapter owns one grid, whose window exists
// between Create and DestroyWindow. No exception leaves an operation.

#include <string_view>
#include <vector>

#include "GridLifetime.h"
#include "GridTextReader.h"
#include "interfaces/grid/IVxlGrid.h"
#include "platform/grid/GridCtrl.h"

class CGridAdapter final : public IVxlGrid {
public:
    CGridAdapter();
    // Members are destroyed in reverse order: the grid goes first, then the lifetime member, which
    // may stop the libraries.
    ~CGridAdapter() override = default;
    // Not copyable, because accessors refer to this object's grid and Release deletes this one
    // object.
    CGridAdapter(const CGridAdapter&) = delete;
    CGridAdapter& operator=(const CGridAdapter&) = delete;

    // Deletes the object, so it must have been created with new.
    void Release() override;
    BOOL Create(HWND parent, UINT id, DWORD style) override;
    BOOL DestroyWindow() override;
    HWND GetHwnd() override;
    int InsertColumn(LPCWSTR heading, UINT format, int column) override;
    BOOL DeleteColumn(int column) override;
    int InsertRow(LPCWSTR heading, int row) override;
    BOOL DeleteRow(int row) override;
    BOOL DeleteAllItems() override;
    int GetRowCount() override;
    BOOL SetRowCount(int count) override;
    int GetColumnCount() override;
    BOOL SetColumnCount(int count) override;
    int GetFixedRowCount() override;
    BOOL SetFixedRowCount(int count) override;
    int GetFixedColumnCount() override;
    BOOL SetFixedColumnCount(int count) override;
    int GetRowHeight(int row) override;
    BOOL SetRowHeight(int row, int height) override;
    int GetColumnWidth(int column) override;
    BOOL SetColumnWidth(int column, int width) override;
    void AutoSize(int style) override;
    void FillClientArea() override;
    void Refresh() override;
    void SetRedraw(BOOL allow, BOOL resetScrollBars) override;
    // The accessor refers to the grid inside this adapter: release it, or at least stop using it,
    // before the adapter is released.
    IVxlGridCell* GetCell(int row, int column) override;
    IVxlGridCell* GetDefaultCell(BOOL fixedRow, BOOL fixedColumn) override;
    BOOL GetItemText(int row, int column, LPCWSTR* text) override;
    void EnsureVisible(int row, int column) override;
    BOOL IsCellVisible(int row, int column) override;
    BOOL IsCellEditable(int row, int column) override;
    BOOL IsCellSelected(int row, int column) override;
    int GetSelectedCount() override;
    BOOL GetFocusCell(int* row, int* column) override;
    BOOL SelectCell(int row, int column) override;
    int GetGridLines() override;
    void SetGridLines(int lines) override;
    COLORREF GetGridBkColour() override;
    void SetGridBkColour(COLORREF colour) override;
    COLORREF GetGridLineColour() override;
    void SetGridLineColour(COLORREF colour) override;
    COLORREF GetTitleTipBackColour() override;
    void SetTitleTipBackColour(COLORREF colour) override;
    COLORREF GetTitleTipTextColour() override;
    void SetTitleTipTextColour(COLORREF colour) override;
    BOOL SetDefaultCellType(BOOL numeric) override;
    // On success the previous rows and columns are gone; the grid's content is replaced, not added
    // to.
    BOOL Load(LPCWSTR path, WCHAR separator) override;
    BOOL Save(LPCWSTR path, WCHAR separator) override;

private:
    // May throw, as LoadFile may, so call them through the guarded public methods.
    bool SaveFile(LPCWSTR path, WCHAR separator);
    // Leaves the grid unchanged when it returns false.
    bool LoadFile(LPCWSTR path, WCHAR separator);
    // The file's records, each cut to the first record's columns; false,
    // before the cells would pass the grid's limit, for a file too large.
    static bool ReadRecords(std::wstring_view text, WCHAR separator, std::vector<GridTextReader::Record>& records);
    // Modal: it returns only after the user has closed the message.
    void ShowError(const wchar_t* text);

    GridLifetime m_lifetime;   // first: the libraries outlive the grid
    // Must stay below m_lifetime, because members are built in declaration order and the grid
    // needs the libraries from its constructor on.
    platform::GridCtrl m_grid;
};

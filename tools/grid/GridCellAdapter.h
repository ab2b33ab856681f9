#pragma once
// An accessor of one grid cell or of one of the grid's default cells. It
// looks its cell up on every call rather than holding it, so an accessor
// whose cell was replaced or removed since only answers empty values.

#include "interfaces/grid/IVxlGrid.h"
#include "platform/grid/GridCtrl.h"

class CGridCellAdapter final : public IVxlGridCell {
public:
    // An accessor of the cell at (row, column).
    CGridCellAdapter(platform::GridCtrl& grid, int row, int column) noexcept;
    // An accessor of a default cell (row and column -1).
    CGridCellAdapter(platform::GridCtrl& grid, bool fixedRow, bool fixedColumn) noexcept;
    CGridCellAdapter(const CGridCellAdapter&) = delete;
    CGridCellAdapter& operator=(const CGridCellAdapter&) = delete;

    void Release() override;
    int GetRow() override { return m_row; }
    int GetColumn() override { return m_column; }
    LPCWSTR GetText() override;
    void SetText(LPCWSTR text) override;
    LPARAM GetData() override;
    void SetData(LPARAM data) override;
    UINT GetState() override;
    void SetState(UINT state) override;
    UINT GetFormat() override;
    void SetFormat(UINT format) override;
    COLORREF GetTextColour() override;
    void SetTextColour(COLORREF colour) override;
    COLORREF GetBackColour() override;
    void SetBackColour(COLORREF colour) override;
    BOOL IsNumeric() override;
    int SetNumeric(BOOL numeric) override;

private:
    ~CGridCellAdapter() = default;
    bool IsBelowZero() const noexcept { return m_row < 0 || m_column < 0; }
    platform::GridCell* Cell() const noexcept;

    platform::GridCtrl& m_grid;   // not owned
    int m_row;
    int m_column;
    bool m_defaultCell = false;
    bool m_fixedRow = false;
    bool m_fixedColumn = false;
};

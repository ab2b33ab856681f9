#pragma once
#include <windows.h>

#include <functional>

#include "reports/table/ReportTableCells.h"
#include "reports/table/ReportTableGrid.h"

class CVxlReportTable;

class CVxlReportTablePanel : public IReportTablePanel {
public:
    CVxlReportTablePanel(CVxlReportTable* table, int backgroundRef, int textRef)
        : m_table(table), m_backgroundRef(backgroundRef), m_textRef(textRef)
    {
    }
    virtual ~CVxlReportTablePanel() = default;

    RECT GetCellFrame(int firstColumn, int lastColumn, int firstRow, int lastRow) const override
    {
        return m_grid.GetCellFrame(firstColumn, lastColumn, firstRow, lastRow);
    }
    COLORREF GetDefaultBackground(int output) const override;
    COLORREF GetDefaultTextColor(int output) const override;

    CReportTableGrid& GetGrid() { return m_grid; }
    bool IsDirty() const { return m_dirty; }
    void SetDirty() { m_dirty = true; }
    void ClearDirty() { m_dirty = false; }

protected:
    CVxlReportTable* m_table;   // not owned
    CReportTableGrid m_grid;
    bool m_dirty = true;

private:
    int m_backgroundRef;
    int m_textRef;
};

using TableMouseEvent = std::function<void(UINT message, WPARAM, LPARAM)>;

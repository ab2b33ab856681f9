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

    // The panel's cells from the content's origin, only those the clip meets
    // when there is one.
    virtual void PaintContent(HDC dc, const RECT* clip, int output) = 0;

protected:
    // WM_PAINT, into the DC it brings when it brings one, and WM_PRINTCLIENT:
    // the content scrolled to the offset, over the client area.
    void PaintScrolled(HWND hwnd, UINT message, WPARAM wParam, POINT offset);

    CVxlReportTable* m_table;   // not owned
    CReportTableGrid m_grid;
    bool m_dirty = true;

private:
    int m_backgroundRef;
    int m_textRef;
};

using TableMouseEvent = std::function<void(UINT message, WPARAM, LPARAM)>;

/*
 * Declares the window for one header of a report table, which the orientation lays along the rows
 * or the columns. Its cells form trees owned from m_cells; LayoutCells puts them on the grid
 * inherited from the panel and lists them in m_placed, and PaintContent draws them in content
 * coordinates.
 */
#pragma once
#include <windows.h>

#include <memory>
#include <vector>

#include "platform/window/WindowImpl.h"
#include "reports/table/ReportTableCells.h"
#include "reports/table/ReportTablePanel.h"

class CVxlReportTableHeader : public platform::WindowImpl<CVxlReportTableHeader>, public CVxlReportTablePanel {
public:
    static constexpr int kRows = 0;
    static constexpr int kColumns = 1;
    static platform::WindowClassInfo GetWndClassInfo() { return {L"CVxlReportTableHeader", nullptr, CS_DBLCLKS, IDC_ARROW, 0}; }

    CVxlReportTableHeader(CVxlReportTable* table, int orientation);
    bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override;

    CRptTblHeaderCell* AddTopCell();
    const std::vector<std::unique_ptr<CRptTblHeaderCell>>& GetTopCells() const { return m_cells; }
    CRptTblHeaderCell* FindCell(CRptHeaderNode* node) const;
    void DeleteCells();
    // Places the cells on the grid (only when dirty).
    void LayoutCells(HDC dc);
    // The cells in the order they were placed (children before parents).
    const std::vector<CRptTblCell*>& GetPlaced() const { return m_placed; }
    void SetOffset(int offset);
    int GetOffset() const { return m_offset; }
    int GetOrientation() const { return m_orientation; }
    SIZE GetDefaultSize() const;
    // Paints the cells in content coordinates.
    void PaintContent(HDC dc, const RECT* clip, int output) override;

    // An empty std::function throws when called, so it has to be tested or set before use.
    TableMouseEvent mouse;

private:
    int Place(CRptTblHeaderCell* cell, int depth, int position, int treeDepth);

    // kRows or kColumns.
    int m_orientation;
    // Owns the top cells. AddTopCell and FindCell give out plain pointers, which are good only
    // while the cells exist.
    std::vector<std::unique_ptr<CRptTblHeaderCell>> m_cells;
    std::vector<CRptTblCell*> m_placed;   // not owned
    int m_offset = 0;
};

#pragma once
// The report table: a tree of column headings across the top, a tree of row
// headings down the left, and a body of value cells where a row leaf meets
// a column leaf. The body scrolls with both headings following it; the
// table can show one message box instead, prints what it shows and walks
// its content for export.
#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/notifier/Notifier.h"
#include "display/colors/ColorScheme.h"
#include "platform/window/WindowImpl.h"
#include "reports/table/ReportTableBody.h"
#include "reports/table/ReportTableCells.h"
#include "reports/table/ReportTableHeader.h"

class IReportExporter;

class CVxlReportTable : public platform::WindowImpl<CVxlReportTable>, public IObserver {
public:
    static constexpr int kBorder = 4;
    static platform::WindowClassInfo GetWndClassInfo() { return {L"CVxlReportTable", nullptr, CS_DBLCLKS, IDC_ARROW, 0}; }

    CVxlReportTable();
    ~CVxlReportTable();
    CVxlReportTable(const CVxlReportTable&) = delete;
    CVxlReportTable& operator=(const CVxlReportTable&) = delete;

    // Creates the window with its three children.
    HWND CreateTable(HWND parent);
    bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override;

    void SetColorScheme(CColorScheme* scheme);
    void RefreshColors();
    // The colour of one of the six component entries for an output.
    COLORREF GetColor(int entry, int output) const;

    void BeginUpdate() { m_updating = true; }
    bool IsUpdating() const { return m_updating; }
    void EndUpdate();
    void Clear();
    void SetMessage(const tstring& text);
    CRptTblHeaderCell* AddRowHeaderCell() { return m_rowHeader.AddTopCell(); }
    CRptTblHeaderCell* AddColumnHeaderCell() { return m_columnHeader.AddTopCell(); }
    CRptTblBodyCell* AddBodyCell(CRptTblHeaderCell* row, CRptTblHeaderCell* column) { return m_body.AddCell(row, column); }
    const std::vector<std::unique_ptr<CRptTblHeaderCell>>& GetRowHeaderCells() const { return m_rowHeader.GetTopCells(); }
    const std::vector<std::unique_ptr<CRptTblHeaderCell>>& GetColumnHeaderCells() const { return m_columnHeader.GetTopCells(); }
    void GetRowLeafCells(std::vector<CRptTblHeaderCell*>& leaves) const;
    void GetColumnLeafCells(std::vector<CRptTblHeaderCell*>& leaves) const;
    CRptTblHeaderCell* FindRowHeaderCell(CRptHeaderNode* node) const { return m_rowHeader.FindCell(node); }
    CRptTblHeaderCell* FindColumnHeaderCell(CRptHeaderNode* node) const { return m_columnHeader.FindCell(node); }
    CRptTblBodyCell* FindBodyCell(CRptTblHeaderCell* row, CRptTblHeaderCell* column) const { return m_body.FindCell(row, column); }
    // What the windows show, in print colours, centred in the client area.
    void Print(HDC dc);
    void Export(IReportExporter& exporter) const;

    void OnNotify(ISubject* subject, DWORD events) override;

    CVxlReportTableHeader& GetRowHeader() { return m_rowHeader; }
    CVxlReportTableHeader& GetColumnHeader() { return m_columnHeader; }
    CVxlReportTableBody& GetBody() { return m_body; }
    // Places the three children in the client area.
    void Relayout();

    // Left button downs and mouse moves anywhere in the table.
    TableMouseEvent mouse;

private:
    static void Leaves(const std::vector<std::unique_ptr<CRptTblHeaderCell>>& cells, std::vector<CRptTblHeaderCell*>& out);
    static tstring HeadingOf(const CRptTblHeaderCell* leaf);

    CVxlReportTableHeader m_rowHeader;
    CVxlReportTableHeader m_columnHeader;
    CVxlReportTableBody m_body;
    bool m_updating = false;
    CColorScheme* m_scheme = nullptr;   // not owned
    std::vector<std::unique_ptr<CColorSchemeEntryRef>> m_colors;   // by entry index 0..7
};

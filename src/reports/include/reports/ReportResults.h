#pragma once
// The results of one report generation: a body of result cells addressed by
// a row tree and a column tree, side tables for totals, deltas, summary
// columns and the totals of summary columns, or a message instead of all
// that.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/tstring.h"
#include "reports/RangeFormula.h"
#include "reports/ReportRange.h"
#include "reports/ReportResult.h"
#include "reports/RptHeaderNode.h"

class CRange;
class CRangeKey;
class CVxlReportTable;
class IReportNoteMap;
class IReportProfile;

using FormulaCache = std::map<std::string, std::unique_ptr<CRangeFormula>>;

class IReportResults {
public:
    virtual void Release() = 0;
    // True, with the text, when the results hold a message instead of a table.
    virtual bool GetMessage(tstring& text) const = 0;
    // Places every body cell as a note on the track map, at its distance
    // in the range (from the range's start when the profile says so).
    virtual void AddTrackNotes(const IReportProfile* profile, CRange* range, IReportNoteMap& map) = 0;
    // Fills the table with the header trees and the cells.
    virtual void BuildTable(CVxlReportTable& table) = 0;

protected:
    virtual ~IReportResults() = default;
};

class CReportResults : public IReportResults {
public:
    CReportResults();
    ~CReportResults() override;
    CReportResults(const CReportResults&) = delete;
    CReportResults& operator=(const CReportResults&) = delete;

    void Release() override { delete this; }
    bool GetMessage(tstring& text) const override;
    void AddTrackNotes(const IReportProfile* profile, CRange* range, IReportNoteMap& map) override;
    void BuildTable(CVxlReportTable& table) override;

    void SetMessage(const tstring& text);
    void SetMessage(unsigned stringId);
    void Reset();
    virtual void ResetCursor();
    void ClearCells();
    void ClearFormulas() { m_formulas.clear(); }
    void ClearRanges() { m_ranges.clear(); }
    void ClearHeaders();
    void TakeFormulaCache(FormulaCache& cache);
    void SetRanges(ReportRanges& ranges, const tstring& reportGroup, CRangeKey* key);

    // Column headers from the report ranges, one level per header group;
    // false when there is none.
    bool BuildColumnHeaders(const std::vector<tstring>& headerGroups);
    // A delta column before the reference range's column when the node has
    // a main and a reference range below it.
    void AddDeltaColumn(CRptHeaderNode* node);

    CRptHeaderNode* GetRowRoot() { return &m_rowRoot; }
    CRptHeaderNode* GetColumnRoot() { return &m_columnRoot; }
    CRptHeaderNode* GetCursor() const { return m_cursor; }
    const ReportRanges& GetRanges() const { return m_ranges; }
    const tstring& GetReportGroup() const { return m_reportGroup; }
    CRptMatrix& GetBody() { return m_body; }
    // Storage for the cells of these results (emptied with them).
    CCellArena& GetCellArena() { return m_cellArena; }
    // Storage for the report ranges of these results (emptied as they go).
    CCellArena& GetRangeArena() { return m_rangeArena; }
    CRptMatrix& GetTotals() { return m_totals; }
    CRptMatrix& GetDeltas() { return m_deltas; }
    CRptMatrix& GetSummaries() { return m_summaries; }
    CRptMatrix& GetSummaryTotals() { return m_summaryTotals; }
    const FormulaCache& GetFormulas() const { return m_formulas; }
    // Columns of the side tables handed out so far.
    int GetSummaryColumnCount() const { return m_summaryColumns; }
    int AddSummaryColumnIndex() { return m_summaryColumns++; }

    // The cell that a row and a column leaf show: range columns from the
    // body (totals row: the totals), delta columns from the deltas, summary
    // columns from the summaries (totals row: the summary totals); null
    // when there is none.
    CRptResult* CellFor(CRptHeaderNode* rowLeaf, CRptHeaderNode* columnLeaf);
    // The same with the row the row leaf stands for, found once for a row
    // of cells (RowOf).
    CRptResult* CellFor(CRptHeaderNode* rowLeaf, size_t row, CRptHeaderNode* columnLeaf);
    static size_t RowOf(CRptHeaderNode* rowLeaf);
    // The table a column leaf's cells come from, for the totals row or the
    // others; null when there is none.
    const CRptMatrix* MatrixFor(CRptHeaderNode* columnLeaf, bool totals) const;
    // The cell of that table (if any) at the row and a column leaf's index.
    static CRptResult* CellIn(const CRptMatrix* matrix, size_t row, int column);

protected:
    CRptHeaderNode* m_cursor;   // a node of one of the trees

private:
    // Main and reference range nodes below the node, each level on its own.
    void FindMainAndReference(CRptHeaderNode* node, CRptRangeHeaderNode*& main, CRptRangeHeaderNode*& reference);

    bool m_hasMessage = false;
    tstring m_message;
    CRptRootHeaderNode m_rowRoot{L"rows", this};
    CRptRootHeaderNode m_columnRoot{L"cols", this};
    CCellArena m_rangeArena;   // before the ranges: it outlives them
    ReportRanges m_ranges;
    tstring m_reportGroup;
    CRangeKey* m_key = nullptr;   // not owned
    CCellArena m_cellArena;   // before the matrices: it outlives their cells
    CRptMatrix m_body;
    CRptMatrix m_totals;
    CRptMatrix m_deltas;
    CRptMatrix m_summaries;
    CRptMatrix m_summaryTotals;
    FormulaCache m_formulas;
    int m_deltaColumns = 0;
    int m_summaryColumns = 0;
};

#pragma once
// The section-times report ("Vexlo.TimeReport"): one column per report range
// (laps), one row per sub-range name (sections), the time of each sub-range
// in its cell, summary columns, a totals row, a delta column and colour
// marks for the best and nearly best times.
#include <memory>

#include "reports/ReportGenerator.h"
#include "reports/SummaryGenerators.h"

class IVxlProgressScreen;
class CSectionTimesReportGen;

class CSectionTimesReportResults : public CReportResults {
public:
    explicit CSectionTimesReportResults(CSectionTimesReportGen* generator) : m_generator(generator) {}

    void ResetCursor() override;
    void SetCurrentColumn(CReportRange* range, int column);
    void ClearCurrentColumn();
    // The row of the sub-range's name (same group name and range name),
    // appended when new; it becomes the cursor.
    void SelectSectionRow(CReportRange* subRange);
    void SetCell(std::unique_ptr<CRptResult> cell);
    void ClearCursor() { m_cursor = nullptr; }
    void BuildLayout();
    // A summary column of the generator (when it has one) after it marked
    // the body, whose row minima the generators share.
    void AddSummaryColumn(CReportSumGen* generator, CRowMinima& minima);
    void AddTotalsRow(CReportSumGen* generator);

private:
    CSectionTimesReportGen* m_generator;   // not owned
    CReportRange* m_currentRange = nullptr;
    int m_currentColumn = -1;
    size_t m_nextRow = 0;   // where the search for a section's row starts
};

class CSectionTimesReportGen : public CReportGenerator {
public:
    // The profile installs its default summary generators.
    CSectionTimesReportGen(CGraphControl* control, const IReportProfile* profile);
    ~CSectionTimesReportGen() override;

    const char* GetTypeName() const override { return reports::kTimeReportTypeName; }
    CSectionTimesReportGen* AsSectionTimesReportGen() override { return this; }
    int GetChunkId() const override;
    std::unique_ptr<CReportResults> Generate(const std::vector<CRange*>& ranges, CRangeKey* key) override;
    bool LoadReportGroup(IChunkReader* mode) override;
    void Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;
    void OnNotify(ISubject* subject, DWORD events) override;

    const tstring& GetRowGroupName() const { return m_rowGroup; }
    void SetRowGroupName(const tstring& name);

    CReportSumGenRowMin* GetEclecticGen() const { return m_eclectic.get(); }
    CReportSumGenRowNearMin* GetConsistencyGen() const { return m_consistency.get(); }
    CReportSumGenContigMin* GetRollingMinGen() const { return m_rollingMin.get(); }
    CReportSumGenTotal* GetTotalsGen() const { return m_totals.get(); }
    // The generator takes the new summary generator over and deletes the one
    // it replaces.
    void SetEclecticGen(std::unique_ptr<CReportSumGenRowMin> generator);
    void SetConsistencyGen(std::unique_ptr<CReportSumGenRowNearMin> generator);
    void SetRollingMinGen(std::unique_ptr<CReportSumGenContigMin> generator);
    void SetTotalsGen(std::unique_ptr<CReportSumGenTotal> generator);
    CReportSumGen* FindSummaryGen(const std::string& name) const;

    // Reports over more ranges than this show a progress screen.
    static constexpr size_t kQuietRangeCount = 15;
    static constexpr ULONGLONG kProgressStepMs = 40;

protected:
    // A started progress screen over the component's window; none when it
    // could not be made.
    virtual IVxlProgressScreen* StartProgressScreen();
    // A log's sections are read once, lap by lap, as the report reaches them.
    CRangeIntervalIndex::Reading GetIndexReading() const override { return CRangeIntervalIndex::Reading::AsAsked; }

private:
    template <class Generator>
    void Replace(std::unique_ptr<Generator>& slot, std::unique_ptr<Generator> generator);
    // One generation from the range indexes as they are.
    std::unique_ptr<CReportResults> GenerateOnce(const std::vector<CRange*>& ranges, CRangeKey* key);
    bool FillRows(ReportRanges& ranges, CSectionTimesReportResults& results, FormulaCache& cache);

    tstring m_rowGroup;
    IVxlProgressScreen* m_progress = nullptr;   // only inside Generate; deletes itself on Close
    std::unique_ptr<CReportSumGenRowMin> m_eclectic;
    std::unique_ptr<CReportSumGenRowNearMin> m_consistency;
    std::unique_ptr<CReportSumGenContigMin> m_rollingMin;
    std::unique_ptr<CReportSumGenTotal> m_totals;
};

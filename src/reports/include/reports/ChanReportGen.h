#pragma once
// The channel report ("Vexlo.ChannelReport"): one column per report range,
// one row per channel with one sub-row per chosen formula; the smallest
// minimum and the largest maximum of each row are coloured.
#include <memory>
#include <string>
#include <vector>

#include "reports/ReportGenerator.h"
#include "reports/SummaryGenerators.h"

class CChanReportGen;

// A channel of the report with its formula keys, in the order chosen.
struct CChanReportChannelEntry {
    CQualifiedName channel;
    std::vector<std::string> keys;
};

class CChanReportResults : public CReportResults {
public:
    explicit CChanReportResults(CChanReportGen* generator) : m_generator(generator) {}

    void ResetCursor() override;
    void SetCurrentColumn(int column) { m_currentColumn = column; }
    void ClearCurrentColumn() { m_currentColumn = -1; }
    void SelectChannelRow(CChannelDescriptor* descriptor);
    bool FindChannelRow(CChannelDescriptor* descriptor);
    void SelectFormulaRow(CRangeFormula* formula);
    bool FindFormulaRow(CRangeFormula* formula);
    void CursorUp();
    void CursorToRoot() { m_cursor = GetRowRoot(); }
    // Back to a row selected before.
    void SetCursor(CRptHeaderNode* row) { m_cursor = row; }
    void SetCell(std::unique_ptr<CRptResult> cell);
    void MarkRowWith(CReportSumGen* generator);
    void BuildLayout();

private:
    CRptHeaderNode* FindFormulaChild(CRangeFormula* formula) const;

    CChanReportGen* m_generator;   // not owned
    int m_currentColumn = -1;
};

class CChanReportGen : public CReportGenerator {
public:
    CChanReportGen(CGraphControl* control, const IReportProfile* profile);
    ~CChanReportGen() override;

    const char* GetTypeName() const override { return reports::kChannelReportTypeName; }
    CChanReportGen* AsChannelReportGen() override { return this; }
    int GetChunkId() const override;
    std::unique_ptr<CReportResults> Generate(const std::vector<CRange*>& ranges, CRangeKey* key) override;
    void Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;
    void OnNotify(ISubject* subject, DWORD events) override;

    // The entry of that channel (any case), appended when new; the key is
    // appended to its list.
    void AddChannelEntry(const CQualifiedName& channel, const std::string& key);
    void SetChannelEntries(const std::vector<CChanReportChannelEntry>& entries);
    const std::vector<CChanReportChannelEntry>& GetChannelEntries() const { return m_entries; }
    void ClearChannelEntries() { m_entries.clear(); }
    CReportSumGenRowMin* GetMinSummaryGen() const { return m_minimum.get(); }
    CReportSumGenRowMax* GetMaxSummaryGen() const { return m_maximum.get(); }

    static CRangeFloatFormula* FindFloatFormula(const std::string& key, const FormulaCache& cache);
    // The cached formula, or a new one cached; null when the key names no
    // float formula.
    static CRangeFloatFormula* GetFloatFormula(const std::string& key, FormulaCache& cache);

private:
    enum class FillResult { Done, NoFormula, NoChannel };
    // Whether some entry has one of the standard calculations.
    bool AnyCalculationTicked() const;
    FillResult FillRows(ReportRanges& ranges, CChanReportResults& results, FormulaCache& formulas,
                        DescriptorCache& descriptors);
    void MarkSummaries(const FormulaCache& formulas, DescriptorCache& descriptors, CChanReportResults& results);

    std::vector<CChanReportChannelEntry> m_entries;
    std::unique_ptr<CReportSumGenRowMin> m_minimum;
    std::unique_ptr<CReportSumGenRowMax> m_maximum;
};

#pragma once
// Summary-row generators: they mark the best and nearly best cells of a
// report's rows, find the best run of consecutive sections across
// consecutive laps, and make the cells of summary columns and of the totals
// row. Each is a subject whose setting changes notify 256, which the owning
// report generator turns into its own 257.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/notifier/Notifier.h"
#include "interfaces/notify/SubjectTypes.h"
#include "core/tstring.h"
#include "reports/ReportResult.h"

class CCellArena;
class IChunkReader;
class IChunkWriter;

namespace reports {
constexpr DWORD kSummaryGenChanged = 0x100;   // 256
constexpr const char* kSumGenRowMin = "rptsummary.min";
constexpr const char* kSumGenRowMax = "rptsummary.max";
constexpr const char* kSumGenContigMin = "rptsummary.contiguous.min";
constexpr const char* kSumGenTotal = "rptsummary.total";
constexpr const char* kSumGenNearMin = "rptsummary.near.min";
} // namespace reports

// The smallest numeric cell of each row of a report's body, found on the
// first request and shared by the summary generators that ask: each search
// is a walk over every cell of the body.
class CRowMinima {
public:
    explicit CRowMinima(const CRptMatrix& body) : m_body(body) {}
    CRowMinima(const CRowMinima&) = delete;
    CRowMinima& operator=(const CRowMinima&) = delete;
    // One per row of the body (null for a row without numeric cells); the
    // body's cells must not change in between.
    const std::vector<CRptNumericResult*>& Get();

private:
    const CRptMatrix& m_body;
    std::vector<CRptNumericResult*> m_minima;
    bool m_found = false;
};

class CReportSumGen : public CSubject {
public:
    ~CReportSumGen() override;
    CReportSumGen(const CReportSumGen&) = delete;
    CReportSumGen& operator=(const CReportSumGen&) = delete;

    int GetTypeId() override { return kSummaryGenSubjectType; }
    INotifier* GetNotifier() override;

    virtual void CopySettings(const CReportSumGen& other);
    virtual std::unique_ptr<CReportSumGen> Clone() const = 0;
    virtual const char* GetName() const = 0;
    virtual void AddResult(const CRptCells& row) {}
    // Every row of the report's body, whose row minima are those given.
    virtual void AddResults(const CRptMatrix& body, CRowMinima& minima) {}
    virtual bool HasSummaryRow() const { return false; }
    // One summary cell from a row or a column of cells, made in the arena
    // (which must outlive it).
    virtual std::unique_ptr<CRptResult> CreateSummaryRow(const CRptCells& cells, CCellArena& arena) { return nullptr; }
    // The summary cell of every row of the body in turn (null for none),
    // made in the arena; by default each from its row.
    virtual void CreateSummaryColumn(const CRptMatrix& body, CCellArena& arena,
                                     std::vector<std::unique_ptr<CRptResult>>& cells);
    virtual void Load(IChunkReader* reader);
    virtual void Save(IChunkWriter* writer);

    const tstring& GetDisplayName() const { return m_displayName; }
    const tstring& GetShortName() const { return m_shortName; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // A "SummaryGenerator" child written by Save.
    void SaveTo(IChunkWriter* writer);

protected:
    CReportSumGen(unsigned displayNameId, unsigned shortNameId);
    void NotifyChanged();

private:
    INotifier* m_notifier = nullptr;   // owned
    tstring m_displayName;
    tstring m_shortName;
    bool m_enabled = true;
};

class CReportSumGenSingleColor : public CReportSumGen {
public:
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color);
    void CopySettings(const CReportSumGen& other) override;
    void Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;

protected:
    CReportSumGenSingleColor(unsigned displayNameId, unsigned shortNameId, COLORREF color)
        : CReportSumGen(displayNameId, shortNameId), m_color(color)
    {
    }
    // Gives a cell the colour unless it is marked already; adds the flag.
    void Mark(CRptResult* cell, int flag) const;

private:
    COLORREF m_color;
};

// Eclectic: the smallest value of each row.
class CReportSumGenRowMin : public CReportSumGenSingleColor {
public:
    CReportSumGenRowMin();
    std::unique_ptr<CReportSumGen> Clone() const override;
    const char* GetName() const override { return reports::kSumGenRowMin; }
    void AddResult(const CRptCells& row) override;
    void AddResults(const CRptMatrix& body, CRowMinima& minima) override;
    bool HasSummaryRow() const override { return true; }
    std::unique_ptr<CRptResult> CreateSummaryRow(const CRptCells& cells, CCellArena& arena) override;
    void CreateSummaryColumn(const CRptMatrix& body, CCellArena& arena,
                             std::vector<std::unique_ptr<CRptResult>>& cells) override;

protected:
    CReportSumGenRowMin(unsigned displayNameId, unsigned shortNameId, COLORREF color, int flag, bool minimum)
        : CReportSumGenSingleColor(displayNameId, shortNameId, color), m_flag(flag), m_minimum(minimum)
    {
    }

private:
    // A copy of the row's marked cell, marked as a summary.
    std::unique_ptr<CRptResult> SummaryOf(const CRptNumericResult& marked, CCellArena& arena) const;

    int m_flag;
    bool m_minimum;
    std::vector<CRptNumericResult*> m_largest;   // of each row, for a maximum: kept from report to report
};

class CReportSumGenRowMax : public CReportSumGenRowMin {
public:
    CReportSumGenRowMax();
    std::unique_ptr<CReportSumGen> Clone() const override;
    const char* GetName() const override { return reports::kSumGenRowMax; }
};

// Rolling Minimum: the smallest sum of one lap's worth of consecutive
// sections across contiguous laps.
class CReportSumGenContigMin : public CReportSumGenSingleColor {
public:
    CReportSumGenContigMin();
    std::unique_ptr<CReportSumGen> Clone() const override;
    const char* GetName() const override { return reports::kSumGenContigMin; }
    void AddResults(const CRptMatrix& body, CRowMinima& minima) override;
    bool HasSummaryRow() const override { return true; }
    std::unique_ptr<CRptResult> CreateSummaryRow(const CRptCells& cells, CCellArena& arena) override;
    void CreateSummaryColumn(const CRptMatrix& body, CCellArena& arena,
                             std::vector<std::unique_ptr<CRptResult>>& cells) override;

private:
    // A copy of the row's cell in the run, marked as a summary.
    std::unique_ptr<CRptResult> SummaryOf(const CRptNumericResult& marked, CCellArena& arena) const;

    // A chain's columns and the times of its cells, kept from report to
    // report: for thousands of laps they are large enough to come as fresh
    // pages each time otherwise.
    std::vector<size_t> m_members;
    std::vector<double> m_times;
};

class CReportSumGenTotal : public CReportSumGenSingleColor {
public:
    CReportSumGenTotal();
    std::unique_ptr<CReportSumGen> Clone() const override;
    const char* GetName() const override { return reports::kSumGenTotal; }
    bool HasSummaryRow() const override { return true; }
    std::unique_ptr<CRptResult> CreateSummaryRow(const CRptCells& cells, CCellArena& arena) override;
};

// Consistency: times within a margin (per mille) of the row's best get the
// colour of the first band that holds them.
class CReportSumGenRowNearMin : public CReportSumGen {
public:
    struct Band {
        int margin;   // per mille ("NPC")
        COLORREF color;
    };

    CReportSumGenRowNearMin();
    std::unique_ptr<CReportSumGen> Clone() const override;
    const char* GetName() const override { return reports::kSumGenNearMin; }
    void CopySettings(const CReportSumGen& other) override;
    void AddResult(const CRptCells& row) override;
    void AddResults(const CRptMatrix& body, CRowMinima& minima) override;
    void Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;

    void AddBand(const Band& band);
    void SetBands(const std::vector<Band>& bands);
    // Ascending by margin.
    const std::vector<Band>& GetBands();

private:
    void SortBands();
    // Colours and flags the cell by the first band holding it, unless it is
    // the row's best itself or either is no time.
    void MarkNear(const CRptNumericResult* best, CRptResult* cell) const;

    std::vector<Band> m_bands;
    bool m_sorted = true;
};

// The extreme numeric cell of a row: only cells of the first numeric cell's
// kind compete, and only a strictly smaller (larger) one replaces the choice.
CRptNumericResult* FindRowExtreme(const CRptCells& row, bool minimum);

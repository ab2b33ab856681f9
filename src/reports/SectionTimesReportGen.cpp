/*
 * Builds a table of times with a row for each section and a column for each reported range.
 * Generate prepares the header groups and runs GenerateOnce, which collects the ranges, lets
 * FillRows compute the cells and then hands formulas and ranges to the results for BuildLayout.
 * While filling, the results remember a current column and a current row, and SetCell stores at
 * their crossing. The generator also owns four optional summary generators, whose changes it
 * passes on as its own.
 */
#include "reports/SectionTimesReportGen.h"

#include "core/chunks/ChunkNameTable.h"
#include "data/markers/Range.h"
#include "data/markers/RangeGroup.h"
#include "interfaces/chunks/IChunkReader.h"
#include "interfaces/chunks/IChunkWriter.h"
#include "tdgraph/control/GraphControl.h"
#include "ui/screens/VxlProgressScreen.h"
#include "reports/RangeFetch.h"
#include "reports/ReportProfile.h"
#include "reports/ReportStrings.h"

using namespace reports;

void CSectionTimesReportResults::ResetCursor()
{
    CReportResults::ResetCursor();
    m_currentRange = nullptr;
    m_currentColumn = -1;
    m_nextRow = 0;
}

void CSectionTimesReportResults::SetCurrentColumn(CReportRange* range, int column)
{
    m_currentRange = range;
    m_currentColumn = column;
}

void CSectionTimesReportResults::ClearCurrentColumn()
{
    m_currentRange = nullptr;
    m_currentColumn = -1;
}

namespace {

// Groups match by identity or by name, so that "Sector 1" of one lap and "Sector 1" of another
// share a row even if their group objects differ. Two ranges without a group also count as being
// in the same one.
bool SameRow(const CReportRange& a, const CReportRange& b)
{
    CRangeGroup* ga = a.GetRangeGroup();
    CRangeGroup* gb = b.GetRangeGroup();
    const bool sameGroup = ga == gb || (ga && gb && ga->GetName() == gb->GetName());
    return sameGroup && a.GetName() == b.GetName();
}

} // namespace

void CSectionTimesReportResults::SelectSectionRow(CReportRange* subRange)
{
    // No two rows are of the same section, so the search may start anywhere:
    // after the row found last, since sections come in the same order lap
    // after lap.
    const auto& children = GetRowRoot()->GetChildren();
    const size_t count = children.size();
    for (size_t k = 0; k < count; ++k) {
        // Wraps round, so a start past the last row is fine: with 3 rows and a start of 3 the
        // search begins at row 0. With no rows the loop does not run, and the remainder is not
        // taken.
        const size_t i = (m_nextRow + k) % count;
        CRptHeaderNode* child = children[i].get();
        if (child->GetKind() != CRptHeaderNode::Kind::Range) continue;
        if (SameRow(*static_cast<CRptRangeHeaderNode*>(child)->GetReportRange(), *subRange)) {
            m_cursor = child;
            m_nextRow = i + 1;
            return;
        }
    }
    // A section first met in a later lap goes below the rows made so far. Earlier rows keep their
    // leaf indexes, and so their cells. The index of -1 shows that a row header names no matrix
    // column.
    m_cursor = GetRowRoot()->AddChild(std::make_unique<CRptRangeHeaderNode>(subRange, -1));
    // The tree now has count + 1 rows, so the next search wraps to the top. After lap 1 has made
    // rows 0 and 1, m_nextRow is 2, and lap 2 finds its first section at row 0 on the first try.
    m_nextRow = count + 1;
}

void CSectionTimesReportResults::SetCell(std::unique_ptr<CRptResult> cell)
{
    // Needs a current row and column, set through SelectSectionRow and SetCurrentColumn; without
    // them the cell is dropped.
    if (!cell || !m_cursor || m_currentColumn < 0) return;
    cell->SetReportRange(m_currentRange);
    GetBody().Set(static_cast<size_t>(m_cursor->GetLeafIndex()), static_cast<size_t>(m_currentColumn), std::move(cell));
}

// The order matters. Ranges must have been set before, as the column headers are made from them;
// deltas look for their pair among those headers; totals come last because they also sum up the
// summary columns.
void CSectionTimesReportResults::BuildLayout()
{
    CReportResults::ResetCursor();
    if (!BuildColumnHeaders(m_generator->GetHeaderGroups())) return;
    if (m_generator->GetGenerateDeltas()) AddDeltaColumn(GetColumnRoot());
    CRowMinima minima(GetBody());   // the eclectic's and the consistency's
    AddSummaryColumn(m_generator->GetEclecticGen(), minima);
    AddSummaryColumn(m_generator->GetConsistencyGen(), minima);
    AddSummaryColumn(m_generator->GetRollingMinGen(), minima);
    AddTotalsRow(m_generator->GetTotalsGen());
}

// Does nothing for a generator that is missing or switched off, or when the body has fewer than
// two columns to compare. AddResults runs on the body even if the generator then adds no column of
// its own.
void CSectionTimesReportResults::AddSummaryColumn(CReportSumGen* generator, CRowMinima& minima)
{
    CRptMatrix& body = GetBody();
    if (!generator || !generator->IsEnabled() || body.IsEmpty() || body.GetColumnCount() < 2) return;
    generator->AddResults(body, minima);
    if (!generator->HasSummaryRow()) return;
    const int index = AddSummaryColumnIndex();
    // The header and the matrix column get the same index, which is how CellFor later finds the
    // cells.
    GetColumnRoot()->AddChild(std::make_unique<CRptSummaryHeaderNode>(generator, index));
    CRptMatrix& summaries = GetSummaries();
    // Grown to the body's row count first, so the rows of both matrices agree even where the
    // generator leaves cells out.
    summaries.Grow(body.GetRowCount(), static_cast<size_t>(index) + 1);
    std::vector<std::unique_ptr<CRptResult>> cells;
    generator->CreateSummaryColumn(body, GetCellArena(), cells);
    for (size_t r = 0; r < cells.size(); ++r)
        if (cells[r]) summaries.Set(r, index, std::move(cells[r]));
}

void CSectionTimesReportResults::AddTotalsRow(CReportSumGen* generator)
{
    CRptMatrix& body = GetBody();
    CRptMatrix& summaries = GetSummaries();
    if (!generator || !generator->IsEnabled() || (body.IsEmpty() && summaries.IsEmpty())) return;
    // Added after the section rows, so their leaf indexes stay as they were when the cells were
    // stored.
    GetRowRoot()->AddChild(std::make_unique<CRptTotalsHeaderNode>());
    if (!body.IsEmpty()) {
        const size_t n = body.GetColumnCount();
        CRptMatrix& totals = GetTotals();
        // Makes the one row even if no column yields a total, since it is searched below.
        totals.Grow(1, n);
        for (size_t c = 0; c < n; ++c)
            if (auto cell = generator->CreateSummaryRow(body.Column(c), GetCellArena())) totals.Set(0, c, std::move(cell));
        // Only the totals of the report's own columns compete for this mark; those of the summary
        // columns are filled in separately below.
        if (CRptNumericResult* fastest = FindRowExtreme(totals.Row(0), true)) fastest->AddFlags(kMarkFastestTotal);
    }
    if (!summaries.IsEmpty()) {
        const size_t n = summaries.GetColumnCount();
        CRptMatrix& totals = GetSummaryTotals();
        totals.Grow(1, n);
        for (size_t c = 0; c < n; ++c)
            if (auto cell = generator->CreateSummaryRow(summaries.Column(c), GetCellArena())) totals.Set(0, c, std::move(cell));
    }
}

CSectionTimesReportGen::CSectionTimesReportGen(CGraphControl* control, const IReportProfile* profile)
    : CReportGenerator(control, profile)
{
    if (profile) profile->InitSectionTimesReportGen(this);
}

CSectionTimesReportGen::~CSectionTimesReportGen()
{
    // Ends the subscriptions made in Replace, with the same event, while both sides still exist.
    for (CReportSumGen* generator : {static_cast<CReportSumGen*>(m_eclectic.get()),
                                     static_cast<CReportSumGen*>(m_consistency.get()),
                                     static_cast<CReportSumGen*>(m_rollingMin.get()),
                                     static_cast<CReportSumGen*>(m_totals.get())})
        if (generator) generator->Unsubscribe(this, kSummaryGenChanged);
}

int CSectionTimesReportGen::GetChunkId() const { return kChunkSectTimesReportGen; }

void CSectionTimesReportGen::SetRowGroupName(const tstring& name)
{
    if (m_rowGroup == name) return;
    m_rowGroup = name;
    NotifyChanged();
}

template <class Generator>
void CSectionTimesReportGen::Replace(std::unique_ptr<Generator>& slot, std::unique_ptr<Generator> generator)
{
    // Two unique pointers are equal here only when both are empty, so this stops a needless change
    // message when an empty slot is cleared again.
    if (slot == generator) return;
    // The old generator has to be unsubscribed first, because the assignment below destroys it.
    if (slot) slot->Unsubscribe(this, kSummaryGenChanged);
    slot = std::move(generator);
    if (slot) slot->Subscribe(this, kSummaryGenChanged);
    NotifyChanged();
}

void CSectionTimesReportGen::SetEclecticGen(std::unique_ptr<CReportSumGenRowMin> generator)
{
    Replace(m_eclectic, std::move(generator));
}

void CSectionTimesReportGen::SetConsistencyGen(std::unique_ptr<CReportSumGenRowNearMin> generator)
{
    Replace(m_consistency, std::move(generator));
}

void CSectionTimesReportGen::SetRollingMinGen(std::unique_ptr<CReportSumGenContigMin> generator)
{
    Replace(m_rollingMin, std::move(generator));
}

void CSectionTimesReportGen::SetTotalsGen(std::unique_ptr<CReportSumGenTotal> generator)
{
    Replace(m_totals, std::move(generator));
}

// Returns null for an unknown name and also for a known one whose slot is empty.
CReportSumGen* CSectionTimesReportGen::FindSummaryGen(const std::string& name) const
{
    if (name == kSumGenRowMin) return m_eclectic.get();
    if (name == kSumGenNearMin) return m_consistency.get();
    if (name == kSumGenContigMin) return m_rollingMin.get();
    if (name == kSumGenTotal) return m_totals.get();
    return nullptr;
}

void CSectionTimesReportGen::OnNotify(ISubject* subject, DWORD events)
{
    // A change in a summary generator alters the report, so it is passed on to this generator's
    // own listeners.
    if (subject->GetTypeId() == kSummaryGenSubjectType) NotifyChanged();
}

bool CSectionTimesReportGen::LoadReportGroup(IChunkReader* mode)
{
    CReportGenerator::LoadReportGroup(mode);
    tstring group;
    // Without a mode, or without a stored name in it, the present row group stays.
    if (mode && mode->ReadTString("RowGroup", group)) SetRowGroupName(group);
    return true;
}

void CSectionTimesReportGen::Load(IChunkReader* reader)
{
    CReportGenerator::Load(reader);
    int version = 0;
    // Read before the group name, because UpgradeGroupName needs the version to interpret it.
    reader->ReadInt("Version", version);
    tstring group;
    if (reader->ReadTString("RowGroupName", group)) SetRowGroupName(UpgradeGroupName(group, version));
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (child->GetId() != kChunkSummaryGenerator) continue;
        std::string name;
        child->ReadString("Name", name);
        // Settings are loaded only into generators that are already in place; none is created
        // here, and entries with other names are skipped.
        if (CReportSumGen* generator = FindSummaryGen(name)) generator->Load(child);
    }
}

void CSectionTimesReportGen::Save(IChunkWriter* writer)
{
    CReportGenerator::Save(writer);
    writer->WriteTString("RowGroupName", m_rowGroup);
    for (CReportSumGen* generator : {static_cast<CReportSumGen*>(m_eclectic.get()),
                                     static_cast<CReportSumGen*>(m_consistency.get()),
                                     static_cast<CReportSumGen*>(m_rollingMin.get()),
                                     static_cast<CReportSumGen*>(m_totals.get())})
        if (generator) generator->SaveTo(writer);
}

// A screen that fails to start is deleted here and null is returned, which callers take as working
// without one. A started screen is passed on, and GenerateOnce ends it with Close and drops its
// pointer.
IVxlProgressScreen* CSectionTimesReportGen::StartProgressScreen()
{
    CGraphControl* control = GetGraphControl();
    auto* screen = new CVxlProgressScreen(control ? control->GetWindow() : nullptr);
    if (!screen->Start()) {
        delete screen;
        return nullptr;
    }
    return screen;
}

// Returns null only when the header groups cannot be prepared. A group without ranges still gives
// results, which carry a message instead of cells.
std::unique_ptr<CReportResults> CSectionTimesReportGen::Generate(const std::vector<CRange*>& ranges, CRangeKey* key)
{
    if (!PrepareHeaderGroups(ranges)) return nullptr;
    ForgetRangeIndexes();
    auto results = GenerateOnce(ranges, key);
    // The indexes read their groups lap by lap: a group out of time order
    // may have hidden sections from laps before that showed.
    if (!CompleteRangeIndexes()) results = GenerateOnce(ranges, key);
    ForgetRangeIndexes();
    return results;
}

std::unique_ptr<CReportResults> CSectionTimesReportGen::GenerateOnce(const std::vector<CRange*>& ranges, CRangeKey* key)
{
    auto results = std::make_unique<CSectionTimesReportResults>(this);
    results->GetCellArena().UseSpares(GetSpareCells());
    results->GetRangeArena().UseSpares(GetSpareCells());
    ReportRanges reportRanges;
    // The ranges are made in the arena of the results that will take them over, not in one that
    // ends with this method.
    CollectReportRanges(ranges, key, reportRanges, &results->GetRangeArena());
    FilterTrustedRanges(reportRanges);
    if (reportRanges.empty()) {
        tstring message;
        message.FormatResource(kIdsGroupNotFound, GetReportGroup().c_str(),
                               JoinRangeNames(ranges, kJoinedNamesLimit).c_str());
        results->SetMessage(message);
        return results;
    }
    // Short reports run without a progress screen. Longer ones also go on without it when it
    // cannot be started, so each later use checks the pointer.
    if (reportRanges.size() > kQuietRangeCount) {
        m_progress = StartProgressScreen();
        if (m_progress) {
            m_progress->SetText(L"Generating ... ");
            m_progress->SetRange(0, static_cast<int>(reportRanges.size()));
            m_progress->SetPos(0);
        }
    }
    FormulaCache cache;
    results->Reset();
    // On success the results take over the formulas and ranges that their cells and rows point to,
    // and they need the ranges before the layout is built. On failure no range had a sub-range, so
    // nothing points into the locals that end here.
    if (FillRows(reportRanges, *results, cache)) {
        results->TakeFormulaCache(cache);
        results->SetRanges(reportRanges, GetReportGroup(), key);
        results->BuildLayout();
    }
    if (m_progress) {
        m_progress->Close();
        m_progress = nullptr;
    }
    return results;
}

// Goes through the ranges column by column and computes a time for each of their sub-ranges.
// Returns false, with a message in the results, when none of the ranges has a sub-range in the row
// group.
bool CSectionTimesReportGen::FillRows(ReportRanges& ranges, CSectionTimesReportResults& results, FormulaCache& cache)
{
    bool anySubRange = false;
    ULONGLONG shown = 0;
    // One formula object serves the whole table and is owned by the cache. The cells refer to it,
    // so the cache has to be handed to the results afterwards.
    auto& formula = cache[kFormulaSpan];
    if (!formula) formula = CreateRangeFormula(kFormulaSpan);
    // Null if the formula is of another type; the rows are then still made, but without cells.
    auto* span = dynamic_cast<CRangeTimeFormula*>(formula.get());
    // A lap's sub-ranges (handed on to it) and their rows, in storage kept
    // from lap to lap.
    ReportRanges subRanges;
    std::vector<CReportRange*> rows;
    for (size_t i = 0; i < ranges.size(); ++i) {
        CReportRange* range = ranges[i].get();
        FetchAhead(i, ranges.size(), [&](size_t k) { return ranges[k]->GetRange(); }, 2, 1);
        // Each update is a round trip to the screen's thread: a few per
        // second are enough to watch.
        const ULONGLONG now = ::GetTickCount64();
        // The last range updates the screen regardless of the time passed, so the display does not
        // stop short of the end.
        if (m_progress && (now - shown >= kProgressStepMs || i + 1 == ranges.size())) {
            shown = now;
            tstring text;
            text.Format(L"Generating Times for '%s'", range->GetName().c_str());
            m_progress->SetText(text.c_str());
            m_progress->SetPos(static_cast<int>(i));
        }
        bool sort = true;
        CollectSubRangesOf(*range, nullptr, m_rowGroup, sort, subRanges, &results.GetRangeArena());
        // A range without sections is skipped but keeps its number: if the second of three has
        // none, column 1 stays empty and the third still uses column 2.
        if (subRanges.empty()) continue;
        anySubRange = true;
        rows.clear();
        // The pointers are noted down before the ranges are handed to their parent below, since
        // the list may not be relied on after that.
        for (const auto& sub : subRanges) rows.push_back(sub.get());
        range->AppendChildren(subRanges);
        // The column is the position of the range in the list, the same number BuildColumnHeaders
        // later gives to its header.
        results.SetCurrentColumn(range, static_cast<int>(i));
        for (CReportRange* sub : rows) {
            results.SelectSectionRow(sub);
            // Each cell is made in the results' arena and stored at the row just selected, so the
            // selection has to come first.
            if (span) results.SetCell(ComputeTimeFormula(span, *sub, results.GetCellArena()));
            results.ClearCursor();
        }
        results.ClearCurrentColumn();
    }
    // One range with sections is enough for a report; the message appears only if every range came
    // up empty.
    if (!anySubRange) {
        tstring message;
        message.FormatResource(kIdsGroupNotFound, m_rowGroup.c_str(), JoinReportRangeNames(ranges, kJoinedNamesLimit).c_str());
        results.SetMessage(message);
    }
    return anySubRange;
}

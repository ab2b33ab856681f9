/*
 * Marks notable cells in the body of a report and builds the summary cells shown beside it.
 * Marking comes first: AddResult takes one row, AddResults the whole body, and both put flags and
 * colours on the cells themselves. The extreme and rolling generators then build their summaries
 * by looking for those flags, so their summaries are empty if marking has not run, while the total
 * works from the values alone. Row minima are found once and shared through CRowMinima. Setters
 * tell listeners of a change; Load and CopySettings assign silently.
 */
#include "reports/SummaryGenerators.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/chunks/ChunkNameTable.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "interfaces/chunks/IChunkReader.h"
#include "interfaces/chunks/IChunkWriter.h"
#include "reports/ReportRange.h"

using namespace reports;

CReportSumGen::CReportSumGen(unsigned displayNameId, unsigned shortNameId)
    : m_displayName(LoadResourceString(displayNameId)), m_shortName(LoadResourceString(shortNameId))
{
}

CReportSumGen::~CReportSumGen()
{
    // Runs in the base destructor, when the derived parts are already gone, so a listener may use
    // the pointer to identify the generator but not call derived behaviour through it. No notifier
    // exists if nobody asked for one.
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    ReleaseNotifier(m_notifier);
}

INotifier* CReportSumGen::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CReportSumGen::NotifyChanged() { GetNotifier()->Notify(this, kSummaryGenChanged); }

void CReportSumGen::CopySettings(const CReportSumGen& other) { m_enabled = other.m_enabled; }

void CReportSumGen::SetEnabled(bool enabled)
{
    // Setting the same value again stays silent, so listeners hear real changes only.
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    NotifyChanged();
}

void CReportSumGen::Load(IChunkReader* reader)
{
    std::string name;
    // The stored state is taken only when the chunk carries this generator's own name; otherwise
    // m_enabled keeps the value it had.
    if (reader->ReadString("Name", name) && name == GetName()) reader->ReadBool("Enabled", m_enabled);
}

void CReportSumGen::Save(IChunkWriter* writer)
{
    writer->WriteString("Name", GetName());
    writer->WriteBool("Enabled", m_enabled);
}

void CReportSumGen::SaveTo(IChunkWriter* writer)
{
    IChunkWriter* child = writer->CreateChildById(kChunkSummaryGenerator);
    if (child) Save(child);
}

void CReportSumGenSingleColor::SetColor(COLORREF color)
{
    if (m_color == color) return;
    m_color = color;
    NotifyChanged();
}

void CReportSumGenSingleColor::CopySettings(const CReportSumGen& other)
{
    CReportSumGen::CopySettings(other);
    // Another class of generator passes on its enabled state alone, and the colour here stays as
    // it was.
    if (auto* single = dynamic_cast<const CReportSumGenSingleColor*>(&other)) m_color = single->m_color;
}

void CReportSumGenSingleColor::Load(IChunkReader* reader)
{
    CReportSumGen::Load(reader);
    reader->ReadColor("Color", m_color);
}

void CReportSumGenSingleColor::Save(IChunkWriter* writer)
{
    CReportSumGen::Save(writer);
    writer->WriteColor("Color", m_color);
}

void CReportSumGenSingleColor::Mark(CRptResult* cell, int flag) const
{
    // The first generator to flag a cell decides its colour; later ones only add their flags. The
    // order in which generators run therefore shows in the report, as when a row's single number
    // is both its minimum and its maximum.
    if (cell->GetFlags() == 0) cell->SetColor(m_color);
    cell->AddFlags(flag);
}

namespace {

// The next cell of a row offered to the choice of its extreme.
void Compete(CRptNumericResult*& chosen, CRptResult* cell, bool minimum)
{
    // Cells that are not numeric take no part. The comparisons below are strict, so among equal
    // values the earliest cell stays chosen: of 7, 5, 5 it is the second.
    CRptNumericResult* numeric = AsNumeric(cell);
    if (!numeric) return;
    if (!chosen)
        chosen = numeric;
    else if (minimum ? numeric->IsLessThan(*chosen) : numeric->IsGreaterThan(*chosen))
        chosen = numeric;
}

// The extreme of every row of the body, into chosen. The body is walked
// column by column, the way its cells lie: each row's cells still compete
// in their order.
void FindRowExtremes(const CRptMatrix& body, bool minimum, std::vector<CRptNumericResult*>& chosen)
{
    // Clears the pointers of an earlier call, whose cells may be gone. A row without a numeric
    // cell keeps its null, which callers must check.
    chosen.assign(body.GetRowCount(), nullptr);
    for (size_t column = 0; column < body.GetColumnCount(); ++column) {
        size_t row = 0;
        // The row index advances for empty cells too; skipping one would credit the cells below it
        // to the wrong rows.
        for (CRptResult* cell : body.Column(column)) Compete(chosen[row++], cell, minimum);
    }
}

} // namespace

// Searches on the first call and hands out the same pointers afterwards. They are not refreshed,
// so the cells of the body must stay in place while this object is in use.
const std::vector<CRptNumericResult*>& CRowMinima::Get()
{
    if (!m_found) FindRowExtremes(m_body, true, m_minima);
    m_found = true;
    return m_minima;
}

CRptNumericResult* FindRowExtreme(const CRptCells& row, bool minimum)
{
    CRptNumericResult* chosen = nullptr;
    for (CRptResult* cell : row) Compete(chosen, cell, minimum);
    return chosen;
}

namespace {

// A new generator of the same class with the settings of the given one.
template <class Generator>
std::unique_ptr<CReportSumGen> CloneOf(const Generator& generator)
{
    // Starts from the class's defaults and carries over only what CopySettings copies. The
    // notifier is not among that, so listeners of the original do not hear changes to the copy.
    auto copy = std::make_unique<Generator>();
    copy->CopySettings(generator);
    return copy;
}

// The first numeric cell carrying the flag.
CRptNumericResult* FirstFlagged(const CRptCells& cells, int flag)
{
    for (CRptResult* cell : cells) {
        CRptNumericResult* numeric = AsNumeric(cell);
        if (numeric && (numeric->GetFlags() & flag)) return numeric;
    }
    return nullptr;
}

// The summary (summaryOf) of the first numeric cell of each row carrying the
// flag, in turn; null for a row without one. The body is walked column by
// column, as its cells lie, rather than row by row across every column.
template <class SummaryOf>
void SummariesOfFlagged(const CRptMatrix& body, int flag, std::vector<std::unique_ptr<CRptResult>>& cells,
                        SummaryOf summaryOf)
{
    std::vector<CRptNumericResult*> first(body.GetRowCount(), nullptr);
    for (size_t column = 0; column < body.GetColumnCount(); ++column) {
        size_t row = 0;
        for (CRptResult* cell : body.Column(column)) {
            // Once a row has its cell, later columns no longer look at it, so the lowest column
            // wins, as it does in FirstFlagged.
            CRptNumericResult* numeric = first[row] ? nullptr : AsNumeric(cell);
            if (numeric && (numeric->GetFlags() & flag)) first[row] = numeric;
            ++row;
        }
    }
    cells.clear();
    // Pushes one entry for each row, null included, so that an index into cells is also the row
    // number.
    for (CRptNumericResult* marked : first) cells.push_back(marked ? summaryOf(*marked) : nullptr);
}

} // namespace

// The general way, one CreateSummaryRow call per row, in row order. Generators that only look for
// a flag override it with the walk by columns in SummariesOfFlagged.
void CReportSumGen::CreateSummaryColumn(const CRptMatrix& body, CCellArena& arena,
                                        std::vector<std::unique_ptr<CRptResult>>& cells)
{
    cells.clear();
    for (size_t r = 0; r < body.GetRowCount(); ++r) cells.push_back(CreateSummaryRow(body.Row(r), arena));
}

CReportSumGenRowMin::CReportSumGenRowMin()
    : CReportSumGenRowMin(11370, 11371, RGB(185, 220, 255), kMarkRowMinimum, true)
{
}

std::unique_ptr<CReportSumGen> CReportSumGenRowMin::Clone() const { return CloneOf(*this); }

void CReportSumGenRowMin::AddResult(const CRptCells& row)
{
    if (CRptNumericResult* extreme = FindRowExtreme(row, m_minimum)) Mark(extreme, m_flag);
}

void CReportSumGenRowMin::AddResults(const CRptMatrix& body, CRowMinima& minima)
{
    // The smallest cells come from the shared minima, since the near-minimum generator needs them
    // as well; the largest are searched for here, into a member whose storage is reused.
    if (!m_minimum) FindRowExtremes(body, false, m_largest);
    for (CRptNumericResult* extreme : m_minimum ? minima.Get() : m_largest)
        if (extreme) Mark(extreme, m_flag);
}

// The copy lives in the arena's storage, so it must be destroyed before the arena is released.
std::unique_ptr<CRptResult> CReportSumGenRowMin::SummaryOf(const CRptNumericResult& marked, CCellArena& arena) const
{
    auto copy = CRptResult::MakeIn<CRptNumericResult>(arena, marked);
    // Set outright rather than through Mark: the marked cell may wear the colour of a generator
    // that flagged it earlier, and the summary must show this one's.
    copy->SetColor(GetColor());
    copy->AddFlags(m_flag);
    return copy;
}

std::unique_ptr<CRptResult> CReportSumGenRowMin::CreateSummaryRow(const CRptCells& cells, CCellArena& arena)
{
    CRptNumericResult* marked = FirstFlagged(cells, m_flag);
    return marked ? SummaryOf(*marked, arena) : nullptr;
}

void CReportSumGenRowMin::CreateSummaryColumn(const CRptMatrix& body, CCellArena& arena,
                                              std::vector<std::unique_ptr<CRptResult>>& cells)
{
    SummariesOfFlagged(body, m_flag, cells, [&](const CRptNumericResult& marked) { return SummaryOf(marked, arena); });
}

CReportSumGenRowMax::CReportSumGenRowMax()
    : CReportSumGenRowMin(11372, 11373, RGB(255, 170, 170), kMarkRowMaximum, false)
{
}

// Needed although the base class has a Clone: CloneOf builds the static type it is given, so the
// inherited one would return a minimum generator.
std::unique_ptr<CReportSumGen> CReportSumGenRowMax::Clone() const { return CloneOf(*this); }

CReportSumGenTotal::CReportSumGenTotal() : CReportSumGenSingleColor(11376, 11377, RGB(255, 255, 200)) {}

std::unique_ptr<CReportSumGen> CReportSumGenTotal::Clone() const { return CloneOf(*this); }

// The first numeric cell is copied and the later ones are added to that copy, leaving the row's
// own cells unchanged. A row with no numeric cell gets no total rather than a zero.
std::unique_ptr<CRptResult> CReportSumGenTotal::CreateSummaryRow(const CRptCells& cells, CCellArena& arena)
{
    std::unique_ptr<CRptNumericResult> sum;
    for (CRptResult* cell : cells) {
        CRptNumericResult* numeric = AsNumeric(cell);
        if (!numeric) continue;
        if (!sum)
            sum = CRptResult::MakeIn<CRptNumericResult>(arena, *numeric);
        else
            sum->AddValue(*numeric);
    }
    if (!sum) return nullptr;
    sum->AddFlags(kMarkTotal);
    sum->SetColor(GetColor());
    return sum;
}

CReportSumGenContigMin::CReportSumGenContigMin() : CReportSumGenSingleColor(11374, 11375, RGB(255, 0, 0)) {}

std::unique_ptr<CReportSumGen> CReportSumGenContigMin::Clone() const { return CloneOf(*this); }

namespace {

// The top cell speaks for its whole column; without a cell or a range there, the column has no
// range. The body must have at least one row.
CRange* ColumnRange(const CRptMatrix& body, size_t column)
{
    CRptResult* cell = body.At(0, column);
    CReportRange* range = cell ? cell->GetReportRange() : nullptr;
    return range ? range->GetRange() : nullptr;
}

// The next lap starts where the previous one ended: both markers hang off
// the same outing marker.
bool Contiguous(CRange* previous, CRange* next)
{
    CMarker* end = previous->GetEndMarker();
    CMarker* start = next->GetStartMarker();
    return end && start && end->GetParent() == start->GetParent();
}

} // namespace

namespace {

// The first of the windows of width consecutive times with the smallest sum,
// each sum added up from the window's first time to its last: its start and
// that sum (the largest double when there is no window smaller). The sums
// are followed by adding the time that enters a window and taking off the
// one that leaves it, worked out afresh every width windows; only a window
// whose followed sum comes within the rounding it may carry of the best so
// far is added up in full, so that the choice is the full sums' own.
double SmallestWindow(const std::vector<double>& times, size_t width, size_t& at)
{
    const auto sumFrom = [&](size_t s) {
        double sum = 0.0;
        for (size_t i = s; i < s + width; ++i) sum += times[i];
        return sum;
    };
    double largest = 0.0;
    for (double t : times) largest = std::max(largest, std::fabs(t));
    // Each of the fewer than width steps since the last fresh sum rounds a
    // difference and a sum, each within width x largest; so does the full
    // sum within width additions.
    const double rounding = 2.0 * width * (width + 2) * DBL_EPSILON * largest;
    double best = DBL_MAX, followed = 0.0;
    at = 0;
    for (size_t s = 0; s + width <= times.size(); ++s) {
        // Start 0 is always fresh, so the step below never reads before the first time.
        // Recomputing once every width windows also stops rounding errors from piling up along a
        // long chain.
        const bool fresh = s % width == 0;
        followed = fresh ? sumFrom(s) : followed + (times[s + width - 1] - times[s - 1]);
        // Even with the largest error it may carry, this window cannot be below the best, so the
        // full sum is spared.
        if (followed - rounding >= best) continue;
        const double sum = fresh ? followed : sumFrom(s);
        // Strict, so the earliest of several equal windows is kept.
        if (sum < best) {
            best = sum;
            at = s;
        }
    }
    return best;
}

} // namespace

void CReportSumGenContigMin::AddResults(const CRptMatrix& body, CRowMinima&)
{
    if (body.IsEmpty()) return;
    const size_t rows = body.GetRowCount();
    const size_t columns = body.GetColumnCount();
    double best = DBL_MAX;
    long long bestRow = -1, bestColumn = -1;

    // Both buffers are members so that their capacity survives from chain to chain and call to
    // call; each chain clears them before filling them.
    std::vector<size_t>& members = m_members;
    std::vector<double>& times = m_times;   // of the chain's cells, an empty one adding nothing
    size_t j = 0;
    while (j < columns) {
        const size_t first = j;
        members.clear();
        CRange* last = nullptr;
        size_t k = j;
        for (; k < columns; ++k) {
            CRange* range = ColumnRange(body, k);
            if (!range) continue;   // passed over: neither joins nor ends the chain
            // A column can end the chain only once last is set, so the first column never does and
            // each turn of the outer loop moves on by at least one.
            if (last && !Contiguous(last, range)) break;
            members.push_back(k);
            last = range;
        }
        j = k > first ? k : first + 1;   // the column that ended the chain begins the next

        times.clear();
        times.reserve(members.size() * rows);
        for (size_t column : members)
            for (CRptResult* cell : body.Column(column)) times.push_back(cell ? cell->GetTimeValue() : 0.0);
        // Each member brings a full column of times, so only a chain without members falls short.
        // A single column is enough for one window.
        if (times.size() < rows) continue;

        size_t chainStart = 0;
        const double chainBest = SmallestWindow(times, rows, chainStart);
        // Chains compete by the same strict rule, so the earlier one wins a tie.
        if (chainBest < best) {
            best = chainBest;
            bestRow = static_cast<long long>(chainStart % rows);
            bestColumn = static_cast<long long>(first + chainStart / rows);
        }
    }
    if (bestRow < 0 || bestColumn < 0) return;

    size_t row = static_cast<size_t>(bestRow), column = static_cast<size_t>(bestColumn);
    for (size_t n = 0; n < rows; ++n) {
        if (CRptResult* cell = body.At(row, column)) {
            // The line colour is set whatever flags the cell has, unlike the colour in Mark, so a
            // cell can show this mark together with a row minimum or maximum.
            cell->SetLineColor(GetColor());
            cell->AddFlags(kMarkRollingMinimum);
        }
        if (++row == rows) {
            row = 0;
            ++column;
        }
    }
}

std::unique_ptr<CRptResult> CReportSumGenContigMin::SummaryOf(const CRptNumericResult& marked, CCellArena& arena) const
{
    auto copy = CRptResult::MakeIn<CRptNumericResult>(arena, marked);
    copy->SetLineColor(GetColor());
    copy->AddFlags(kMarkRollingMinimum);
    return copy;
}

std::unique_ptr<CRptResult> CReportSumGenContigMin::CreateSummaryRow(const CRptCells& cells, CCellArena& arena)
{
    // The marked window is as long as a column, so one pass marks at most one cell in each row,
    // and the first one found is the row's only one.
    CRptNumericResult* marked = FirstFlagged(cells, kMarkRollingMinimum);
    return marked ? SummaryOf(*marked, arena) : nullptr;
}

void CReportSumGenContigMin::CreateSummaryColumn(const CRptMatrix& body, CCellArena& arena,
                                                 std::vector<std::unique_ptr<CRptResult>>& cells)
{
    SummariesOfFlagged(body, kMarkRollingMinimum, cells,
                       [&](const CRptNumericResult& marked) { return SummaryOf(marked, arena); });
}

CReportSumGenRowNearMin::CReportSumGenRowNearMin() : CReportSumGen(11378, 11379) {}

std::unique_ptr<CReportSumGen> CReportSumGenRowNearMin::Clone() const { return CloneOf(*this); }

void CReportSumGenRowNearMin::CopySettings(const CReportSumGen& other)
{
    CReportSumGen::CopySettings(other);
    if (auto* bands = dynamic_cast<const CReportSumGenRowNearMin*>(&other)) {
        // The sorted state must travel with the bands: a true left over from before would let
        // unsorted bands pass for sorted.
        m_bands = bands->m_bands;
        m_sorted = bands->m_sorted;
    }
}

void CReportSumGenRowNearMin::SortBands()
{
    if (m_sorted) return;
    // Stable, so bands of equal margin keep the order they were added in, and the earlier one
    // gives the colour.
    std::stable_sort(m_bands.begin(), m_bands.end(), [](const Band& a, const Band& b) { return a.margin < b.margin; });
    m_sorted = true;
}

void CReportSumGenRowNearMin::AddBand(const Band& band)
{
    m_bands.push_back(band);
    m_sorted = false;
    NotifyChanged();
}

void CReportSumGenRowNearMin::SetBands(const std::vector<Band>& bands)
{
    m_bands = bands;
    m_sorted = false;
    NotifyChanged();
}

// Sorts on demand, hence not const. The reference shows the live list, which later calls to
// AddBand, SetBands or Load change.
const std::vector<CReportSumGenRowNearMin::Band>& CReportSumGenRowNearMin::GetBands()
{
    SortBands();
    return m_bands;
}

// Relies on the caller having sorted the bands, so that the first one that fits is the narrowest.
// Only time values are compared, and the best cell itself is left out, though another cell with an
// equal time can be marked.
void CReportSumGenRowNearMin::MarkNear(const CRptNumericResult* best, CRptResult* cell) const
{
    if (!best || best->GetKind() != CRptNumericResult::kTimeValue) return;
    CRptNumericResult* numeric = AsNumeric(cell);
    if (!numeric || numeric == best || numeric->GetKind() != CRptNumericResult::kTimeValue) return;
    const double m = best->GetTimeValue();
    const double c = numeric->GetTimeValue();
    for (const Band& band : m_bands) {
        // The margin counts thousandths of the best time. With a best of 80 and margins of 10 and
        // 50 the limits are 80.8 and 84: a cell of 80.5 takes the first band, 83 the second, and
        // 85 none.
        if (m + m * band.margin / 1000.0 >= c) {
            if (numeric->GetFlags() == 0) numeric->SetColor(band.color);
            numeric->AddFlags(kMarkNearMinimum);
            return;
        }
    }
}

void CReportSumGenRowNearMin::AddResult(const CRptCells& row)
{
    SortBands();
    const CRptNumericResult* best = FindRowExtreme(row, true);
    for (CRptResult* cell : row) MarkNear(best, cell);
}

void CReportSumGenRowNearMin::AddResults(const CRptMatrix& body, CRowMinima& minima)
{
    SortBands();
    // Indexed by row just as the columns are walked; a row without a numeric cell holds null,
    // which MarkNear turns away.
    const std::vector<CRptNumericResult*>& best = minima.Get();
    for (size_t column = 0; column < body.GetColumnCount(); ++column) {
        size_t row = 0;
        for (CRptResult* cell : body.Column(column)) MarkNear(best[row++], cell);
    }
}

void CReportSumGenRowNearMin::Load(IChunkReader* reader)
{
    CReportSumGen::Load(reader);
    // Loading replaces the bands rather than adding to them, so a chunk without any leaves the
    // list empty.
    m_bands.clear();
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (!child->IsNamed("Band")) continue;
        Band band{0, 0};
        // A band is kept only when both its margin and its colour could be read.
        if (child->ReadInt("NPC", band.margin) && child->ReadColor("Color", band.color)) m_bands.push_back(band);
    }
    m_sorted = false;
}

void CReportSumGenRowNearMin::Save(IChunkWriter* writer)
{
    CReportSumGen::Save(writer);
    // Going through GetBands writes the bands in ascending order of margin, not in the order they
    // were added.
    for (const Band& band : GetBands()) {
        IChunkWriter* child = writer->CreateChild("Band");
        if (!child) continue;
        child->WriteInt("NPC", band.margin);
        child->WriteColor("Color", band.color);
    }
}

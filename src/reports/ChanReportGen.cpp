/*
 * Builds a report with a row for each channel and calculation and a column for each range.
 * Generate collects the ranges, FillRows computes the cells column by column, MarkSummaries hands
 * the minimum and maximum rows to their summary generators, and BuildLayout adds the headers. The
 * results keep a cursor in the row tree and a current column, and SetCell stores at that position,
 * so both must be selected first. The configured channels and their formula keys live in
 * m_entries, which Load and Save keep in chunks and whose changes are announced through
 * NotifyChanged.
 */
#include "reports/ChanReportGen.h"

#include <algorithm>
#include <optional>

#include "core/chunks/ChunkNameTable.h"
#include "data/ChannelDescriptor.h"
#include "interfaces/chunks/IChunkReader.h"
#include "interfaces/chunks/IChunkWriter.h"
#include "data/IDataArray.h"
#include "platform/com/ComPtr.h"
#include "reports/ChannelRangeFigures.h"
#include "reports/ReportStrings.h"

using namespace reports;

void CChanReportResults::ResetCursor()
{
    CReportResults::ResetCursor();
    m_currentColumn = -1;
}

// Leaves the cursor on the channel's row and adds the row when there is none, so repeated calls
// give one row per descriptor. The search is by descriptor address, not by name.
void CChanReportResults::SelectChannelRow(CChannelDescriptor* descriptor)
{
    if (FindChannelRow(descriptor)) return;
    m_cursor = GetRowRoot()->AddChild(std::make_unique<CRptChannelHeaderNode>(descriptor));
}

bool CChanReportResults::FindChannelRow(CChannelDescriptor* descriptor)
{
    for (const auto& child : GetRowRoot()->GetChildren()) {
        if (child->GetKind() == CRptHeaderNode::Kind::Channel &&
            static_cast<CRptChannelHeaderNode*>(child.get())->GetDescriptor() == descriptor) {
            m_cursor = child.get();
            return true;
        }
    }
    return false;
}

// Looks among the direct children of the cursor, so the cursor has to be on a channel row; null
// when there is no cursor or no match.
CRptHeaderNode* CChanReportResults::FindFormulaChild(CRangeFormula* formula) const
{
    if (!m_cursor) return nullptr;
    for (const auto& child : m_cursor->GetChildren()) {
        if (child->GetKind() != CRptHeaderNode::Kind::Formula) continue;
        // Formulas of one cache are one object per key; others compare by key.
        CRangeFormula* own = static_cast<CRptFormulaHeaderNode*>(child.get())->GetFormula();
        if (own == formula || own->GetName() == formula->GetName()) return child.get();
    }
    return nullptr;
}

// Call it with the cursor on a channel row: that row becomes the parent, and the cursor moves to
// the formula row.
void CChanReportResults::SelectFormulaRow(CRangeFormula* formula)
{
    if (CRptHeaderNode* found = FindFormulaChild(formula)) {
        m_cursor = found;
        return;
    }
    // Tested before the child is added. A channel without children is a leaf itself, and its first
    // formula takes over that leaf; from the second on, a leaf is added. With one formula each for
    // two channels at leaves 0 and 1, a second one for the first channel goes to leaf 1 and the
    // other channel's cells move to 2.
    const bool newLeaf = !m_cursor->GetChildren().empty();
    m_cursor = m_cursor->AddChild(std::make_unique<CRptFormulaHeaderNode>(formula));
    // A further row of a channel pushes the rows below it down: the cells
    // already stored there move with their rows.
    if (newLeaf) GetBody().InsertRow(static_cast<size_t>(m_cursor->GetLeafIndex()));
}

bool CChanReportResults::FindFormulaRow(CRangeFormula* formula)
{
    CRptHeaderNode* found = FindFormulaChild(formula);
    if (found) m_cursor = found;
    return found != nullptr;
}

void CChanReportResults::CursorUp()
{
    if (m_cursor && m_cursor->GetParent()) m_cursor = m_cursor->GetParent();
}

// Takes ownership; a cell that arrives with no row or column selected is destroyed with the
// parameter.
void CChanReportResults::SetCell(std::unique_ptr<CRptResult> cell)
{
    if (!cell || !m_cursor || m_currentColumn < 0) return;
    GetBody().Set(static_cast<size_t>(m_cursor->GetLeafIndex()), static_cast<size_t>(m_currentColumn), std::move(cell));
}

void CChanReportResults::MarkRowWith(CReportSumGen* generator)
{
    const size_t row = static_cast<size_t>(m_cursor->GetLeafIndex());
    if (row < GetBody().GetRowCount()) generator->AddResult(GetBody().Row(row));
}

void CChanReportResults::BuildLayout()
{
    CReportResults::ResetCursor();
    if (BuildColumnHeaders(m_generator->GetHeaderGroups()) && m_generator->GetGenerateDeltas())
        AddDeltaColumn(GetColumnRoot());
}

CChanReportGen::CChanReportGen(CGraphControl* control, const IReportProfile* profile)
    : CReportGenerator(control, profile), m_minimum(std::make_unique<CReportSumGenRowMin>()),
      m_maximum(std::make_unique<CReportSumGenRowMax>())
{
    // A change in either summary generator comes back through OnNotify and is passed on as a
    // change of this report generator.
    m_minimum->Subscribe(this, kSummaryGenChanged);
    m_maximum->Subscribe(this, kSummaryGenChanged);
}

CChanReportGen::~CChanReportGen()
{
    m_minimum->Unsubscribe(this, kSummaryGenChanged);
    m_maximum->Unsubscribe(this, kSummaryGenChanged);
}

int CChanReportGen::GetChunkId() const { return kChunkLapReportGen; }

void CChanReportGen::OnNotify(ISubject* subject, DWORD events)
{
    if (subject->GetTypeId() == kSummaryGenSubjectType) NotifyChanged();
}

// Merges by channel name: a channel already listed gets the key appended to its entry, and a new
// one gets an entry at the end. Entry order is the order in which FillRows visits the channels.
void CChanReportGen::AddChannelEntry(const CQualifiedName& channel, const std::string& key)
{
    auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                              [&](const auto& e) { return IsSameName(e.channel.GetNameA(), channel.GetNameA()); });
    if (entry == m_entries.end()) entry = m_entries.insert(m_entries.end(), CChanReportChannelEntry{channel, {}});
    entry->keys.push_back(key);
    NotifyChanged();
}

void CChanReportGen::SetChannelEntries(const std::vector<CChanReportChannelEntry>& entries)
{
    m_entries = entries;
    NotifyChanged();
}

CRangeFloatFormula* CChanReportGen::FindFloatFormula(const std::string& key, const FormulaCache& cache)
{
    auto found = cache.find(key);
    return found == cache.end() ? nullptr : dynamic_cast<CRangeFloatFormula*>(found->second.get());
}

// Creates the formula on first use and leaves it in the cache, which owns it; the returned pointer
// stays valid when the cache grows or is moved, because the map holds pointers.
CRangeFloatFormula* CChanReportGen::GetFloatFormula(const std::string& key, FormulaCache& cache)
{
    auto found = cache.find(key);
    if (found != cache.end()) return dynamic_cast<CRangeFloatFormula*>(found->second.get());
    std::unique_ptr<CRangeFormula> formula = CreateRangeFormula(key);
    auto* floatFormula = dynamic_cast<CRangeFloatFormula*>(formula.get());
    if (!floatFormula) return nullptr;
    cache[key] = std::move(formula);
    return floatFormula;
}

namespace {

bool ListsKey(const CChanReportChannelEntry& entry, const std::string& key)
{
    return std::any_of(entry.keys.begin(), entry.keys.end(), [&](const std::string& k) { return IsSameName(k, key); });
}

tstring NameOf(const CChanReportChannelEntry& entry)
{
    tstring name;
    entry.channel.GetName(name);
    return name;
}

} // namespace

// Null just when the header groups cannot be prepared; otherwise the outcome is a report or a
// result that carries a message saying why there are no rows.
std::unique_ptr<CReportResults> CChanReportGen::Generate(const std::vector<CRange*>& ranges, CRangeKey* key)
{
    if (!PrepareHeaderGroups(ranges)) return nullptr;
    ForgetRangeIndexes();
    auto results = std::make_unique<CChanReportResults>(this);
    // Set before CollectReportRanges, which is given the range arena, so that its first block can
    // already come from the spares.
    results->GetCellArena().UseSpares(GetSpareCells());
    results->GetRangeArena().UseSpares(GetSpareCells());
    ReportRanges reportRanges;
    CollectReportRanges(ranges, key, reportRanges, &results->GetRangeArena());
    FilterTrustedRanges(reportRanges);
    tstring message;
    if (reportRanges.empty()) {
        message.FormatResource(kIdsChannelGroupNotFound, GetReportGroup().c_str(),
                               JoinRangeNames(ranges, kJoinedNamesLimit).c_str());
        results->SetMessage(message);
        return results;
    }
    FormulaCache formulas;
    DescriptorCache descriptors;
    if (m_entries.empty()) {
        results->SetMessage(kIdsNoChannels);
        return results;
    }
    results->Reset();
    switch (FillRows(reportRanges, *results, formulas, descriptors)) {
    case FillResult::Done:
        // The rows point to formulas owned by this local map, so its contents go to the results,
        // which outlive this call. MarkSummaries then reads them from there.
        results->TakeFormulaCache(formulas);
        results->SetRanges(reportRanges, GetReportGroup(), key);
        MarkSummaries(results->GetFormulas(), descriptors, *results);
        results->BuildLayout();
        break;
    case FillResult::NoFormula:
        // Either nothing is ticked at all, or only channels the ranges lack
        // have a calculation ticked.
        if (AnyCalculationTicked())
            message.FormatResource(kIdsNoTickedChannelFound,
                                   JoinReportRangeNames(reportRanges, kJoinedNamesLimit).c_str());
        else
            message.LoadFromResource(kIdsNoCalculationTicked);
        results->SetMessage(message);
        break;
    case FillResult::NoChannel:
        message.FormatResource(kIdsNoChannelFound, JoinReportRangeNames(reportRanges, kJoinedNamesLimit).c_str());
        results->SetMessage(message);
        break;
    }
    return results;
}

bool CChanReportGen::AnyCalculationTicked() const
{
    const std::vector<std::string> standard = GetStandardFormulaKeys();
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const CChanReportChannelEntry& entry) {
        return std::any_of(standard.begin(), standard.end(), [&](const std::string& key) { return ListsKey(entry, key); });
    });
}

// Goes through the ranges as columns and the entries as rows. NoChannel means no entry was found
// in any range; NoFormula means channels were found but none of those has a standard key. If Speed
// is ticked but absent and RPM is present without a tick, the answer is NoFormula.
CChanReportGen::FillResult CChanReportGen::FillRows(ReportRanges& ranges, CChanReportResults& results,
                                                    FormulaCache& formulas, DescriptorCache& descriptors)
{
    bool channelFound = false, formulaConfigured = false;
    const std::vector<std::string> standard = GetStandardFormulaKeys();
    // Each entry's formulas in the standard order, looked up when its
    // channel is first found; and what their scan of the samples needs.
    struct EntryFormulas {
        // Set on the first range that has the channel, so the keys are matched and the formulas
        // created once per entry.
        bool resolved = false;
        bool configured = false;
        std::vector<CRangeFloatFormula*> formulas;
        // The channel's row and each formula's row below it once selected:
        // rows are never taken away while filling, and a row found again
        // is the one found first.
        CRptHeaderNode* channelRow = nullptr;
        std::vector<CRptHeaderNode*> formulaRows;
        unsigned scans = 0;
        // The channel's descriptor once found (the same for every range
        // after), the channel as last found and the data layer it was found
        // in.
        CChannelDescriptor* descriptor = nullptr;
        std::optional<ChannelDisplay> display;   // the descriptor's unit and decimals
        CDataLayer* layer = nullptr;
        CChannel* channel = nullptr;
        // The next ranges' data and figures, scanned with this range's, in
        // order from the first not yet taken.
        struct Ahead {
            size_t range;
            // Declared before the figures, which are built on the raw pointer, so it is released
            // after them.
            platform::ComPtr<IFloatDataArray> data;
            std::optional<CChannelRangeFigures> figures;
        };
        std::vector<Ahead> ahead;
        size_t aheadTaken = 0;
    };
    // Each range's times in order, worked out once for all its channels
    // (a marker's time is found through its parents).
    std::vector<std::pair<double, double>> spans;
    spans.reserve(ranges.size());
    for (const auto& range : ranges) {
        const double start = range->GetStartTime(), end = range->GetEndTime();
        // Orders the pair, as a range may run backwards: 12.5 to 10 is stored as 10, 12.5.
        spans.emplace_back(std::min(start, end), std::max(start, end));
    }
    const auto makeFigures = [&spans](size_t range, IFloatDataArray* data, unsigned scans) {
        return CChannelRangeFigures(data, spans[range].first, spans[range].second, scans);
    };
    // Runs parallel to m_entries and names, and lasts over all ranges, so what the first range
    // worked out serves the later ones.
    std::vector<EntryFormulas> entryFormulas(m_entries.size());
    std::vector<tstring> names;
    for (const CChanReportChannelEntry& entry : m_entries) names.push_back(NameOf(entry));
    // Every range has its column, so that no row grows cell by cell.
    results.GetBody().Grow(0, ranges.size());
    for (size_t i = 0; i < ranges.size(); ++i) {
        CReportRange& range = *ranges[i];
        results.SetCurrentColumn(static_cast<int>(i));
        for (size_t e = 0; e < m_entries.size(); ++e) {
            const CChanReportChannelEntry& entry = m_entries[e];
            EntryFormulas& chosen = entryFormulas[e];
            // Tried again for each range until one has the channel; a channel missing from the
            // first range can still get its row later.
            if (!chosen.descriptor) chosen.descriptor = FindChannelDescriptor(range, names[e], descriptors);
            CChannelDescriptor* descriptor = chosen.descriptor;
            if (!descriptor) continue;
            channelFound = true;
            if (chosen.channelRow) {
                results.SetCursor(chosen.channelRow);
            } else {
                results.SelectChannelRow(descriptor);
                chosen.channelRow = results.GetCursor();
            }
            if (!chosen.resolved) {
                chosen.resolved = true;
                for (const std::string& key : standard) {
                    if (!ListsKey(entry, key)) continue;
                    chosen.configured = true;
                    if (CRangeFloatFormula* formula = GetFloatFormula(key, formulas)) {
                        chosen.formulas.push_back(formula);
                        chosen.formulaRows.push_back(nullptr);
                        chosen.scans |= formula->GetScans();
                    }
                }
            }
            formulaConfigured = formulaConfigured || chosen.configured;
            if (!chosen.formulas.empty()) {
                // The channel's data and figures over the range, shared by
                // all its formulas.
                if (!chosen.layer || chosen.layer != range.GetDataLayer()) {
                    chosen.layer = range.GetDataLayer();
                    // A channel pointer belongs to one data layer. Consecutive ranges of the same
                    // layer reuse it, and a change of layer looks it up again by name.
                    chosen.channel = range.FindChannel(names[e]);
                }
                platform::ComPtr<IFloatDataArray> data;
                std::optional<CChannelRangeFigures> figures;
                // Figures are stored in range order without gaps, so the next one is for this
                // range or the batch is used up. With room for 4 together and one data layer,
                // range 0 fills the list for 1 to 3, those three take theirs, and range 4 starts a
                // new batch.
                if (chosen.aheadTaken < chosen.ahead.size() && chosen.ahead[chosen.aheadTaken].range == i) {
                    auto& taken = chosen.ahead[chosen.aheadTaken++];
                    data.Attach(taken.data.Detach());
                    figures.swap(taken.figures);
                } else {
                    data.Attach(GetFloatData(range, chosen.channel));
                    figures.emplace(makeFigures(i, data.Get(), chosen.scans));
                    // The same channel over the next ranges (its descriptor
                    // is the one found by name already), scanned together
                    // with this one so that their chains of arithmetic
                    // overlap.
                    chosen.ahead.clear();
                    chosen.aheadTaken = 0;
                    CChannelRangeFigures* together[CChannelRangeFigures::kMaxTogether] = {&*figures};
                    size_t count = 1;
                    // Stops at another data layer, because chosen.channel is valid for the current
                    // one alone.
                    for (size_t next = i + 1; chosen.scans && data && count < std::size(together) && next < ranges.size() &&
                                              ranges[next]->GetDataLayer() == chosen.layer;
                         ++next) {
                        platform::ComPtr<IFloatDataArray> nextData;
                        nextData.Attach(GetFloatData(*ranges[next], chosen.channel));
                        // A range without data ends the batch and is dealt with in its own turn.
                        if (!nextData) break;
                        auto& made = chosen.ahead.emplace_back(EntryFormulas::Ahead{next, std::move(nextData), std::nullopt});
                        made.figures.emplace(makeFigures(next, made.data.Get(), chosen.scans));
                        ++count;
                    }
                    // The addresses are taken after the loop: growing the vector in it can move
                    // the figures elsewhere and would leave earlier pointers dangling.
                    for (size_t k = 1; k < count; ++k) together[k] = &*chosen.ahead[k - 1].figures;
                    if (count > 1) CChannelRangeFigures::ScanTogether(together, count);
                }
                if (!chosen.display) chosen.display = ChannelDisplay::Of(descriptor);
                for (size_t f = 0; f < chosen.formulas.size(); ++f) {
                    CRangeFloatFormula* formula = chosen.formulas[f];
                    std::unique_ptr<CRptResult> cell = ComputeChannelFormula(formula, descriptor, *chosen.display, range,
                                                                             *figures, &results.GetCellArena());
                    // No cell, no row: a formula gets its row from the first range that yields a
                    // value. That is why SelectFormulaRow may have to insert a row above ones
                    // already filled.
                    if (!cell) continue;
                    cell->SetReportRange(&range);
                    CRptHeaderNode*& row = chosen.formulaRows[f];
                    if (row) {
                        results.SetCursor(row);
                    } else {
                        results.SelectFormulaRow(formula);
                        row = results.GetCursor();
                    }
                    results.SetCell(std::move(cell));
                    // Back to the channel row, or the next SelectFormulaRow would put its row
                    // below this formula.
                    results.SetCursor(chosen.channelRow);
                }
            }
            results.CursorToRoot();
        }
        results.ClearCurrentColumn();
    }
    if (!channelFound) return FillResult::NoChannel;
    return formulaConfigured ? FillResult::Done : FillResult::NoFormula;
}

// Runs after all ranges are filled, because a summary generator is given the whole row.
void CChanReportGen::MarkSummaries(const FormulaCache& formulas, DescriptorCache& descriptors, CChanReportResults& results)
{
    for (const CChanReportChannelEntry& entry : m_entries) {
        auto descriptor = descriptors.find(NameOf(entry));
        if (descriptor == descriptors.end()) continue;
        for (const std::string& key : entry.keys) {
            CReportSumGen* generator = nullptr;
            const char* standardKey = nullptr;
            if (IsSameName(key, kFormulaMin) && m_minimum->IsEnabled()) {
                generator = m_minimum.get();
                standardKey = kFormulaMin;
            } else if (IsSameName(key, kFormulaMax) && m_maximum->IsEnabled()) {
                generator = m_maximum.get();
                standardKey = kFormulaMax;
            }
            // The cache is filled under the standard keys, so the constant is used in place of the
            // entry's own key, which just has to match by IsSameName.
            CRangeFloatFormula* formula = generator ? FindFloatFormula(standardKey, formulas) : nullptr;
            if (!formula) continue;
            results.ResetCursor();
            // A formula that gave no cell has no row, so the search can fail even though the
            // formula is in the cache.
            if (results.FindChannelRow(descriptor->second) && results.FindFormulaRow(formula)) {
                results.MarkRowWith(generator);
                results.CursorUp();
            }
            results.CursorToRoot();
        }
    }
}

// Collects the entries in a local list and sets them at the end, so the channel list is replaced
// as a whole with one notification.
void CChanReportGen::Load(IChunkReader* reader)
{
    CReportGenerator::Load(reader);
    std::vector<CChanReportChannelEntry> entries;
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        const int id = child->GetId();
        if (id == kChunkSummaryGenerator) {
            std::string name;
            child->ReadString("Name", name);
            if (name == m_minimum->GetName()) m_minimum->Load(child);
            if (name == m_maximum->GetName()) m_maximum->Load(child);
        } else if (id == kChunkChannelEntry) {
            tstring text;
            CQualifiedName channel;
            if (!child->ReadTString("ID", text) || !channel.SetW(text)) continue;
            const bool listed = std::any_of(entries.begin(), entries.end(), [&](const auto& e) {
                return IsSameName(e.channel.GetNameA(), channel.GetNameA());
            });
            // The first entry of a channel wins; a later one with the same name is dropped with
            // its keys.
            if (listed) continue;
            CChanReportChannelEntry entry{channel, {}};
            for (IChunkReader* formula = child->GetFirstChild(); formula; formula = child->GetNextChild()) {
                std::string key;
                if (formula->GetId() == kChunkFormula && formula->ReadString("Name", key)) entry.keys.push_back(key);
            }
            entries.push_back(entry);
        }
    }
    SetChannelEntries(entries);
}

// Writes each entry as a chunk with the channel under ID and one nested chunk per key. Load reads
// the same chunk IDs and field names, so the two have to change together.
void CChanReportGen::Save(IChunkWriter* writer)
{
    CReportGenerator::Save(writer);
    m_minimum->SaveTo(writer);
    m_maximum->SaveTo(writer);
    for (const CChanReportChannelEntry& entry : m_entries) {
        IChunkWriter* child = writer->CreateChildById(kChunkChannelEntry);
        if (!child) continue;
        child->WriteTString("ID", NameOf(entry));
        for (const std::string& key : entry.keys)
            if (IChunkWriter* formula = child->CreateChildById(kChunkFormula)) formula->WriteString("Name", key);
    }
}

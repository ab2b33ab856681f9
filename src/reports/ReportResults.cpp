/*
 * Keeps what a finished report is made of: its ranges, formulas, cell matrices and the two header
 * trees for rows and columns. Column headers are built from the ranges, and a header's index is
 * the column of its cells in the matrix that its kind selects. Delta columns are then worked out
 * from pairs of body columns. The trees and cells hold plain pointers to the ranges and formulas,
 * so clearing starts with the headers and cells. Looking up a cell goes from a row leaf and a
 * column leaf to a matrix, a row and a column.
 */
#include "reports/ReportResults.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "data/DataLayer.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "display/rangekey/RangeKey.h"
#include "reports/RangeFetch.h"

CReportResults::CReportResults() : m_cursor(&m_rowRoot) {}

CReportResults::~CReportResults()
{
    // The trees point into the ranges and formulas: drop them first.
    ClearHeaders();
}

bool CReportResults::GetMessage(tstring& text) const
{
    if (!m_hasMessage) return false;
    text = m_message;
    return true;
}

void CReportResults::SetMessage(const tstring& text)
{
    m_hasMessage = true;
    m_message = text;
}

void CReportResults::SetMessage(unsigned stringId) { SetMessage(LoadResourceString(stringId)); }

void CReportResults::Reset()
{
    // Users go before what they use: headers point to ranges and formulas, and formula cells point
    // to their formulas.
    ClearHeaders();
    ClearCells();
    ClearFormulas();
    ClearRanges();
    ResetCursor();
}

void CReportResults::ResetCursor() { m_cursor = &m_rowRoot; }

void CReportResults::ClearCells()
{
    m_body.Clear();
    m_totals.Clear();
    m_deltas.Clear();
    m_summaries.Clear();
    m_summaryTotals.Clear();
    // Released only after the matrices are empty, because deleting an arena cell still runs its
    // destructor on the arena's memory.
    m_cellArena.Release();
    m_deltaColumns = 0;
    m_summaryColumns = 0;
}

void CReportResults::ClearHeaders()
{
    m_rowRoot.RemoveAllChildren();
    m_columnRoot.RemoveAllChildren();
    // The cursor may point to a row that has just been destroyed, so it goes back to the root,
    // which lives as long as the results.
    m_cursor = &m_rowRoot;
}

void CReportResults::TakeFormulaCache(FormulaCache& cache)
{
    ClearFormulas();
    // Cells already point to formulas in this cache. Swapping hands the formula objects over
    // without moving them, so those pointers stay good.
    m_formulas.swap(cache);
}

void CReportResults::SetRanges(ReportRanges& ranges, const tstring& reportGroup, CRangeKey* key)
{
    ClearRanges();
    // The order of the ranges must stay as it was when the cells were stored: the position of a
    // range here is its column in the body.
    m_ranges.swap(ranges);
    ranges.clear();
    m_reportGroup = reportGroup;
    m_key = key;
}

namespace {

// The children of column nodes by label and by full label, the first of
// equals kept as a walk over them would find it, so that each of many
// ranges finds its column at once rather than after all those made before.
// A parent's children are indexed by the kind of label asked for only.
class CChildrenByLabel {
public:
    // Room for about that many children.
    explicit CChildrenByLabel(size_t expected) { m_children.reserve(expected); }
    // The first child matching the range: by full label when it has a key
    // item, else by label.
    CRptHeaderNode* Find(CRptHeaderNode* parent, const CReportRange& range)
    {
        const bool full = range.GetKeyItem() != nullptr;
        // The parent's existing children are indexed on the first question of this kind, so that
        // nodes made earlier are found too.
        Index(parent, full);
        if (!full) return Find(Key{parent, false, range.GetName()});
        // Held in a local because the key only views the text, which has to last until the lookup
        // is done.
        const tstring fullName = range.GetFullName();
        return Find(Key{parent, true, fullName});
    }
    // After the child was added to the parent.
    void Added(CRptHeaderNode* parent, CRptHeaderNode* child)
    {
        // Only an index that exists already is updated. One not built yet will pick the child up
        // from the parent's children when it is first asked for.
        for (const bool full : {false, true})
            if (m_indexed[full].contains(parent)) Insert(parent, child, full);
    }

private:
    struct Key {
        const CRptHeaderNode* parent;
        bool full;
        // A view, not a copy: the nodes in the map have to outlive it and keep their labels
        // unchanged.
        std::wstring_view label;   // the node's own
        bool operator==(const Key& other) const = default;
    };
    struct Hash {
        size_t operator()(const Key& key) const
        {
            return std::hash<std::wstring_view>()(key.label) ^ (std::hash<const void*>()(key.parent) << 1) ^ key.full;
        }
    };
    CRptHeaderNode* Find(const Key& key) const
    {
        const auto found = m_children.find(key);
        return found == m_children.end() ? nullptr : found->second;
    }
    void Index(CRptHeaderNode* parent, bool full)
    {
        // The insertion succeeds only the first time for a parent and kind of label, so its
        // children are walked once.
        if (m_indexed[full].insert(parent).second)
            for (const auto& child : parent->GetChildren()) Insert(parent, child.get(), full);
    }
    void Insert(CRptHeaderNode* parent, CRptHeaderNode* child, bool full)
    {
        // Emplace leaves an existing entry alone, which is what makes the first of several equal
        // labels win.
        m_children.emplace(Key{parent, full, full ? child->GetFullLabel() : child->GetLabel()}, child);
    }

    std::unordered_map<Key, CRptHeaderNode*, Hash> m_children;
    std::unordered_set<const CRptHeaderNode*> m_indexed[2];   // by label, by full label
};

} // namespace

// Each range walks down the header groups from the outermost, finding or adding one node per
// level. With groups Outing and Lap and Lap as the report group, two laps of the same outing give
// one outing node with two lap nodes below it. Returns false when there are no ranges, when the
// first has no group, or when no column came out.
bool CReportResults::BuildColumnHeaders(const std::vector<tstring>& headerGroups)
{
    if (m_ranges.empty() || !m_ranges.front()->GetRangeGroup()) return false;
    CChildrenByLabel children(m_ranges.size());
    // Only the groups around the ranges are found by time: a report of
    // thousands of ranges grouped by their own group reads their names
    // alone, without reaching for the markers of each.
    const bool byTime = std::any_of(headerGroups.begin(), headerGroups.end(),
                                    [&](const tstring& group) { return group != m_reportGroup; });
    for (size_t i = 0; i < m_ranges.size(); ++i) {
        CReportRange* range = m_ranges[i].get();
        FetchAhead(i, m_ranges.size(), [&](size_t k) { return m_ranges[k]->GetRange(); });
        std::optional<COffsetsOff> off;
        if (byTime) off.emplace(range->GetRange());
        CRptHeaderNode* parent = &m_columnRoot;
        for (const tstring& group : headerGroups) {
            CRptHeaderNode* node = nullptr;
            if (group == m_reportGroup) {
                node = children.Find(parent, *range);
                // A later range with the same label shares this node, whose index remains that of
                // the first range.
                if (!node) {
                    node = parent->AddChild(std::make_unique<CRptRangeHeaderNode>(range, static_cast<int>(i)));
                    children.Added(parent, node);
                }
            } else {
                CDataLayer* layer = range->GetDataLayer();
                CRangeBlock* block = layer ? layer->GetRangeBlock() : nullptr;
                CRangeGroup* outer = block ? block->FindRangeGroup(group) : nullptr;
                std::vector<CRange*> found;
                if (outer)
                    ClassifyOverlaps(range->GetStartTime(), range->GetEndTime(), outer->GetRanges(), 1 | 4, &found,
                                     nullptr, nullptr);
                // Where the outer group has several overlapping ranges, the first one found gives
                // the header.
                if (!found.empty()) {
                    CRangeKeyItem* item = m_key ? m_key->FindItemForRange(found.front()) : nullptr;
                    // A throwaway range, only there to form the lookup key; a lasting one is made
                    // when no node matches.
                    CReportRange probe(found.front(), item);
                    node = children.Find(parent, probe);
                    if (!node) {
                        auto made = std::make_unique<CReportRange>(found.front(), item);
                        CReportRange* kept = made.get();
                        // The header node keeps only a plain pointer, so the new range is given to
                        // the report range as a child to keep it alive with the report.
                        range->AddChild(std::move(made));
                        node = parent->AddChild(std::make_unique<CRptRangeHeaderNode>(kept, static_cast<int>(i)));
                        children.Added(parent, node);
                    }
                }
            }
            // When a level gives no node for this range, the next level hangs from the root, not
            // from the level above it.
            parent = node ? node : &m_columnRoot;
        }
    }
    return !m_columnRoot.GetChildren().empty();
}

// Looks among the direct children for the first main and the first reference range. Both pointers
// must be null on entry. A child without a key item is taken as a level further up and searched
// for a pair of its own through AddDeltaColumn, so the two methods call each other down the tree.
// That may insert nodes below the child, but not into the list walked here.
void CReportResults::FindMainAndReference(CRptHeaderNode* node, CRptRangeHeaderNode*& main,
                                          CRptRangeHeaderNode*& reference)
{
    for (const auto& child : node->GetChildren()) {
        if (main && reference) return;
        auto* range = child->GetKind() == CRptHeaderNode::Kind::Range ? static_cast<CRptRangeHeaderNode*>(child.get())
                                                                      : nullptr;
        CRangeKeyItem* item = range ? range->GetReportRange()->GetKeyItem() : nullptr;
        if (item) {
            if (item->GetKind() == CRangeKeyItem::kMain && !main) main = range;
            if (item->GetKind() == CRangeKeyItem::kReference && !reference) reference = range;
        } else {
            AddDeltaColumn(child.get());
        }
    }
}

void CReportResults::AddDeltaColumn(CRptHeaderNode* node)
{
    CRptRangeHeaderNode* main = nullptr;
    CRptRangeHeaderNode* reference = nullptr;
    FindMainAndReference(node, main, reference);
    // Without both ranges there is nothing to subtract, and no column number is used up.
    if (!main || !reference) return;

    const int deltaIndex = m_deltaColumns++;
    // The index is a column of the deltas matrix, while the header stands just before the
    // reference column.
    reference->GetParent()->InsertBefore(std::make_unique<CRptDeltaHeaderNode>(main, reference, deltaIndex), reference);
    const size_t rows = m_body.GetRowCount();
    m_deltas.Grow(rows, deltaIndex + 1);
    for (size_t r = 0; r < rows; ++r) {
        CRptNumericResult* a = AsNumeric(m_body.At(r, main->GetIndex()));
        CRptNumericResult* b = AsNumeric(m_body.At(r, reference->GetIndex()));
        // A row with a value on one side only keeps an empty delta.
        if (!a || !b) continue;
        // Copied from the main cell, so that the delta takes over its kind and its time. The value
        // is main minus reference: 62.5 against 61.9 gives 0.6, and a negative number means the
        // main range has the smaller value.
        auto delta = std::make_unique<CRptNumericResult>(*a);
        if (a->GetKind() == CRptNumericResult::kFloatValue && b->GetKind() == CRptNumericResult::kFloatValue)
            delta->SetFloatValue(a->GetFloatValue() - b->GetFloatValue(), a->GetDecimals());
        else
            delta->SetTimeValue(a->GetTimeValue() - b->GetTimeValue());
        m_deltas.Set(r, deltaIndex, std::move(delta));
    }
}

CRptResult* CReportResults::CellFor(CRptHeaderNode* rowLeaf, CRptHeaderNode* columnLeaf)
{
    return CellFor(rowLeaf, RowOf(rowLeaf), columnLeaf);
}

size_t CReportResults::RowOf(CRptHeaderNode* rowLeaf)
{
    // Totals lie in matrices of their own with a single row, so their row is 0 wherever the totals
    // header stands in the tree. Other rows use the leaf index, the same number the cells were
    // stored under.
    return rowLeaf->GetKind() == CRptHeaderNode::Kind::Totals ? 0 : static_cast<size_t>(rowLeaf->GetLeafIndex());
}

CRptResult* CReportResults::CellFor(CRptHeaderNode* rowLeaf, size_t row, CRptHeaderNode* columnLeaf)
{
    const bool totals = rowLeaf->GetKind() == CRptHeaderNode::Kind::Totals;
    return CellIn(MatrixFor(columnLeaf, totals), row, columnLeaf->GetIndex());
}

CRptResult* CReportResults::CellIn(const CRptMatrix* matrix, size_t row, int column)
{
    // A header without a matrix or with a negative index has no cells, and the answer is null.
    return matrix && column >= 0 ? matrix->At(row, static_cast<size_t>(column)) : nullptr;
}

const CRptMatrix* CReportResults::MatrixFor(CRptHeaderNode* columnLeaf, bool totals) const
{
    switch (columnLeaf->GetKind()) {
    case CRptHeaderNode::Kind::Range:
        return totals ? &m_totals : &m_body;
    case CRptHeaderNode::Kind::Delta:
        // Deltas have no totals, so their place in the totals row stays empty.
        return totals ? nullptr : &m_deltas;
    case CRptHeaderNode::Kind::Summary:
        return totals ? &m_summaryTotals : &m_summaries;
    default:
        return nullptr;
    }
}

// Filling the report table from a results object.
#include "data/markers/TimeText.h"
#include "display/colors/ColorScheme.h"
#include "display/rangekey/RangeKey.h"
#include "reports/ReportResults.h"
#include "reports/table/ReportTable.h"

using namespace reports;

namespace {

using Kind = CRptHeaderNode::Kind;

bool IsKeyRange(const CRptHeaderNode& node)
{
    // The kind is tested before the cast, since only a range node may be treated as one.
    return node.GetKind() == Kind::Range && static_cast<const CRptRangeHeaderNode&>(node).GetReportRange()->GetKeyItem();
}

void AttachCell(CRptHeaderNode& node, CRptTblHeaderCell& cell, UINT otherFormat)
{
    cell.SetHeaderNode(&node);
    if (node.GetKind() == Kind::Totals || node.GetKind() == Kind::Summary) cell.SetBold(true);
    if (node.GetKind() == Kind::Range) {
        CRangeKeyItem* item = static_cast<CRptRangeHeaderNode&>(node).GetReportRange()->GetKeyItem();
        // A range with a key item gets a swatch beside its label. Range atoms keep their own
        // format; otherFormat is for the remaining kinds.
        if (item)
            cell.AddAtom(std::make_unique<CRptTblCellKeyItemAtom>(&cell, node.GetLabel(), item));
        else
            cell.AddAtom(std::make_unique<CRptTblCellSimpleTextAtom>(&cell, node.GetLabel()));
        return;
    }
    auto atom = std::make_unique<CRptTblCellSimpleTextAtom>(&cell, node.GetLabel());
    atom->SetFormat(otherFormat);
    cell.AddAtom(std::move(atom));
}

void AddChildren(CRptHeaderNode& node, CRptTblHeaderCell& cell, UINT otherFormat)
{
    // One child with a key item is enough to sort all its siblings.
    bool keyed = false;
    for (const auto& child : node.GetChildren()) {
        CRptTblHeaderCell* childCell = cell.AddChildCell();
        AttachCell(*child, *childCell, otherFormat);
        AddChildren(*child, *childCell, otherFormat);
        keyed = keyed || IsKeyRange(*child);
    }
    // Sorted only after the loop, because the sort key comes from each child's first atom, which
    // AttachCell adds.
    if (keyed) cell.SortChildCells();
}

template <class AddTop>
void BuildHeader(CRptHeaderNode& root, UINT otherFormat, AddTop addTop)
{
    // The root gets no cell of its own; its children become the top cells and stay in the order of
    // the nodes.
    for (const auto& child : root.GetChildren()) {
        CRptTblHeaderCell* cell = addTop();
        AttachCell(*child, *cell, otherFormat);
        AddChildren(*child, *cell, otherFormat);
    }
}

// The marks of a result as the table shows them.
void FillCell(CRptResult& result, CRptTblBodyCell& cell)
{
    float number = 0.0f;
    int decimals = 0;
    wchar_t time[kTimeTextCapacity];
    // Tried in order: a number, a time, then plain text. A number is handed over as a value, so
    // the cell can put off writing it. A negative length means there is no time to show, while a
    // length of 0 still counts and gives empty text.
    if (result.GetShownNumber(number, decimals)) {
        cell.SetNumber(number, decimals);
    } else if (const int length = result.WriteShownTime(time); length >= 0) {
        cell.SetText(std::wstring_view(time, static_cast<size_t>(length)));
    } else {
        cell.SetText(result.GetText());
    }
    // The rolling minimum is left out of this test: a result with that mark alone keeps the normal
    // colours and gets only the line. With another mark as well it gets both.
    if (result.GetFlags() & ~kMarkRollingMinimum) {
        cell.SetBackgroundColor(result.GetColor());
        cell.SetTextColor(GetContrastColor(result.GetColor()));
    }
    if (result.GetFlags() & kMarkFastestTotal) cell.SetBold(true);
    if (result.GetFlags() & kMarkRollingMinimum) cell.SetContigLine(result.GetLineColor());
}

} // namespace

void CReportResults::BuildTable(CVxlReportTable& table)
{
    BuildHeader(m_columnRoot, DT_CENTER, [&] { return table.AddColumnHeaderCell(); });
    BuildHeader(m_rowRoot, DT_LEFT, [&] { return table.AddRowHeaderCell(); });
    // The leaves can be collected only once both headers are complete, since a body cell belongs
    // to one row leaf and one column leaf.
    std::vector<CRptTblHeaderCell*> rows, columns;
    table.GetRowLeafCells(rows);
    table.GetColumnLeafCells(columns);
    // Each row's place in its table, and whether it is the totals row.
    std::vector<size_t> rowIndexes;
    std::vector<char> totalsRows;
    for (CRptTblHeaderCell* row : rows) {
        // Both lists run parallel to rows and are filled once here, so the inner loop need not
        // look at the row's node again for each column.
        rowIndexes.push_back(RowOf(row->GetHeaderNode()));
        totalsRows.push_back(row->GetHeaderNode()->GetKind() == CRptHeaderNode::Kind::Totals);
    }
    // Column by column: generators make a column's cells one after the
    // other, so they are read in the order they lie in memory.
    for (CRptTblHeaderCell* column : columns) {
        CRptHeaderNode* leaf = column->GetHeaderNode();
        const int index = leaf->GetIndex();
        // Both tables are fetched once per column; the second is the one that totals rows read
        // from.
        const CRptMatrix* tables[2] = {MatrixFor(leaf, false), MatrixFor(leaf, true)};
        for (size_t r = 0; r < rows.size(); ++r) {
            // The cell is added even when there is no result for it, and is then left unfilled.
            CRptTblBodyCell* cell = table.AddBodyCell(rows[r], column);
            CRptResult* result = CellIn(tables[totalsRows[r] ? 1 : 0], rowIndexes[r], index);
            if (result) FillCell(*result, *cell);
        }
    }
}

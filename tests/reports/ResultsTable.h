#pragma once
// The results of a report as the table shows them: row and column leaves in
// depth-first order with their heading paths, and per cell its text and its
// marks.
#include <string>
#include <vector>

#include "reports/ReportResults.h"

struct CellView {
    tstring text;
    int flags = 0;
    bool operator==(const CellView&) const = default;
};

inline void Leaves(CRptHeaderNode* node, std::vector<CRptHeaderNode*>& out)
{
    for (const auto& child : node->GetChildren()) {
        if (child->GetChildren().empty())
            out.push_back(child.get());
        else
            Leaves(child.get(), out);
    }
}

// "Outer / Inner" labels of a leaf.
inline tstring HeadingOf(CRptHeaderNode* leaf)
{
    tstring text = leaf->GetLabel();
    for (CRptHeaderNode* a = leaf->GetParent(); a && a->GetParent(); a = a->GetParent()) {
        tstring joined;
        joined.Format(L"%s / %s", a->GetLabel().c_str(), text.c_str());
        text = joined;
    }
    return text;
}

struct ResultsView {
    explicit ResultsView(CReportResults& results)
    {
        std::vector<CRptHeaderNode*> rowLeaves, columnLeaves;
        Leaves(results.GetRowRoot(), rowLeaves);
        Leaves(results.GetColumnRoot(), columnLeaves);
        for (CRptHeaderNode* column : columnLeaves) columns.push_back(HeadingOf(column));
        for (CRptHeaderNode* row : rowLeaves) {
            rows.push_back(HeadingOf(row));
            cells.emplace_back();
            for (CRptHeaderNode* column : columnLeaves) {
                CRptResult* cell = results.CellFor(row, column);
                cells.back().push_back(cell ? CellView{cell->GetText(), cell->GetFlags()} : CellView{});
            }
        }
    }
    std::vector<tstring> columns;
    std::vector<tstring> rows;
    std::vector<std::vector<CellView>> cells;
};

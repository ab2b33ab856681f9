/*
 * Turns a rectangle and a list of docked panes into one rectangle per pane, the splitters and the
 * client area left over. LayoutDockedPanes goes round the edges in the order of kEdgeOrder and
 * through each edge's rows from the lowest number, cutting a strip for the row and one for its
 * splitter off what remains. Earlier cuts therefore lie further out, and top and bottom rows run
 * the full width. The result's panes keep the indexes of the input.
 */
#include "platform/docking/DockLayout.h"

#include <algorithm>
#include <numeric>

namespace platform::docking {

namespace {

constexpr int kEdgeOrder[] = {kEdgeTop, kEdgeBottom, kEdgeLeft, kEdgeRight};

// The panes of one row, in position order.
std::vector<int> PanesInRow(const std::vector<DockedPane>& panes, int edge, int row)
{
    std::vector<int> members;
    for (int i = 0; i < static_cast<int>(panes.size()); ++i)
        if (EdgeOf(panes[i].edge) == edge && panes[i].row == row) members.push_back(i);
    // Indexes are sorted, not panes, so that LayOutRow can store each rectangle at its pane's own
    // index. Panes with equal offsets keep their order in the list.
    std::stable_sort(members.begin(), members.end(),
                     [&](int a, int b) { return panes[a].offset < panes[b].offset; });
    return members;
}

// Cuts a strip of the given thickness off the edge of area; returns the strip.
RECT CutStrip(RECT& area, int edge, int thickness)
{
    RECT strip = area;
    switch (edge) {
    case kEdgeTop:
        strip.bottom = area.top + thickness;
        area.top = strip.bottom;
        break;
    case kEdgeBottom:
        strip.top = area.bottom - thickness;
        area.bottom = strip.top;
        break;
    case kEdgeLeft:
        strip.right = area.left + thickness;
        area.left = strip.right;
        break;
    default:
        strip.left = area.right - thickness;
        area.right = strip.left;
        break;
    }
    return strip;
}

// Divides the row's strip among its panes by weight, with splitters between.
void LayOutRow(const RECT& strip, int edge, int row, const std::vector<int>& members,
               const std::vector<DockedPane>& panes, DockLayoutResult& result)
{
    const bool alongX = IsHorizontalEdge(edge);
    const int start = alongX ? strip.left : strip.top;
    const int length = alongX ? strip.right - strip.left : strip.bottom - strip.top;
    const int count = static_cast<int>(members.size());
    // Only what the splitters leave is shared out; a strip too short for them gives 0, not a
    // negative length.
    const int usable = std::max(0, length - kSplitterWidth * (count - 1));
    double total = 0;
    for (int i : members) total += std::max(panes[i].weight, 0.01);
    int position = start;
    double consumed = 0;
    for (int k = 0; k < count; ++k) {
        const int i = members[k];
        // Ends come from the running sum, so rounding does not add up from pane to pane. With 300
        // usable and weights 1 and 2, the first pane ends at start + 100. The floor of 0.01 keeps
        // total above zero for the division.
        consumed += std::max(panes[i].weight, 0.01);
        // The last pane ends exactly at the row's end whatever the rounding.
        const int end = k == count - 1 ? start + length
                                       : start + static_cast<int>(usable * consumed / total + 0.5) + kSplitterWidth * k;
        RECT rect = strip;
        if (alongX) {
            rect.left = position;
            rect.right = end;
        } else {
            rect.top = position;
            rect.bottom = end;
        }
        result.panes[i] = rect;
        position = end;
        if (k + 1 < count) {
            Splitter splitter{SplitterKind::Pane, edge, row, i, members[k + 1], strip};
            if (alongX) {
                splitter.rect.left = end;
                splitter.rect.right = end + kSplitterWidth;
            } else {
                splitter.rect.top = end;
                splitter.rect.bottom = end + kSplitterWidth;
            }
            result.splitters.push_back(splitter);
            position = end + kSplitterWidth;
        }
    }
}

} // namespace

std::vector<int> RowsAtEdge(const std::vector<DockedPane>& panes, int edge)
{
    // Distinct row numbers in ascending order, gaps kept: panes in rows 3, 1, 3 give 1, 3.
    std::vector<int> rows;
    for (const DockedPane& pane : panes)
        if (EdgeOf(pane.edge) == edge) rows.push_back(pane.row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

DockLayoutResult LayoutDockedPanes(const RECT& area, const std::vector<DockedPane>& panes)
{
    DockLayoutResult result;
    result.panes.assign(panes.size(), RECT{});
    RECT rest = area;
    for (int edge : kEdgeOrder) {
        for (int row : RowsAtEdge(panes, edge)) {
            const std::vector<int> members = PanesInRow(panes, edge, row);
            int thickness = 0;
            for (int i : members) thickness = std::max(thickness, Thickness(panes[i]));
            // A row is as thick as its thickest pane but never thicker than what is left, so later
            // rows shrink to nothing once the space is used up.
            const int room = std::max(0, Across(rest, edge));
            thickness = std::min(thickness, room);
            const RECT strip = CutStrip(rest, edge, thickness);
            LayOutRow(strip, edge, row, members, panes, result);
            // A row splitter has no panes before or after it, hence the two -1; it is cut from the
            // inner side of the row.
            Splitter splitter{SplitterKind::Row, edge, row, -1, -1, {}};
            splitter.rect = CutStrip(rest, edge, std::min(kSplitterWidth, std::max(0, Across(rest, edge))));
            result.splitters.push_back(splitter);
        }
    }
    result.client = rest;
    return result;
}

} // namespace platform::docking

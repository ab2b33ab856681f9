#pragma once
// Geometry of a docking frame: docked panes sit in rows (bars) along the
// four edges of a rectangle, each row followed on its inner side by a
// splitter, and panes within a row separated by splitters too. The rest is
// the client area. A row's thickness is kept in pixels, so rows keep their
// size as the frame resizes; along the row, panes share the length in
// proportion to their weights.

#include <windows.h>

#include <vector>

namespace platform::docking {

// Edge codes: the low two bits give the edge; bit 0 clear is a horizontal
// edge (top or bottom).
enum DockEdge : int { kEdgeBottom = 0, kEdgeRight = 1, kEdgeTop = 2, kEdgeLeft = 3 };

constexpr int kSplitterWidth = 5;

inline int EdgeOf(int side) { return side & 3; }
inline bool IsHorizontalEdge(int side) { return (side & 1) == 0; }
// The extent of the area across the edge.
inline int Across(const RECT& area, int edge)
{
    return IsHorizontalEdge(edge) ? area.bottom - area.top : area.right - area.left;
}
// The strip of area along the edge, thickness across.
inline RECT StripAtEdge(RECT area, int edge, int thickness)
{
    switch (EdgeOf(edge)) {
    case kEdgeTop: area.bottom = area.top + thickness; break;
    case kEdgeBottom: area.top = area.bottom - thickness; break;
    case kEdgeLeft: area.right = area.left + thickness; break;
    default: area.left = area.right - thickness; break;
    }
    return area;
}

struct DockedPane {
    int edge = kEdgeLeft;
    int row = 0;
    float offset = 0.5f;   // orders panes within their row
    int width = 220;       // thickness across a left or right edge
    int height = 160;      // thickness across a top or bottom edge
    double weight = 1.0;   // share of the row's length
};

enum class SplitterKind { Row, Pane };

struct Splitter {
    SplitterKind kind = SplitterKind::Row;
    int edge = 0;
    int row = 0;
    // For a pane splitter: the panes before and after it (indices into the
    // pane list).
    int before = -1;
    int after = -1;
    RECT rect{};
};

struct DockLayoutResult {
    std::vector<RECT> panes;   // one per pane, in the order given
    std::vector<Splitter> splitters;
    RECT client{};
};

// Lays the panes out in area. Rows are carved from the outside in: the top
// and bottom edges span the whole width, the left and right edges the
// height between them. A row never takes more than the space that is left,
// so a small frame squeezes rows without forgetting their stored sizes.
DockLayoutResult LayoutDockedPanes(const RECT& area, const std::vector<DockedPane>& panes);

// The distinct row numbers used at an edge, ascending.
std::vector<int> RowsAtEdge(const std::vector<DockedPane>& panes, int edge);

// The thickness of a pane across its edge.
inline int Thickness(const DockedPane& pane) { return IsHorizontalEdge(pane.edge) ? pane.height : pane.width; }

} // namespace platform::docking

/*
 * Lays out and paints one header of the report table, for its columns or its rows, from a tree of
 * header cells. LayoutCells gives each cell a place by its depth and the leaves before it, then
 * has the grid fit the measured sizes. It does nothing unless the header is dirty, so changes to
 * the cells have to mark it. Painting and scrolling work from that layout, with an offset along
 * the direction in which the header runs.
 */
#include "reports/table/ReportTableHeader.h"

#include <algorithm>

#include "ReportTableDrawing.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "reports/RptHeaderNode.h"
#include "reports/table/ReportTable.h"
#include "reports/table/TextMeasure.h"

using namespace reports;
using namespace reports_table;

namespace {

CReportTableGrid::Item ItemOf(CRptTblCell* cell, HDC dc)
{
    return {cell->GetX(), cell->GetY(), cell->GetSpanX(), cell->GetSpanY(), cell->GetMeasuredSize(dc)};
}

} // namespace

CVxlReportTableHeader::CVxlReportTableHeader(CVxlReportTable* table, int orientation)
    : CVxlReportTablePanel(table, kBackground, kForeground), m_orientation(orientation)
{
}

CRptTblHeaderCell* CVxlReportTableHeader::AddTopCell()
{
    m_cells.push_back(std::make_unique<CRptTblHeaderCell>(this, nullptr));
    SetDirty();
    return m_cells.back().get();
}

namespace {

CRptTblHeaderCell* FindIn(const std::vector<std::unique_ptr<CRptTblHeaderCell>>& cells, CRptHeaderNode* node)
{
    for (const auto& cell : cells) {
        if (cell->GetHeaderNode() == node) return cell.get();
        if (CRptTblHeaderCell* found = FindIn(cell->GetChildren(), node)) return found;
    }
    return nullptr;
}

} // namespace

CRptTblHeaderCell* CVxlReportTableHeader::FindCell(CRptHeaderNode* node) const { return FindIn(m_cells, node); }

void CVxlReportTableHeader::DeleteCells()
{
    // These are bare pointers into the cell tree, so they are dropped before the cells are
    // destroyed.
    m_placed.clear();
    m_grid.Clear();
    m_cells.clear();
    SetDirty();
}

// Places a subtree and returns its number of leaves. Children come first because the parent's span
// is their sum: at position 4, children with 2 and 1 leaves go to 4 and 6, and the parent spans 3.
int CVxlReportTableHeader::Place(CRptTblHeaderCell* cell, int depth, int position, int treeDepth)
{
    int leaves = 0;
    for (const auto& child : cell->GetChildren()) leaves += Place(child.get(), depth + 1, position + leaves, treeDepth);
    const int n = cell->GetChildren().empty() ? 1 : leaves;
    // A cell without children reaches down to the deepest level, so at depth 1 in a tree of depth
    // 3 it covers 2 levels and the header has no holes.
    const int across = cell->GetChildren().empty() ? treeDepth - depth : 1;
    if (m_orientation == kColumns)
        cell->SetPosition(position, depth, n, across);
    else
        cell->SetPosition(depth, position, across, n);
    m_placed.push_back(cell);
    return n;
}

void CVxlReportTableHeader::LayoutCells(HDC dc)
{
    if (!IsDirty()) return;
    m_placed.clear();
    if (!m_table->GetBody().IsMessageMode()) {
        int depth = 0;
        for (const auto& cell : m_cells) depth = std::max(depth, cell->GetDepth());
        int position = 0;
        for (const auto& cell : m_cells) position += Place(cell.get(), 0, position, depth);
    }
    {
        // Each cell then selects only a font that differs (see CScopedCellFont).
        platform::ScopedSelectObject normal(dc, GetReportTableFont(false));
        // The pass has to live until Compute is done, because the cells find it through
        // CTextMeasurePass::Current while they are measured.
        CTextMeasurePass measuring(dc);
        m_grid.Compute(m_placed, [dc](CRptTblCell* cell) { return ItemOf(cell, dc); });
    }
    ClearDirty();
    m_table->GetBody().SetDirty();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

SIZE CVxlReportTableHeader::GetDefaultSize() const
{
    if (m_table->GetBody().IsMessageMode()) return {0, 0};
    SIZE size = m_grid.GetNaturalSize();
    // Room for a scroll bar is added before the limit, so a header 700 wide still asks for 600.
    if (m_orientation == kColumns)
        size.cx = std::min<LONG>(size.cx + ::GetSystemMetrics(SM_CXVSCROLL) + 1, 600);
    else
        size.cy = std::min<LONG>(size.cy + ::GetSystemMetrics(SM_CYHSCROLL) + 1, 500);
    return size;
}

void CVxlReportTableHeader::SetOffset(int offset)
{
    // Old minus new: going from 20 to 50 gives -30, which moves the content 30 pixels left. The
    // offset is stored before scrolling because the repaint reads it, and also when there is no
    // window yet.
    const int change = m_offset - offset;
    m_offset = offset;
    if (!m_hWnd || change == 0) return;
    if (m_orientation == kColumns)
        ::ScrollWindowEx(m_hWnd, change, 0, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    else
        ::ScrollWindowEx(m_hWnd, 0, change, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    ::UpdateWindow(m_hWnd);
}

void CVxlReportTableHeader::PaintContent(HDC dc, const RECT* clip, int output)
{
    if (m_table->GetBody().IsMessageMode()) {
        if (clip) Fill(dc, *clip, m_table->GetColor(kBackground, output));
        return;
    }
    const SIZE size = m_grid.GetNaturalSize();
    // The closing line lies on the pixel just past the natural size, so the area outside begins
    // one further.
    if (clip) FillOutside(dc, RECT{0, 0, size.cx + 1, size.cy + 1}, *clip, m_table->GetColor(kBackground, output));
    platform::Pen pen = platform::Pen::Make(PS_SOLID, 1, m_table->GetColor(kForeground2, output));
    platform::ScopedSelectObject selected(dc, pen.Handle());
    platform::ScopedSelectObject normal(dc, GetReportTableFont(false));
    for (const auto& cell : m_cells) cell->Draw(dc, clip, output);
    // Cells draw only their left and top edges, so the header's far edge along its run is drawn
    // here.
    if (m_orientation == kColumns)
        Line(dc, size.cx, 0, size.cx, size.cy + 1);
    else
        Line(dc, 0, size.cy, size.cx + 1, size.cy);
}

bool CVxlReportTableHeader::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                                 DWORD)
{
    // The callback only listens in: these messages still reach the default case and are reported
    // as not handled.
    if (IsMouseMessage(message) && mouse) mouse(message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND:
        // Reported as erased because PaintContent fills what the cells leave free; erasing first
        // would make the header flicker.
        result = 1;
        return true;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        PaintScrolled(hwnd, message, wParam, m_orientation == kColumns ? POINT{m_offset, 0} : POINT{0, m_offset});
        result = 0;
        return true;
    default:
        return false;
    }
}

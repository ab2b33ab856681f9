/*
 * Turns the stored edge positions of panes into pixel rectangles and lets the user drag edges that
 * panes share. Positions are shares of kFullScale over the container's height, so panes keep their
 * proportions when it is resized. The tiled layout looks for edges that nearly touch and ties them
 * to one CXYSplitter; dragging that gives its edges one new position and marks the pane rectangles
 * stale. The overlapped layout differs in where keys go and in giving the active pane more draw
 * flags.
 */
#include "tdgraph/panes/PaneLayout.h"

#include <algorithm>

#include "display/colors/ColorScheme.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/PaneSizers.h"
#include "tdgraph/panes/XYGraph.h"
#include "platform/gdi/Pen.h"

using namespace tdgraph;

RECT CXYLayout::GetPaneRect(CXYGraph* pane)
{
    CXYGraphContainer* container = pane ? pane->GetContainer() : nullptr;
    if (!container) return RECT{0, 0, 0, 0};
    RECT r = container->GetRect();
    const int height = r.bottom - r.top;
    const int pair = GetEdgePair();
    // In a container from 100 to 500, an edge at a quarter of kFullScale lies at 100 + 400 / 4 =
    // 200. Positions outside the scale are cut to the container below.
    const int top = pane->GetBoundStart(pair).GetPosition() * height / kFullScale + r.top;
    const int bottom = pane->GetBoundEnd(pair).GetPosition() * height / kFullScale + r.top;
    const RECT whole = r;
    r.top = std::max(top, static_cast<int>(whole.top));
    r.bottom = std::min(bottom, static_cast<int>(whole.bottom));
    return r;
}

RECT CXYLayout::GetKeyRect(CXYGraph* pane)
{
    RECT r = pane->GetPlotRect();
    r.bottom = r.top + pane->GetKey().GetHeight();
    return r;
}

DWORD CXYTiledLayout::GetLayoutFlags(CXYGraph*)
{
    // The two values differ only in bit 0x08, which follows the grid-lines setting.
    return m_control->GetSettings().GetShowGridLines() ? 0xEE : 0xE6;
}

void CXYTiledLayout::UpdateSplitters(CXYGraphContainer* container)
{
    std::vector<CXYSizerPosition*> edges;
    for (CXYGraph* pane : container->GetGraphs()) {
        edges.push_back(&pane->GetBoundStart(0));
        edges.push_back(&pane->GetBoundEnd(0));
    }
    // With the edges of all panes in one order, only direct neighbours need comparing. In a run of
    // three close edges the second takes the first one's splitter and passes it on to the third.
    std::stable_sort(edges.begin(), edges.end(), CXYSizerPosition::Less);
    for (size_t i = 1; i < edges.size(); ++i) {
        CXYSizerPosition* q = edges[i - 1];
        CXYSizerPosition* p = edges[i];
        if (p->GetPixel() - q->GetPixel() > kSplitterJoinDistance) continue;
        // The outer edges of the whole stack take no splitter.
        if (q->GetPosition() <= 0 || p->GetPosition() >= kFullScale) continue;
        CXYSplitter* splitter = q->GetSplitter();
        if (!splitter) {
            splitter = m_control->AddSplitter();
            splitter->SetY(q->GetPixel());
            splitter->Attach(q);
        }
        splitter->Attach(p);
    }
}

RECT CXYOverlappedLayout::GetKeyRect(CXYGraph* pane)
{
    CXYGraphContainer* container = pane->GetContainer();
    if (!container || m_control->GetSettings().GetKeyPos() != 1) return CXYLayout::GetKeyRect(pane);
    RECT r = container->GetPlotRect();
    // Stacked keys follow the container's order: after two panes with keys 20 and 30 high, the
    // third key starts 50 below the plot's top. In other key modes the key starts at the top
    // itself.
    if (m_control->GetSettings().GetKeyMode() == kKeyModeAll) {
        for (CXYGraph* other : container->GetGraphs()) {
            if (other == pane) break;
            r.top += other->GetKey().GetHeight();
        }
    }
    r.bottom = r.top + pane->GetKey().GetHeight();
    return r;
}

DWORD CXYOverlappedLayout::GetLayoutFlags(CXYGraph* pane)
{
    // Every pane's key is drawn only in the key mode that stacks them.
    const DWORD base = m_control->GetSettings().GetKeyMode() == kKeyModeAll ? 0xE0 : 0x60;
    // For the active pane the key mode makes no difference: 0xE0 and 0x60 both become 0xEF with
    // grid lines and 0xE7 without.
    if (pane->IsActivePane() || pane == pane->GetContainer()->GetActiveGraph())
        return base | (m_control->GetSettings().GetShowGridLines() ? 0x8F : 0x87);
    return base;
}

CXYSplitter::~CXYSplitter()
{
    // Calls SetSplitter and not the position's Detach, which would erase from the list being
    // walked.
    for (CXYSizerPosition* p : m_upper) p->SetSplitter(nullptr);
    for (CXYSizerPosition* p : m_lower) p->SetSplitter(nullptr);
}

void CXYSplitter::Attach(CXYSizerPosition* position)
{
    // A pane's bottom edge belongs to the pane above the splitter, so it goes to m_upper; a top
    // edge goes to m_lower.
    auto& list = position->GetSide() == CXYSizerPosition::kBottom ? m_upper : m_lower;
    if (std::find(list.begin(), list.end(), position) == list.end()) list.push_back(position);
    position->SetSplitter(this);
}

// Only takes the edge off the list; the edge's pointer to this splitter is cleared by
// CXYSizerPosition::Detach, the other half of the pair.
void CXYSplitter::Detach(CXYSizerPosition* position)
{
    auto& list = position->GetSide() == CXYSizerPosition::kBottom ? m_upper : m_lower;
    list.erase(std::remove(list.begin(), list.end(), position), list.end());
}

void CXYSplitter::Draw(int pass, HDC dc, bool print)
{
    if (pass != 0) return;
    const RECT r = m_control->GetMainContainer()->GetPlotRect();
    const platform::Pen pen = platform::Pen::Make(PS_SOLID, 1, m_control->GetKindColor(kCptForeground2, print));
    HGDIOBJ old = ::SelectObject(dc, pen);
    // For m_y 100 the lines are at 99 and 101; CXYGraph::CalcLayout insets the tiled plots to keep
    // them clear.
    for (int y : {m_y - 1, m_y + 1}) {
        ::MoveToEx(dc, r.left, y, nullptr);
        ::LineTo(dc, r.right, y);
    }
    ::SelectObject(dc, old);
}

bool CXYSplitter::ContainsPoint(POINT point)
{
    const RECT r = m_control->GetMainContainer()->GetPlotRect();
    return point.x >= r.left && point.x < r.right && point.y >= m_y - 4 && point.y < m_y + 5;
}

bool CXYSplitter::OnLButtonDown(POINT, UINT keys)
{
    m_dragging = (keys & MK_LBUTTON) != 0;
    return true;
}

bool CXYSplitter::OnMouseMove(POINT point, UINT)
{
    if (!m_dragging) return false;
    MoveTo(point.y);
    return true;
}

bool CXYSplitter::OnLButtonUp(POINT, UINT)
{
    m_dragging = false;
    return true;
}

bool CXYSplitter::OnSetCursor(POINT)
{
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
    return true;
}

// Every handle on a held edge clamps y in turn (upper edges first), so the
// panes touching the splitter keep their minimum heights.
void CXYSplitter::MoveTo(int y)
{
    const RECT& c = m_control->GetMainContainer()->GetRect();
    // std::clamp requires its upper limit not to be below the lower one, hence the std::max for a
    // container without height.
    y = std::clamp(y, static_cast<int>(c.top), static_cast<int>(std::max(c.top, c.bottom)));
    for (auto* edges : {&m_upper, &m_lower}) {
        for (CXYSizerPosition* p : *edges) {
            if (CXYSizer* sizer = p->GetSizer()) sizer->ClampDrag(y);
        }
    }
    // One y for every held edge: clamping each again would part them where
    // two minimum heights do not both fit, overlapping the panes.
    for (auto* edges : {&m_upper, &m_lower}) {
        for (CXYSizerPosition* p : *edges) p->SetFromPixel(y);
    }
    m_y = y;
    m_control->GetMainContainer()->AddGraphFlags(kPaneRectsStale);
    m_control->SetPendingBits(kUpdateStatic);
    m_control->RedrawFrame();
}

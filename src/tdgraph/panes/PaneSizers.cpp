/*
 * Gives a pane the handles that move its top edge, its bottom edge or the pane as a whole,
 * together with the value strip beside the plot. One CXYGraphSizer serves one edge pair and acts
 * as a single item: it finds the part under a press, keeps it in m_captured and sends moves and
 * the release there. Each CXYSizer turns the mouse pixel into a position, held to a minimum pane
 * height, and sets the control's pending bits so the change is picked up later. Draw flags from
 * the layout decide whether the handles are live.
 */
#include "tdgraph/panes/PaneSizers.h"

#include <algorithm>

#include "display/colors/ColorScheme.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tdgraph/axes/VerticalAxis.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/PaneLayout.h"
#include "tdgraph/panes/SizerPosition.h"
#include "tdgraph/panes/XYGraph.h"
#include "platform/gdi/Brush.h"

using namespace tdgraph;

namespace {
// The edge pair a pane's position belongs to.
int PairOf(const CXYSizerPosition* position)
{
    CXYGraph* pane = position->GetGraph();
    // A middle position matches neither edge and so gives 1; ClampDrag uses the result only for
    // top and bottom edges.
    return &pane->GetBoundStart(0) == position || &pane->GetBoundEnd(0) == position ? 0 : 1;
}
} // namespace

// ---- handle ----

CXYSizer::CXYSizer(CXYControl* control, CXYSizerPosition* position) : CXYItem(control, kLayerSizerHandle), m_position(position)
{
    m_position->SetSizer(this);
}

CXYSizer::~CXYSizer()
{
    // The position may by now point to another handle, and that link has to stay.
    if (m_position->GetSizer() == this) m_position->SetSizer(nullptr);
}

RECT CXYSizer::GetHandleRect() const
{
    const RECT& s = m_position->GetGraph()->GetSizerStripRect();
    const int left = s.left + (s.right - s.left) / 2 - 2;
    int top;
    switch (m_position->GetSide()) {
    case CXYSizerPosition::kTop: top = s.top - 13; break;
    case CXYSizerPosition::kBottom: top = s.bottom + 8; break;
    default: top = (s.top + s.bottom) / 2 - 2; break;
    }
    return RECT{left, top, left + kHandleSize, top + kHandleSize};
}

RECT CXYSizer::GetHitRect() const
{
    const RECT& s = m_position->GetGraph()->GetSizerStripRect();
    // The outer handles lie beyond the pane's edges. For a strip from 100 to 300 the top one
    // answers on rows 87 to 95, the middle one on 198 to 203 and the bottom one on 304 to 312,
    // since PtInRect leaves out the lower edge.
    switch (m_position->GetSide()) {
    case CXYSizerPosition::kTop: return RECT{s.left, s.top - 13, s.right, s.top - 4};
    case CXYSizerPosition::kBottom: return RECT{s.left, s.bottom + 4, s.right, s.bottom + 13};
    default: {
        const int centre = (s.top + s.bottom) / 2;
        return RECT{s.left, centre - 2, s.right, centre + 4};
    }
    }
}

bool CXYSizer::ContainsPoint(POINT point)
{
    const RECT hit = GetHitRect();
    return ::PtInRect(&hit, point) != 0;
}

void CXYSizer::Draw(int pass, HDC dc, bool print)
{
    if (pass != 0) return;
    const COLORREF color = m_control->GetKindColor(kCptForeground, print);
    const RECT& s = m_position->GetGraph()->GetSizerStripRect();
    const RECT handle = GetHandleRect();
    const POINT centre{(handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2};
    const int side = m_position->GetSide();
    if (side != CXYSizerPosition::kMiddle) {
        // A lead from the pane's edge to the handle.
        const int y = side == CXYSizerPosition::kTop ? s.top : s.bottom;
        platform::Pen pen(::CreatePen(PS_SOLID, 1, color));
        platform::ScopedSelectObject select(dc, pen);
        ::MoveToEx(dc, s.left, y, nullptr);
        ::LineTo(dc, centre.x, y);
        ::LineTo(dc, centre.x, centre.y);
    }
    const platform::Brush brush = platform::Brush::Solid(color);
    ::FillRect(dc, &handle, brush);
}

void CXYSizer::ClampDrag(int& y) const
{
    CXYGraph* pane = m_position->GetGraph();
    CXYGraphContainer* container = pane->GetContainer();
    if (!container) return;
    // A key taller than the usual minimum raises it, so the key still fits. With a minimum of 40
    // and the bottom edge at 300, dragging the top edge to 280 gives 260. A middle handle is held
    // only to the container.
    const int minimum = std::max(kMinimumPaneHeight, pane->GetKey().GetHeight());
    const RECT& c = container->GetRect();
    y = std::clamp(y, static_cast<int>(c.top), static_cast<int>(std::max(c.top, c.bottom)));
    const int pair = PairOf(m_position);
    if (m_position->GetSide() == CXYSizerPosition::kTop)
        y = std::min(y, pane->GetBoundEnd(pair).GetPixel() - minimum);
    else if (m_position->GetSide() == CXYSizerPosition::kBottom)
        y = std::max(y, pane->GetBoundStart(pair).GetPixel() + minimum);
}

void CXYSizer::DragTo(int y)
{
    ClampDrag(y);
    m_position->SetFromPixel(y);
    m_control->SetPendingBits(kUpdateStatic);
}

bool CXYSizer::OnLButtonDown(POINT, UINT keys)
{
    m_dragging = (keys & MK_LBUTTON) != 0;
    return m_dragging;
}

bool CXYSizer::OnMouseMove(POINT point, UINT)
{
    if (!m_dragging) return false;
    // Moving the pane as a whole needs both edges, which this handle does not know, so the pane's
    // current sizer does it.
    if (m_position->GetSide() == CXYSizerPosition::kMiddle) {
        if (CXYGraphSizer* sizer = m_position->GetGraph()->GetCurrentSizer()) sizer->MoveMiddle(point.y);
    } else {
        DragTo(point.y);
    }
    return true;
}

// IsInner holds for the overlapped pair's edges and for middle positions, so releasing a tiled
// edge sorts nothing.
bool CXYSizer::OnLButtonUp(POINT, UINT)
{
    m_dragging = false;
    // Overlapped panes stay in the order of their tops.
    if (m_position->IsInner()) m_control->GetMainContainer()->SortGraphs(1);
    return true;
}

bool CXYSizer::OnSetCursor(POINT)
{
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
    return true;
}

// ---- the handles of an edge pair ----

CXYGraphSizer::CXYGraphSizer(CXYControl* control, CXYGraph* pane, int pair)
    : CXYItem(control, kLayerAxis), m_pane(pane), m_pair(pair)
{
    // The handles take pointers to the pane's edges and its vertical axis, so the pane must have
    // built those already. The middle position belongs to this object and has to exist before its
    // handle.
    m_top = std::make_unique<CXYSizer>(control, &pane->GetBoundStart(pair));
    m_middlePosition = std::make_unique<CXYSizerPosition>(pane, CXYSizerPosition::kMiddle);
    m_middle = std::make_unique<CXYSizer>(control, m_middlePosition.get());
    m_bottom = std::make_unique<CXYSizer>(control, &pane->GetBoundEnd(pair));
    m_axisSizer = std::make_unique<CXYVerticalAxisSizer>(control, pane->GetVerticalAxis());
}

CXYGraphSizer::~CXYGraphSizer() = default;

// The handles answer only on the pane whose arrangement shows them: the
// active pane of the overlapped arrangement.
bool CXYGraphSizer::HandlesLive() const
{
    return (m_pane->GetDrawFlags() & kDrawEdgeHandles) != 0;
}

int CXYGraphSizer::GetLayer()
{
    return m_pane->IsActivePane() ? kLayerAxis : m_pane->GetLayer();
}

CXYSizer* CXYGraphSizer::SizerAt(POINT point)
{
    if (!HandlesLive()) return nullptr;
    // Where a low pane makes the hit areas overlap, the first match wins: top, then middle, then
    // bottom.
    for (CXYSizer* sizer : {m_top.get(), m_middle.get(), m_bottom.get()}) {
        if (sizer->ContainsPoint(point)) return sizer;
    }
    return nullptr;
}

// Only the pane the user works in shows its value strip: the active pane of
// the worksheet's active component.
void CXYGraphSizer::Draw(int pass, HDC dc, bool print)
{
    if (!m_pane->IsActivePane()) return;
    m_axisSizer->Draw(pass, dc, print);
    if (!HandlesLive()) return;
    for (CXYSizer* sizer : {m_top.get(), m_middle.get(), m_bottom.get()}) sizer->Draw(pass, dc, print);
}

bool CXYGraphSizer::ContainsPoint(POINT point)
{
    if (m_middle->ContainsPoint(point)) return true;
    // A strip not drawn takes no press: the click only makes its pane active.
    if (m_pane->IsActivePane() && m_axisSizer->ContainsPoint(point)) return true;
    return HandlesLive() && (m_top->ContainsPoint(point) || m_bottom->ContainsPoint(point));
}

bool CXYGraphSizer::OnLButtonDown(POINT point, UINT keys)
{
    m_captured = SizerAt(point);
    // The value strip takes a press that hits no live handle, so m_captured is set after each
    // press and moves stay with that part until the release.
    if (!m_captured) m_captured = m_axisSizer.get();
    return m_captured->OnLButtonDown(point, keys);
}

bool CXYGraphSizer::OnMouseMove(POINT point, UINT keys)
{
    if (m_captured) return m_captured->OnMouseMove(point, keys);
    // With nothing captured the strip still hears of the move, but the caller is told that nothing
    // was dragged.
    if (m_pane->IsActivePane()) m_axisSizer->OnMouseMove(point, keys);
    return false;
}

bool CXYGraphSizer::OnLButtonUp(POINT point, UINT keys)
{
    // Read before m_captured is cleared, so the release reaches the part that took the press.
    CXYItem* item = m_captured ? m_captured : m_axisSizer.get();
    m_captured = nullptr;
    return item->OnLButtonUp(point, keys);
}

bool CXYGraphSizer::OnLButtonDblClk(POINT point, UINT keys)
{
    m_axisSizer->OnLButtonDblClk(point, keys);
    return true;
}

// The active pane's strip shows its cursors in either arrangement; only the
// handles need the overlapped one.
bool CXYGraphSizer::OnSetCursor(POINT point)
{
    if (!m_pane->IsActivePane()) return false;
    if (CXYSizer* sizer = SizerAt(point)) return sizer->OnSetCursor(point);
    return m_axisSizer->OnSetCursor(point);
}

void CXYGraphSizer::MoveMiddle(int y)
{
    // A container without height has no pixel for a position.
    CXYGraphContainer* container = m_pane->GetContainer();
    if (!container || container->GetRect().bottom <= container->GetRect().top) return;
    m_middlePosition->SetFromPixel(y);
    CXYSizerPosition& top = m_pane->GetBoundStart(m_pair);
    CXYSizerPosition& bottom = m_pane->GetBoundEnd(m_pair);
    // The height is read before either edge moves, and the bottom is later set from the new top,
    // so halving an odd height loses nothing.
    const int h = bottom.GetPosition() - top.GetPosition();
    const int d = h / 2;
    int m = m_middlePosition->GetPosition();
    // On a scale of 1000, a pane from 200 to 500 has h 300 and d 150. A middle at 100 is raised to
    // 150, giving 0 to 300. One at 900 would end at 1050, so it becomes 850, giving 700 to 1000.
    if (m - d < 0) m = d;
    if (h + m - d > kFullScale) m = kFullScale + d - h;
    top.SetPosition(m - d);
    bottom.SetPosition(h + top.GetPosition());
    m_control->SetPendingBits(kUpdateStatic);
}

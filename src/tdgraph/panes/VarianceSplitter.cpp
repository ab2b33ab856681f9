/*
 * Runs a draggable horizontal line that divides m_rect at the share m_fraction, measured from the
 * top; a drag changes the share and asks the control to lay out and redraw.
 */
#include "tdgraph/panes/VarianceSplitter.h"

#include <algorithm>

#include "tdgraph/control/XYControl.h"

namespace {

constexpr float kLeastShare = 0.1f, kMostShare = 0.5f;
// The grip reaches this far above and below the line.
constexpr int kGripAbove = 3, kGripBelow = 6;

} // namespace

int CXYVarianceSplitter::GetY() const
{
    return m_rect.top + static_cast<int>((m_rect.bottom - m_rect.top) * m_fraction);
}

void CXYVarianceSplitter::SetFraction(float fraction)
{
    if (fraction == m_fraction) return;
    // Stored as given: the limits on the share apply only to drags, in OnMouseMove.
    m_fraction = fraction;
    m_control->SetPendingBits(tdgraph::kUpdateStatic | tdgraph::kUpdateStrips);
    m_control->RedrawFrame();
}

bool CXYVarianceSplitter::ContainsPoint(POINT point)
{
    if (!m_enabled) return false;
    const int y = GetY();
    // Nine rows answer: for a line at 200, those from 197 to 205.
    return point.x >= m_rect.left && point.x < m_rect.right && point.y >= y - kGripAbove && point.y < y + kGripBelow;
}

bool CXYVarianceSplitter::OnLButtonDown(POINT, UINT keys)
{
    if (keys & MK_LBUTTON) m_dragging = true;
    return true;
}

bool CXYVarianceSplitter::OnMouseMove(POINT point, UINT)
{
    const int height = m_rect.bottom - m_rect.top;
    if (!m_dragging || height <= 0) return false;
    const float share = static_cast<float>(point.y - m_rect.top) / static_cast<float>(height);
    // With the rectangle from 100 to 500, a drag to 480 is a share of 0.95, cut to 0.5, which puts
    // the line at 300.
    SetFraction(std::clamp(share, kLeastShare, kMostShare));
    return true;
}

bool CXYVarianceSplitter::OnLButtonUp(POINT, UINT)
{
    m_dragging = false;
    return true;
}

bool CXYVarianceSplitter::OnSetCursor(POINT)
{
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
    return true;
}

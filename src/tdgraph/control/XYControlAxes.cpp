// The offset axes of the time/distance graph (when they are shown, where
// they lie, which ranges they belong to) and its zoom frame.
#include <cmath>

#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/control/XYControl.h"

using namespace tdgraph;

CRange* CXYControl::GetComparedRange()
{
    if (!ShowsOverlays()) return nullptr;
    CRange* reference = GetReferenceRange();
    return reference && reference != GetCurrentMainRange() ? reference : nullptr;
}

bool CXYControl::HasLargeOffset()
{
    auto large = [](CRange* range) { return range && std::fabs(range->GetOffsetTime()) >= kLargeOffset; };
    if (large(GetCurrentMainRange())) return true;
    return ShowsOverlays() && large(GetReferenceRange());
}

void CXYControl::SetShowOffsetAxis(bool show)
{
    if (show == m_showOffsetAxis) return;
    m_showOffsetAxis = show;
    m_axis->BuildOffsetAxes();
    AddUpdateFlags(kUpdateStatic | kUpdateStrips);
    Invalidate();
}

// Shows the offset axes exactly while this graph is the active component and
// an offset is large, so this can also hide them.
void CXYControl::ReDecideOffsetAxis()
{
    SetShowOffsetAxis(IsActiveControl() && HasLargeOffset());
}

// After the ranges changed: decides again, and the horizontal axis builds
// the offset axes again in its next update even when they stay shown, as
// the ranges they belong to may be others now.
void CXYControl::RenewOffsetAxes()
{
    ReDecideOffsetAxis();
    m_axis->AddFlags(kAxisOffsetAxes);
}

void CXYControl::DecideOffsetAxis()
{
    if (!m_showOffsetAxis && IsActiveControl() && HasLargeOffset()) SetShowOffsetAxis(true);
}

void CXYControl::SetMainOffsetAxis(CXYRangeAxis* axis)
{
    AdoptOffsetAxis(m_mainOffsetAxis, axis);
}

void CXYControl::SetOverlayOffsetAxis(CXYRangeAxis* axis)
{
    AdoptOffsetAxis(m_overlayOffsetAxis, axis);
}

void CXYControl::AdoptOffsetAxis(CXYRangeAxis*& slot, CXYRangeAxis* axis)
{
    if (axis != slot) {
        m_root.RemoveChild(slot);
        slot = axis;
        if (axis) m_root.AddChild(axis);
    }
    PlaceOffsetAxes();
}

void CXYControl::DropOffsetAxes()
{
    SetMainOffsetAxis(nullptr);
    SetOverlayOffsetAxis(nullptr);
}

// Below the horizontal axis, one band per offset axis shown; a band stays
// empty while its axis is absent or the offset axes are hidden.
void CXYControl::LayOutOffsetBands(int top, int left, int right, int axisHeight)
{
    m_mainOffsetBand = m_overlayOffsetBand = RECT{0, 0, 0, 0};
    if (m_showOffsetAxis) {
        m_mainOffsetBand = RECT{left, top, right, top + axisHeight};
        if (GetComparedRange()) m_overlayOffsetBand = RECT{left, top + axisHeight, right, top + 2 * axisHeight};
    }
    PlaceOffsetAxes();
}

// The one place where the offset axes get their rectangles: their bands.
void CXYControl::PlaceOffsetAxes()
{
    if (m_mainOffsetAxis) m_mainOffsetAxis->SetRect(m_mainOffsetBand);
    if (m_overlayOffsetAxis) m_overlayOffsetAxis->SetRect(m_overlayOffsetBand);
}

CXYHorizontalZoomSizer* CXYControl::AddZoomSizer()
{
    if (!m_zoomSizer) {
        m_zoomSizer = std::make_unique<CXYHorizontalZoomSizer>(this);
        m_root.AddChild(m_zoomSizer.get());
    }
    return m_zoomSizer.get();
}

#include "tdgraph/axes/HorizontalAxis.h"

#include <algorithm>

#include "data/markers/Range.h"
#include "display/colors/ColorScheme.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tdgraph/control/GraphFonts.h"
#include "tdgraph/control/XYControl.h"

using namespace tdgraph;

CXYHorizontalAxis::CXYHorizontalAxis(CXYControl* control) : CXYItem(control, kLayerAxis) {}

CXYHorizontalAxis::~CXYHorizontalAxis() = default;

void CXYHorizontalAxis::SetMode(int mode)
{
    if (mode == m_mode) return;
    m_mode = mode;
    m_flags |= kAxisRebuild;
    m_control->SetPendingBits(kUpdateStatic);
}

void CXYHorizontalAxis::SetRect(const RECT& rect)
{
    m_rect = rect;
    if (m_axis) m_axis->SetRect(rect);
}

int CXYHorizontalAxis::GetLabelHeight() const
{
    if (!m_visible) return 0;
    HFONT font = GetGraphFont(kAxisFont);
    if (!font) return 18;
    HDC dc = ::GetDC(m_control->GetWindow());
    platform::ScopedSelectObject select(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::ReleaseDC(m_control->GetWindow(), dc);
    // Room for the ticks above the labels (5 pixels) and a margin below (4).
    return metrics.tmHeight > 0 ? static_cast<int>(metrics.tmHeight) + 9 : 18;
}

void CXYHorizontalAxis::Rebuild()
{
    CRange* range = m_control->GetCurrentMainRange();
    const bool keep = (m_flags & kAxisKeepView) && m_axis;
    double keepMin = 0.0, keepMax = 0.0;
    if (keep) {
        keepMin = m_axis->GetViewMin() - m_axis->GetOrigin();
        keepMax = m_axis->GetViewMax() - m_axis->GetOrigin();
    }
    m_axis.reset();
    if (!range) return;
    if (m_mode == 0)
        m_axis = std::make_unique<CXYTimeAxis>(m_control, range);
    else
        m_axis = std::make_unique<CXYDistanceAxis>(m_control, range);
    m_axis->SetRect(m_rect);
    CRangeList extent;
    m_control->GetExtentRanges(extent);
    m_axis->Reset(extent);
    if (keep) m_axis->SetViewRange(keepMin + m_axis->GetOrigin(), keepMax + m_axis->GetOrigin());
}

void CXYHorizontalAxis::Update()
{
    if (m_flags & kAxisRebuild) {
        Rebuild();
        m_control->SetPendingBits(kUpdateAttachCursors | kUpdateMarkerPixels | kUpdateStatic);
    }
    if (m_axis) {
        if (m_flags & kAxisShowAll) m_axis->ShowAll();
        if (m_flags & kAxisShowDataExtent) m_axis->SetViewRange(m_axis->GetDataMin(), m_axis->GetDataMax());
        m_axis->Update();
    }
    m_flags &= ~(kAxisRebuild | kAxisShowAll | kAxisShowDataExtent | kAxisKeepView);
}

void CXYHorizontalAxis::Draw(int pass, HDC dc, bool print)
{
    if (m_visible && m_axis) m_axis->Draw(pass, dc, print);
}

bool CXYHorizontalAxis::ContainsPoint(POINT point)
{
    return m_visible && m_axis && ::PtInRect(&m_rect, point);
}

// Dragging the axis pans the view with the pointer.
bool CXYHorizontalAxis::OnLButtonDown(POINT point, UINT)
{
    if (!m_axis) return false;
    m_dragging = true;
    m_dragStart = point;
    m_dragViewMin = m_axis->GetViewMin();
    return true;
}

bool CXYHorizontalAxis::OnMouseMove(POINT point, UINT)
{
    if (!m_dragging || !m_axis) return false;
    const double perPixel = m_axis->GetViewSpan() / std::max(1, m_axis->GetPixelLength());
    m_axis->SetViewStart(m_dragViewMin - (point.x - m_dragStart.x) * perPixel);
    m_control->SetPendingBits(kUpdateStatic | kUpdateMarkerPixels);
    m_control->RedrawFrame();
    return true;
}

bool CXYHorizontalAxis::OnLButtonUp(POINT, UINT)
{
    m_dragging = false;
    return true;
}

void CXYHorizontalAxis::Zoom(double factor)
{
    if (!m_axis || !(factor > 0.0)) return;
    const double centre = (m_axis->GetViewMin() + m_axis->GetViewMax()) / 2;
    const double half = m_axis->GetViewSpan() * factor / 2;
    if (!m_axis->IsSpanAllowed(centre - half, centre + half)) return;
    m_axis->SetViewRange(centre - half, centre + half);
    m_control->SetPendingBits(kUpdateStatic | kUpdateView | kUpdateMarkerPixels);
}

void CXYHorizontalAxis::PanByPixels(int pixels)
{
    if (!m_axis) return;
    m_axis->ScrollByPixelsBack(pixels);
    m_control->SetPendingBits(kUpdateStatic | kUpdateView | kUpdateMarkerPixels);
}

// ---- scroll strip ----

RECT CXYHorizontalAxisSizer::GetThumbRect() const
{
    RECT thumb{0, 0, 0, 0};
    CXYRangeAxis* axis = m_control->GetRangeAxis();
    if (!axis || axis->GetFullSpan() <= 0) return thumb;
    RECT strip = m_strip;
    ::InflateRect(&strip, -1, -1);
    const int width = strip.right - strip.left;
    const double span = axis->GetFullSpan();
    int left = strip.left + static_cast<int>(width * (axis->GetViewMin() - axis->GetFullMin()) / span);
    int right = strip.left + static_cast<int>(width * (axis->GetViewMax() - axis->GetFullMin()) / span);
    if (right - left < 24) {
        left -= (24 - (right - left)) / 2;
        right = left + 24;
    }
    return RECT{left, strip.top + 1, right, strip.bottom - 1};
}

int CXYHorizontalAxisSizer::HitPart(POINT point) const
{
    if (!::PtInRect(&m_strip, point)) return 0;
    const RECT thumb = GetThumbRect();
    if (point.x < thumb.left) return 2;
    if (point.x >= thumb.right) return 3;
    return 1;
}

void CXYHorizontalAxisSizer::Draw(int pass, HDC dc, bool print)
{
    if (pass != 0 || !m_visible || !m_control->GetRangeAxis()) return;
    HBRUSH brush = ::CreateSolidBrush(m_control->GetKindColor(kCptForeground, print));
    ::FrameRect(dc, &m_strip, brush);
    const RECT thumb = GetThumbRect();
    ::FrameRect(dc, &thumb, brush);
    ::DeleteObject(brush);
}

bool CXYHorizontalAxisSizer::ContainsPoint(POINT point)
{
    return m_visible && m_control->GetRangeAxis() && ::PtInRect(&m_strip, point);
}

bool CXYHorizontalAxisSizer::OnLButtonDown(POINT point, UINT)
{
    CXYRangeAxis* axis = m_control->GetRangeAxis();
    if (!axis) return false;
    m_dragPart = HitPart(point);
    m_dragStart = point;
    m_dragViewMin = axis->GetViewMin();
    if (m_dragPart == 2 || m_dragPart == 3) {
        const int length = m_strip.right - m_strip.left;
        const double value = axis->GetFullMin() + (point.x - m_strip.left) * axis->GetFullSpan() / std::max(1, length);
        axis->ShowValueAtPixel(value, m_dragPart == 3 ? axis->GetPixelLength() : 0);
        m_control->SetPendingBits(kUpdateStatic | kUpdateMarkerPixels);
        m_control->Invalidate();
    }
    return true;
}

bool CXYHorizontalAxisSizer::OnMouseMove(POINT point, UINT)
{
    CXYRangeAxis* axis = m_control->GetRangeAxis();
    if (m_dragPart != 1 || !axis) return false;
    const int length = std::max(1L, m_strip.right - m_strip.left);
    const double dv = (point.x - m_dragStart.x) * axis->GetFullSpan() / length;
    axis->ShowValueAtPixel(m_dragViewMin + dv, 0);
    m_control->SetPendingBits(kUpdateStatic | kUpdateMarkerPixels);
    m_control->RedrawFrame();
    return true;
}

bool CXYHorizontalAxisSizer::OnLButtonUp(POINT, UINT)
{
    m_dragPart = 0;
    return true;
}

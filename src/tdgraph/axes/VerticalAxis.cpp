/*
 * Scales and paints the value axis at the left of a graph pane. SetRect and SetDataRange only
 * raise flags; Update later turns them into new full and view ranges, and the base class then
 * rebuilds ticks and labels. DrawAxis and DrawGridLines read those lists, so Update has to run
 * before they can show a change. A left-button drag scrolls the view through the base class's
 * clamped setter.
 */
#include "tdgraph/axes/VerticalAxis.h"

#include <algorithm>
#include <cmath>

#include "display/colors/ColorScheme.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tdgraph/control/GraphFonts.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/XYGraph.h"
#include "platform/gdi/Brush.h"

using namespace tdgraph;

int CXYVerticalAxis::GetLayer()
{
    // The active pane's axis takes the base class's layer, another pane's axis shares its pane's
    // layer, and an axis without a pane falls back to kLayerAxis.
    return m_pane && m_pane->IsActivePane() ? CXYAxis::GetLayer() : (m_pane ? m_pane->GetLayer() : kLayerAxis);
}

void CXYVerticalAxis::Draw(int, HDC, bool)
{
    // The pane draws its axis (it knows whether the axis is shown).
}

void CXYVerticalAxis::SetRect(const RECT& rect)
{
    // Tick pixels depend on height alone, so a pure move or a change of width keeps them. The test
    // must come before the base call, while m_rect still holds the old size.
    if (rect.bottom - rect.top != m_rect.bottom - m_rect.top) m_flags |= kAxisTicksStale;
    CXYAxis::SetRect(rect);
}

void CXYVerticalAxis::SetDataRange(double min, double max)
{
    if (min != m_dataMin || max != m_dataMax) m_flags |= kAxisDataRangeChanged;
    m_dataMin = min;
    m_dataMax = max;
}

void CXYVerticalAxis::SetVisible(bool visible)
{
    if (visible == m_visible) return;
    m_visible = visible;
    m_control->SetPendingBits(kUpdateStatic | kUpdateStrips);
    m_control->Invalidate();
}

void CXYVerticalAxis::Update()
{
    if (m_flags & (kAxisDataRangeChanged | kAxisTicksStale)) {
        double min = m_dataMin, max = m_dataMax;
        const int n = GetPixelLength();
        if (n > 0) {
            // The integer product n * 5 / 100 makes the margin whole pixels: at 400 pixels it is
            // 20, so data 0 to 10 becomes -0.5 to 10.5. Below 20 pixels it is zero.
            const double margin = std::fabs((max - min) * (n * 5 / 100) / n);
            min -= margin;
            max += margin;
        }
        SetFullRange(min, max);
        // Only new data resets the view. After a mere change of height the full range gets its new
        // margin, but the user's zoom stays.
        if (m_flags & kAxisDataRangeChanged) SetViewRange(min, max);
    }
    m_flags &= ~kAxisDataRangeChanged;
    CXYAxis::Update();
}

bool CXYVerticalAxis::ContainsPoint(POINT point)
{
    return m_visible && ::PtInRect(&m_rect, point);
}

bool CXYVerticalAxis::OnLButtonDown(POINT point, UINT)
{
    m_dragging = true;
    m_dragStart = point;
    m_dragViewMin = GetViewMin();
    return true;
}

bool CXYVerticalAxis::OnMouseMove(POINT point, UINT)
{
    if (!m_dragging) return false;
    const int dy = point.y - m_dragStart.y;
    // PixelToValue(dy) minus the view minimum is the value distance of dy pixels. Adding it to the
    // minimum saved at the press makes the picture follow the pointer: with a span of 10 over 200
    // pixels, 20 pixels down raises the view start by 1.
    SetViewStart(PixelToValue(dy) - GetViewMin() + m_dragViewMin);
    m_control->SetPendingBits(kUpdateStatic);
    m_control->RedrawFrame();
    return true;
}

bool CXYVerticalAxis::OnLButtonUp(POINT, UINT)
{
    m_dragging = false;
    return true;
}

tstring CXYVerticalAxis::FormatLabel(double value) const
{
    tstring text;
    text.Format(L"%.*f", GetDecimals(), value);
    return text;
}

void CXYVerticalAxis::DrawAxis(HDC dc, int from, int to, bool print)
{
    if (from > to) return;
    if (!print) {
        const platform::Brush fill = platform::Brush::Solid(m_control->GetKindColor(kCptBackground, print));
        ::FillRect(dc, &m_rect, fill);
    }
    const COLORREF color = m_control->GetKindColor(kCptForeground, print);
    platform::Pen pen(::CreatePen(PS_SOLID, 1, color));
    platform::ScopedSelectObject selectPen(dc, pen);
    platform::ScopedSelectObject selectFont(dc, GetGraphFont(kAxisFont));
    const COLORREF oldText = ::SetTextColor(dc, color);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    ::MoveToEx(dc, m_rect.right - 1, m_rect.top, nullptr);
    ::LineTo(dc, m_rect.right - 1, m_rect.bottom);
    for (int p : GetMinorTicks()) {
        // Tick positions count upwards from the bottom edge, as do from and to; from is included,
        // to is not.
        if (p < from || p >= to) continue;
        const int y = m_rect.bottom - p;
        ::MoveToEx(dc, m_rect.right - 4, y, nullptr);
        ::LineTo(dc, m_rect.right, y);
    }
    for (const Label& label : GetLabels()) {
        if (label.pixel < from || label.pixel >= to) continue;
        const int y = m_rect.bottom - label.pixel;
        ::MoveToEx(dc, m_rect.right - 8, y, nullptr);
        ::LineTo(dc, m_rect.right, y);
        RECT text{m_rect.left, y - 10, m_rect.right - 10, y + 10};
        const tstring s = FormatLabel(label.value);
        ::DrawTextW(dc, s.c_str(), -1, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldText);
}

void CXYVerticalAxis::DrawGridLines(HDC dc, bool print)
{
    if (!m_control->GetSettings().GetShowGridLines() || !m_pane || !m_pane->GetContainer()) return;
    LOGBRUSH brush{BS_SOLID, m_control->GetKindColor(kCptDataGrid, print), 0};
    platform::Pen pen(::ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr));
    platform::ScopedSelectObject select(dc, pen);
    for (const Label& label : GetLabels()) {
        // A label pixel equal to the height would fall on the top edge and gets no line.
        if (label.pixel < 0 || label.pixel >= m_rect.bottom - m_rect.top) continue;
        m_pane->GetContainer()->DrawHorizontalLine(dc, m_rect.bottom - label.pixel);
    }
}

// ---- sizer ----

void CXYVerticalAxisSizer::OnThumbDoubleClick()
{
    if (CXYGraph* pane = m_axis->GetPane()) pane->VerticalZoomFull();
}

/*
 * Draws a range of the data as a filled or framed band with a centred label, placed by its start
 * and end markers on the range axis. The range is not owned. An observing item asks for a redraw
 * when the range changes and lets go of it when it is destroyed, after which the pixel methods
 * answer -1 and DrawRange does nothing.
 */
#include "tdgraph/items/XYRange.h"

#include <algorithm>

#include "data/markers/Range.h"
#include "platform/gdi/Brush.h"
#include "tdgraph/axes/RangeAxis.h"
#include "tdgraph/control/XYControl.h"

using namespace tdgraph;

namespace {
constexpr DWORD kRangeDestroyed = 0x4;
constexpr DWORD kRangeChanged = 0x4000;
} // namespace

// Without observe there is no notice of the range's end, so the range must then stay alive for as
// long as the item uses it.
CXYRange::CXYRange(CXYControl* control, int textKind, int fillKind, CRange* range, bool observe)
    : CXYItem(control, kLayerRangeBand), m_range(range), m_textKind(textKind), m_fillKind(fillKind),
      m_observing(observe && range)
{
    if (m_observing) m_range->Subscribe(this, kRangeDestroyed | kRangeChanged);
}

CXYRange::~CXYRange()
{
    // A range already destroyed has been set to null in OnNotify, so it is not called here.
    if (m_observing && m_range) m_range->Unsubscribe(this, 0);
}

void CXYRange::OnNotify(ISubject* subject, DWORD events)
{
    if (subject->GetTypeId() != kRangeSubjectType) return;
    if (events & kRangeDestroyed) {
        m_range = nullptr;
        return;
    }
    if (events & kRangeChanged) {
        m_control->SetPendingBits(kUpdateStatic | kUpdateView);
        m_control->Invalidate();
    }
}

int CXYRange::GetStartPixel() const
{
    CXYRangeAxis* axis = m_control->GetRangeAxis();
    if (!axis || !m_range) return -1;
    // MarkerToPixel counts from the axis's left edge; adding that edge gives the column in the
    // control.
    return axis->MarkerToPixel(m_range->GetStartMarker()) + axis->GetRect().left;
}

int CXYRange::GetEndPixel() const
{
    CXYRangeAxis* axis = m_control->GetRangeAxis();
    if (!axis || !m_range) return -1;
    return axis->MarkerToPixel(m_range->GetEndMarker()) + axis->GetRect().left;
}

void CXYRange::DrawRange(HDC dc, const RECT& rect, int flags, bool print)
{
    if (!m_range) return;
    const int start = GetStartPixel();
    const int end = GetEndPixel();
    // Cuts the band to rect: a range from 40 to 300 in a rect from 100 to 250 gives a band from
    // 100 to 250. Without an axis both ends are -1, so left is not below right and nothing is
    // drawn.
    const int left = std::max(start, static_cast<int>(rect.left));
    const int right = std::min(end, static_cast<int>(rect.right));
    if (left >= right) return;
    const COLORREF fill = m_control->GetKindColor(m_fillKind, print);
    RECT band{left, rect.top, right, rect.bottom};
    if (flags & kRangeFill) {
        platform::Brush brush = platform::Brush::Solid(fill);
        ::FillRect(dc, &band, brush);
    }
    // FrameRect draws one pixel wide, so a second frame inside the first makes the border two
    // pixels.
    if (flags & kRangeFrame) {
        platform::Brush brush = platform::Brush::Solid(fill);
        ::FrameRect(dc, &band, brush);
        ::InflateRect(&band, -1, -1);
        ::FrameRect(dc, &band, brush);
        ::InflateRect(&band, 1, 1);
    }
    if (flags & kRangeLabel) {
        // The name, else the short label; none when neither fits the band.
        tstring label = m_range->GetName();
        // Measured in the font selected into dc, so the caller must select the label's font first.
        SIZE size{};
        ::GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.length()), &size);
        if (size.cx > right - left) {
            label = m_range->GetLabel();
            ::GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.length()), &size);
            if (size.cx > right - left) return;
        }
        // Centred over the whole range, also where it runs past the band.
        RECT text{start, rect.top, end, rect.top + size.cy + 2};
        // Mode and colour are put back after the text, leaving the caller's dc as it was.
        const int oldMode = ::SetBkMode(dc, TRANSPARENT);
        const COLORREF oldColor = ::SetTextColor(dc, m_control->GetKindColor(m_textKind, print));
        ::DrawTextW(dc, label.c_str(), static_cast<int>(label.length()), &text,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        ::SetTextColor(dc, oldColor);
        ::SetBkMode(dc, oldMode);
    }
}

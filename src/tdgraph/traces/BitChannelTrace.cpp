#include "tdgraph/traces/BitChannelTrace.h"

#include <algorithm>

#include "data/Channel.h"
#include "data/markers/Range.h"
#include "data/markers/RangeList.h"
#include "platform/gdi/Brush.h"
#include "tdgraph/axes/RangeAxis.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/panes/XYGraph.h"

using namespace tdgraph;

namespace tdgraph {

void DrawBits(IIntDataArray* data, HDC dc, CXYRangeAxis* axis, double timeShift, int top, COLORREF color, int height)
{
    const uint32_t count = data->GetCount();
    if (count == 0) return;
    const RECT& band = axis->GetRect();
    const int left = band.left, right = band.right;
    platform::Brush brush = platform::Brush::Solid(color);
    RECT last{0, 0, 0, 0};
    auto fill = [&](int from, int to) {
        RECT r{std::max(from, left), top, std::min(to, right), top + height};
        if (r.left >= r.right || (r.left == last.left && r.right == last.right)) return;
        ::FillRect(dc, &r, brush);
        last = r;
    };
    auto pixelOf = [&](uint32_t i) { return left + axis->TimeToPixel(data->GetSampleTime(i) + timeShift); };
    // From the sample before the view's first pixel.
    double start = 0.0;
    uint32_t i = 0;
    if (axis->PixelToTime(0, start) && start - timeShift > 0) {
        const int index = data->GetSampleIndex(start - timeShift);
        if (index > 0) i = static_cast<uint32_t>(std::min<int64_t>(index - 1, count - 1));
    }
    int32_t value = 0;
    bool on = data->GetValue(i, value) && value != 0;
    int runStart = pixelOf(i);
    for (; i < count; ++i) {
        const bool now = data->GetValue(i, value) && value != 0;
        const int x = pixelOf(i);
        if (now != on) {
            const int end = x > runStart ? x : runStart + 1;
            if (on && end >= left) fill(runStart, end);
            on = now;
            runStart = x;
        }
        if (x >= right) break;
    }
    if (on) fill(runStart, right);
}

} // namespace tdgraph

CRange* CXYMainBitChannelTrace::GetComparedRange()
{
    CXYControl* control = m_pane->GetControl();
    CRangeList* references = control->GetReferenceRanges();
    if (!references || !control->ShowsOverlays()) return nullptr;
    CRange* main = GetOwnRange();
    for (CRange* range : *references) {
        if (range && range != main) return range;
    }
    return nullptr;
}

void CXYMainBitChannelTrace::Draw(int pass, HDC dc, bool print)
{
    if (pass != 0 || !IsVisible()) return;
    CXYRangeAxis* axis = GetTimeAxis();
    if (!axis || !GetChannel()) return;
    CXYControl* control = m_pane->GetControl();
    CRange* compared = GetComparedRange();
    const int pitch = compared ? kBitComparedRowPitch : kBitRowPitch;
    const int top = m_pane->GetAxisRect().top + kBitTopMargin + m_row * pitch;
    platform::ComPtr<IIntDataArray> bits;
    if (IDataArray* data = GetData()) data->QueryInterface(__uuidof(IIntDataArray), reinterpret_cast<void**>(&bits));
    if (bits) DrawBits(bits.Get(), dc, axis, 0.0, top, GetColor(print), kBitBarHeight);
    if (compared) {
        // The compared lap's bars, at the same place into its own lap.
        IDataArray* raw = nullptr;
        platform::ComPtr<IIntDataArray> theirs;
        if (GetChannel()->GetDataArray(compared, &raw) >= 0 && raw) {
            raw->QueryInterface(__uuidof(IIntDataArray), reinterpret_cast<void**>(&theirs));
            raw->Release();
        }
        CRange* main = GetOwnRange();
        const double shift = main ? main->GetStartTime() - compared->GetStartTime() : 0.0;
        const auto& overlays = GetOverlays();
        const COLORREF color = overlays.empty() ? GetColor(print) : GetOverlayColor(overlays.front().get(), print);
        if (theirs) DrawBits(theirs.Get(), dc, axis, shift, top + kBitBarHeight + kBitComparedGap, color, kBitBarHeight);
    }
    if (m_tooltipId >= 0) {
        const RECT& band = axis->GetRect();
        control->SetToolRect(static_cast<UINT>(m_tooltipId), RECT{band.left, top, band.right, top + pitch});
        control->UpdateToolText(static_cast<UINT>(m_tooltipId), GetTitle().c_str());
    }
}

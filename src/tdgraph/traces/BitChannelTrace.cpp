/*
 * Draws a channel of on and off samples as horizontal bars, one row per trace, with a second bar
 * beneath for a compared range. CBitBlocks notes for each block of samples whether it holds on
 * samples, off samples or both, so that the search for the next change can jump over uniform
 * blocks. DrawBits walks from change to change through the visible samples and fills the on runs.
 * The trace's Draw rebuilds the block notes when its data array is a different one, then draws its
 * own bar, the compared one and the tooltip area.
 */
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

namespace {
// An invalid sample counts as off, so a gap in the data ends a bar. Build applies the same rule,
// and the two must agree or NextChange would skip real changes.
bool IsOn(CBitSamples& samples, uint32_t i)
{
    return samples.IsValid(i) && samples.GetValue(i) != 0;
}
} // namespace

void CBitBlocks::Build(IIntDataArray* data)
{
    m_source = data;
    m_count = data->GetCount();
    m_blocks.clear();
    CSampleBlockReader<int32_t> reader(data);
    const uint32_t count = reader.GetCount();
    // Rounded up so that a last, partly filled block gets its own entry: kBlock + 1 samples need
    // two. Entries start at 0 because the bits are or-ed in below.
    m_blocks.assign((count + kBlock - 1) / kBlock, 0);
    ForEachSampleBlock(reader, 0, count, [&](const CSampleBlockReader<int32_t>::Block& block, uint32_t first) {
        for (uint32_t j = 0; j < block.count; ++j)
            m_blocks[(first + j) / kBlock] |= block.flags[j] && block.values[j] != 0 ? kHasOn : kHasOff;
    });
}

// Returns the first index from i up to but not including stop whose state differs from on, or stop
// if there is none.
uint32_t CBitBlocks::NextChange(CBitSamples& samples, uint32_t i, uint32_t stop, bool on) const
{
    const uint8_t wanted = on ? kHasOff : kHasOn;
    while (i < stop) {
        // Blocks are skipped only from a block boundary; a start inside a block goes sample by
        // sample until it reaches one. With no blocks built this is a plain scan.
        if (i % kBlock == 0 && !m_blocks.empty()) {
            uint32_t block = i / kBlock;
            while (block < m_blocks.size() && !(m_blocks[block] & wanted)) ++block;
            i = std::max(i, block * kBlock);
            // The jump can land beyond stop, even beyond the last sample, so this must come before
            // the sample is read.
            if (i >= stop) break;
        }
        if (IsOn(samples, i) != on) return i;
        ++i;
    }
    return stop;
}

// timeShift moves the samples along the axis: it is added to go from sample to pixel and
// subtracted to go from pixel to sample. Without blocks the result is the same, only found sample
// by sample.
void DrawBits(IIntDataArray* data, HDC dc, CXYRangeAxis* axis, double timeShift, int top, COLORREF color, int height,
              const CBitBlocks* blocks)
{
    CBitSamples samples(data);
    const uint32_t count = samples.GetCount();
    if (count == 0) return;
    const RECT& band = axis->GetRect();
    const int left = band.left, right = band.right;
    platform::Brush brush = platform::Brush::Solid(color);
    RECT last{0, 0, 0, 0};
    auto fill = [&](int from, int to) {
        RECT r{std::max(from, left), top, std::min(to, right), top + height};
        // Clips to the band and skips a rectangle with the same columns as the last one painted,
        // which happens when many short runs fall on one pixel.
        if (r.left >= r.right || (r.left == last.left && r.right == last.right)) return;
        ::FillRect(dc, &r, brush);
        last = r;
    };
    auto pixelOf = [&](uint32_t i) { return left + axis->TimeToPixel(data->GetSampleTime(i) + timeShift); };
    // From the sample before the view's first pixel to the first sample at
    // or beyond its last.
    double time = 0.0;
    uint32_t i = 0;
    if (axis->PixelToTime(0, time) && time - timeShift > 0) {
        const int index = data->GetSampleIndex(time - timeShift);
        if (index > 0) i = static_cast<uint32_t>(std::min<int64_t>(index - 1, count - 1));
    }
    uint32_t stop = count;
    if (axis->PixelToTime(right - left, time)) {
        const int index = data->GetSampleIndex(time - timeShift);
        // The clamp needs i <= count - 1, which the early return for no samples and the limit on i
        // above ensure. The loops then correct the estimate by actual pixel positions.
        stop = static_cast<uint32_t>(std::clamp<int64_t>(index, i, count - 1));
        while (stop + 1 < count && pixelOf(stop) < right) ++stop;
        while (stop > i && pixelOf(stop - 1) >= right) --stop;
        stop = std::min(stop + 1, count);
    }
    bool on = IsOn(samples, i);
    int runStart = pixelOf(i);
    const CBitBlocks none;
    const CBitBlocks& search = blocks ? *blocks : none;
    while (true) {
        const uint32_t change = search.NextChange(samples, i + 1, stop, on);
        if (change >= stop) break;
        const int x = pixelOf(change);
        // An on run shorter than a pixel still gets one: starting and ending at pixel 40, it fills
        // 40 to 41.
        const int end = x > runStart ? x : runStart + 1;
        if (on && end >= left) fill(runStart, end);
        on = !on;
        runStart = x;
        i = change;
        if (x >= right) break;
    }
    // The last state found is carried to the right edge. If the loop ended at a change at or
    // beyond that edge, the clipped rectangle is empty and nothing is painted.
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
    // m_row is multiplied by the pitch, so a compared range moves the lower rows down to make room
    // for the second bars.
    const int pitch = compared ? kBitComparedRowPitch : kBitRowPitch;
    const int top = m_pane->GetAxisRect().top + kBitTopMargin + m_row * pitch;
    platform::ComPtr<IIntDataArray> bits;
    if (IDataArray* data = GetData()) data->QueryInterface(__uuidof(IIntDataArray), reinterpret_cast<void**>(&bits));
    if (bits) {
        if (!m_blocks.IsFor(bits.Get())) m_blocks.Build(bits.Get());
        DrawBits(bits.Get(), dc, axis, 0.0, top, GetColor(print), kBitBarHeight, &m_blocks);
    }
    if (compared) {
        // The compared lap's bars, at the same place into its own lap.
        IDataArray* raw = nullptr;
        platform::ComPtr<IIntDataArray> theirs;
        // The array comes back with a reference that is released here; theirs holds its own from
        // the query.
        if (GetChannel()->GetDataArray(compared, &raw) >= 0 && raw) {
            raw->QueryInterface(__uuidof(IIntDataArray), reinterpret_cast<void**>(&theirs));
            raw->Release();
        }
        CRange* main = GetOwnRange();
        // With the main range starting at 500 and the compared one at 200 the shift is 300, so a
        // compared sample at 250 is drawn at 550, 50 into both.
        const double shift = main ? main->GetStartTime() - compared->GetStartTime() : 0.0;
        const auto& overlays = GetOverlays();
        const COLORREF color = overlays.empty() ? GetColor(print) : GetOverlayColor(overlays.front().get(), print);
        // No blocks are passed, since m_blocks describes the main range's array.
        if (theirs) DrawBits(theirs.Get(), dc, axis, shift, top + kBitBarHeight + kBitComparedGap, color, kBitBarHeight);
    }
    if (m_tooltipId >= 0) {
        const RECT& band = axis->GetRect();
        control->SetToolRect(static_cast<UINT>(m_tooltipId), RECT{band.left, top, band.right, top + pitch});
        control->UpdateToolText(static_cast<UINT>(m_tooltipId), GetTitle().c_str());
    }
}

#pragma once
// One row of the status pane: a bit channel of the main log drawn as on/off
// bars, with the compared lap's bars under the main bar.
#include <vector>

#include "data/SampleCursor.h"
#include "tdgraph/traces/XYTrace.h"

class CXYRangeAxis;

namespace tdgraph {
// Bar geometry in pixels: a bar, the gap after a row, the gap between the
// main bar and the compared bar.
constexpr int kBitBarHeight = 2, kBitRowGap = 3, kBitComparedGap = 2;
constexpr int kBitRowPitch = kBitBarHeight + kBitRowGap;
constexpr int kBitComparedRowPitch = kBitRowPitch + kBitComparedGap + kBitBarHeight;
// The space above the first row.
constexpr int kBitTopMargin = 3;

// A bit channel's samples, read where they lie.
using CBitSamples = CSampleCursor<int32_t>;

// Which blocks of 256 samples hold an "on" sample (valid and not 0) and
// which an "off" one, so that a search for the next change of state skips
// the blocks that cannot hold it. Made once per array.
class CBitBlocks {
public:
    static constexpr uint32_t kBlock = 256;
    static constexpr uint8_t kHasOn = 1, kHasOff = 2;
    void Build(IIntDataArray* data);
    bool IsFor(IIntDataArray* data) const { return m_source == data && m_count == data->GetCount(); }
    // The first sample from i on (below stop) whose state is not on; stop
    // when there is none.
    uint32_t NextChange(CBitSamples& samples, uint32_t i, uint32_t stop, bool on) const;

private:
    IIntDataArray* m_source = nullptr;   // identity only
    uint32_t m_count = 0;
    std::vector<uint8_t> m_blocks;
};

// Fills a bar of the given height at top wherever the samples are valid and
// not 0, across the time axis's band; a run shorter than a pixel still
// fills one, and a bar the same as the last one is not filled again.
void DrawBits(IIntDataArray* data, HDC dc, CXYRangeAxis* axis, double timeShift, int top, COLORREF color, int height,
              const CBitBlocks* blocks = nullptr);
} // namespace tdgraph

class CXYMainBitChannelTrace : public CXYMainTrace {
public:
    CXYMainBitChannelTrace(CXYGraph* pane, int row) : CXYMainTrace(pane), m_row(row) {}

    void Draw(int pass, HDC dc, bool print) override;
    int GetRow() const { return m_row; }
    int GetTooltipId() const { return m_tooltipId; }
    void SetTooltipId(int id) { m_tooltipId = id; }
    // The compared lap: the first reference range that is not the Main one.
    CRange* GetComparedRange();

private:
    int m_row;
    int m_tooltipId = -1;
    tdgraph::CBitBlocks m_blocks;
};

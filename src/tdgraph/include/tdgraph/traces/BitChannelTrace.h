#pragma once
// One row of the status pane: a bit channel of the main log drawn as on/off
// bars, with the compared lap's bars under the main bar.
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

// Fills a bar of the given height at top wherever the samples are valid and
// not 0, across the time axis's band; a run shorter than a pixel still
// fills one, and a bar the same as the last one is not filled again.
void DrawBits(IIntDataArray* data, HDC dc, CXYRangeAxis* axis, double timeShift, int top, COLORREF color, int height);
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
};

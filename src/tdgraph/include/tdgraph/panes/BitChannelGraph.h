#pragma once
// The status pane: one thin row of on/off bars for each bit channel of the
// main log's "Status" block that is ever set, in its own strip whose height
// grows with the rows; each row has a tool tip naming its channel. Neither
// stored with the graph nor given channels by the user.
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/XYGraph.h"

class CXYBitChannelGraph : public CXYGraph {
public:
    explicit CXYBitChannelGraph(CXYControl* control);

    // The rows only: no value axis, edge handles or key.
    void Draw(int pass, HDC dc, bool print) override;
    bool ContainsPoint(POINT) override { return false; }
    // Rows again from the main range's status channels, tool tips from the
    // first id on.
    void Populate(int firstTooltipId);
    // Takes the rows' tool tips back.
    void ClearBitTraces();
    // Rows times their pitch, and the margin above them; 0 without rows.
    int GetTotalHeight();

private:
    int m_totalHeight = 0;
};

class CXYBitChannelGraphContainer : public CXYGraphContainer {
public:
    CXYBitChannelGraphContainer(CXYControl* control, int firstTooltipId)
        : CXYGraphContainer(control, -1), m_firstTooltipId(firstTooltipId)
    {
    }

    void Clear() override;
    void PopulateBitChannelGraphs();
    // The height the strip asks for: its panes' heights added up.
    int GetTotalHeight();

private:
    int m_firstTooltipId;
    int m_totalHeight = 0;
};

#pragma once
#include "tdgraph/items/XYItem.h"

class CRange;
class CXYRangeAxis;

// Over the data area of the outing graph: the zoom range as a frame whose
// edges and bottom band the user drags to change the zoom directly.
class CXYHorizontalZoomSizer : public CXYItem {
public:
    enum Part { kStartEdge = 0, kEndEdge = 1, kBottomBand = 3, kNothing = 4 };

    explicit CXYHorizontalZoomSizer(CXYControl* control);
    void Draw(int pass, HDC dc, bool print) override;
    bool ContainsPoint(POINT point) override { return HitPart(point) != kNothing; }
    bool OnSetCursor(POINT point) override;
    bool OnLButtonDown(POINT point, UINT keys) override;
    bool OnMouseMove(POINT point, UINT keys) override;
    bool OnLButtonUp(POINT point, UINT keys) override;
    int HitPart(POINT point) const;
    // The frame's place on the client, worked out as it is drawn.
    bool Layout(RECT& area, int& x1, int& x2, bool& startShown, bool& endShown);

private:
    enum Mode { kNoDrag = 0, kDragStart = 1, kDragEnd = 2, kDragMove = 3 };
    // The axis values of the zoom's start and end; false when either is
    // missing or unknown.
    static bool ReadZoom(CXYRangeAxis* axis, CRange* zoom, double& start, double& end);

    int m_mode = kNoDrag;
    RECT m_startEdge{0, 0, 0, 0}, m_endEdge{0, 0, 0, 0}, m_bottomBand{0, 0, 0, 0};
    POINT m_press{0, 0};
    double m_pressStart = 0.0, m_pressEnd = 0.0;
    HCURSOR m_sizeCursor;   // shared system cursor
    HCURSOR m_hand;         // shared system cursor
};

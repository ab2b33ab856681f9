#pragma once
// The value axis along the left of a pane: the pane hands it the data range
// of its traces, the axis widens it by a margin of whole pixels, shows it
// and lets the user pan by dragging.
#include "tdgraph/axes/AxisSizer.h"

class CXYGraph;

class CXYVerticalAxis : public CXYAxis {
public:
    // The first update builds the full range and the view from the data
    // range, whatever the pane hands over before it.
    CXYVerticalAxis(CXYControl* control, CXYGraph* pane) : CXYAxis(control), m_pane(pane)
    {
        m_flags |= tdgraph::kAxisDataRangeChanged;
    }

    void Draw(int pass, HDC dc, bool print) override;
    int GetLayer() override;
    bool ContainsPoint(POINT point) override;
    bool OnLButtonDown(POINT point, UINT keys) override;
    bool OnMouseMove(POINT point, UINT keys) override;
    bool OnLButtonUp(POINT point, UINT keys) override;
    void SetRect(const RECT& rect) override;
    void Update() override;
    int GetPixelLength() const override { return m_rect.bottom - m_rect.top - 1; }
    int GetLabelSpacing() const override { return 20; }

    CXYGraph* GetPane() const { return m_pane; }
    void SetDataRange(double min, double max);
    bool GetVisible() const { return m_visible; }
    void SetVisible(bool visible);
    void DrawAxis(HDC dc, int from, int to, bool print);
    void DrawGridLines(HDC dc, bool print);
    tstring FormatLabel(double value) const;
    // The y of a value in client pixels.
    int ValueToY(double value) const { return m_rect.bottom - ValueToPixel(value); }

private:
    CXYGraph* m_pane;   // not owned
    double m_dataMin = -10.0, m_dataMax = 10.0;
    bool m_visible = false;
    bool m_dragging = false;
    POINT m_dragStart{0, 0};
    double m_dragViewMin = 0.0;
};

// The strip beside a pane's plot (where a vertical scroll bar sits): a thumb
// for the axis's view within its full range.
class CXYVerticalAxisSizer : public CXYAxisSizer {
public:
    CXYVerticalAxisSizer(CXYControl* control, CXYVerticalAxis* axis) : CXYAxisSizer(control, true), m_axis(axis) {}
    CXYAxis* GetAxis() const override { return m_axis; }
    void SetRect(const RECT& strip) { SetStripRect(strip); }

protected:
    void OnThumbDoubleClick() override;

private:
    CXYVerticalAxis* m_axis;   // not owned: the pane's
};

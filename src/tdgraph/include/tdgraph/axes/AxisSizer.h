#pragma once
// The scroll-bar-like strips of the graph: a thumb shows an axis's view
// within its full range; a click beside the thumb pages, a drag of the thumb
// pans, and the handles at the thumb's ends resize the view. The vertical
// strip beside each pane counts values up from its bottom, the horizontal
// strip above the panes from its left.
#include "tdgraph/axes/XYAxis.h"

class CXYAxisSizer : public CXYItem {
public:
    // Where a point lies along the strip.
    enum Part { kNowhere = 0, kThumb = 1, kBefore = 2, kAfter = 3, kStartHandle = 4, kEndHandle = 5 };
    static constexpr int kMinimumThumb = 24;
    static constexpr int kHandleReach = 10;   // handle size 2 plus 8 pixels
    // Thumb lengths beyond this many pixels count as this long.
    static constexpr double kMaxThumbLength = 1e9;

    CXYAxisSizer(CXYControl* control, bool vertical);

    void Draw(int pass, HDC dc, bool print) override;
    bool ContainsPoint(POINT point) override;
    bool OnLButtonDown(POINT point, UINT keys) override;
    bool OnMouseMove(POINT point, UINT keys) override;
    bool OnLButtonUp(POINT point, UINT keys) override;
    bool OnLButtonDblClk(POINT point, UINT keys) override;
    bool OnSetCursor(POINT point) override;

    virtual CXYAxis* GetAxis() const = 0;
    // Only the coordinate along the strip is looked at.
    int HitPart(POINT point) const;
    RECT GetThumbRect() const;
    bool GetVisible() const { return m_visible; }
    void SetVisible(bool visible);
    const RECT& GetStripRect() const { return m_strip; }
    void SetStripRect(const RECT& strip) { m_strip = strip; }
    bool HandlesShown() const { return m_handlesShown; }

protected:
    // Starts a drag of a part (the thumb pans, a handle resizes) at a point.
    void BeginDrag(int part, POINT point);
    // After the view changed: a redraw now (drags) or later (pages).
    virtual void OnViewChanged(bool now);
    virtual void OnThumbDoubleClick() = 0;
    COLORREF GetColor(bool print) const;
    // The horizontal strip asks the time/distance axis about a span and
    // batches the zoom of a resize.
    virtual bool AllowsSpan(double, double) const { return true; }
    virtual void BeginResize() {}
    virtual void EndResize() {}
    virtual void DrawMarks(HDC, const RECT&, bool) {}
    RECT GetWorkingStrip() const;

private:
    int Along(POINT point) const { return m_vertical ? point.y : point.x; }
    int StripLength() const;
    double ValueAt(int along) const;
    void Resize(POINT point);
    void DrawHandles(HDC dc, const RECT& thumb, COLORREF color);

    bool m_vertical;
    bool m_visible = true;
    RECT m_strip{0, 0, 0, 0};
    int m_dragPart = kNowhere;
    bool m_handlesShown = false;
    POINT m_dragStart{0, 0};
    double m_dragViewMin = 0.0, m_dragViewMax = 0.0;
    HCURSOR m_hand;     // shared system cursor
    HCURSOR m_resize;   // shared system cursor
};

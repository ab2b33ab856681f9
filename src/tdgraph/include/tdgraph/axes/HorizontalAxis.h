#pragma once
// The one horizontal axis of the graph: a stable handle that owns the range
// axis of the current kind over the current main range, rebuilds it when the
// range or the time/distance mode changes, and the scroll strip above the
// panes that shows and moves the view within the data extent.
#include <memory>

#include "tdgraph/axes/RangeAxis.h"

class CXYHorizontalAxis : public CXYItem {
public:
    explicit CXYHorizontalAxis(CXYControl* control);
    ~CXYHorizontalAxis() override;

    void Draw(int pass, HDC dc, bool print) override;
    bool ContainsPoint(POINT point) override;
    bool OnLButtonDown(POINT point, UINT keys) override;
    bool OnMouseMove(POINT point, UINT keys) override;
    bool OnLButtonUp(POINT point, UINT keys) override;

    CXYRangeAxis* GetRangeAxis() const { return m_axis.get(); }
    // 0 time, 1 distance.
    int GetMode() const { return m_mode; }
    void SetMode(int mode);
    void SetRect(const RECT& rect);
    const RECT& GetRect() const { return m_rect; }
    void AddFlags(DWORD flags) { m_flags |= flags; }
    void Update();
    int GetLabelHeight() const;
    bool GetVisible() const { return m_visible; }
    // Zoom and pan of the view: a factor below 1 zooms in about the centre.
    void Zoom(double factor);
    void PanByPixels(int pixels);

private:
    void Rebuild();

    std::unique_ptr<CXYRangeAxis> m_axis;
    RECT m_rect{0, 0, 0, 0};
    DWORD m_flags = tdgraph::kAxisRebuild;
    int m_mode = 0;
    bool m_visible = true;
    bool m_dragging = false;
    POINT m_dragStart{0, 0};
    double m_dragViewMin = 0.0;
};

// The scroll strip above the panes: a thumb for the view within the data
// extent, paged by clicks beside it and dragged to pan.
class CXYHorizontalAxisSizer : public CXYItem {
public:
    explicit CXYHorizontalAxisSizer(CXYControl* control) : CXYItem(control, tdgraph::kLayerAxis) {}
    void Draw(int pass, HDC dc, bool print) override;
    bool ContainsPoint(POINT point) override;
    bool OnLButtonDown(POINT point, UINT keys) override;
    bool OnMouseMove(POINT point, UINT keys) override;
    bool OnLButtonUp(POINT point, UINT keys) override;
    void SetRect(const RECT& rect) { m_strip = rect; }
    bool GetVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    // 1 thumb, 2 before it, 3 after it, 0 outside.
    int HitPart(POINT point) const;
    RECT GetThumbRect() const;

private:
    RECT m_strip{0, 0, 0, 0};
    bool m_visible = true;
    int m_dragPart = 0;
    POINT m_dragStart{0, 0};
    double m_dragViewMin = 0.0;
};

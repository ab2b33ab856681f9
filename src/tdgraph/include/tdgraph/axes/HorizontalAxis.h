#pragma once
// The one horizontal axis of the graph: a stable handle that owns the range
// axis of the current kind over the current main range, rebuilds it when the
// range or the time/distance mode changes, and the scroll strip above the
// panes that shows and moves the view within the data extent.
#include <memory>

#include "tdgraph/axes/AxisSizer.h"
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
    bool OnSetCursor(POINT point) override;

    CXYRangeAxis* GetRangeAxis() const { return m_axis.get(); }
    // Makes the offset axes of the main range and of a compared reference
    // range while the control shows them, hands them to the control and
    // frees the others.
    void BuildOffsetAxes();
    // 0 time, 1 distance.
    int GetMode() const { return m_mode; }
    void SetMode(int mode);
    void SetRect(const RECT& rect);
    const RECT& GetRect() const { return m_rect; }
    void AddFlags(DWORD flags) { m_flags |= flags; }
    void Update();
    int GetLabelHeight() const;
    bool GetVisible() const { return m_visible; }
    // A hidden axis keeps no band and is neither drawn nor hit.
    void SetVisible(bool visible) { m_visible = visible; }
    // Zoom and pan of the view: a factor below 1 zooms in about the centre.
    void Zoom(double factor);
    // Zooms keeping the value at the axis pixel where it is; limited, a
    // span the axis does not allow leaves the view alone.
    void ZoomAt(int pixel, double factor, bool limited);
    void ShowDataExtent();
    // Scrolls the value at the axis pixel to the middle of the axis.
    void CentreAt(int pixel);
    void PanByPixels(int pixels);

private:
    void Rebuild();

    std::unique_ptr<CXYRangeAxis> m_axis;
    RECT m_rect{0, 0, 0, 0};
    DWORD m_flags = tdgraph::kAxisRebuild;
    int m_mode = 0;
    bool m_visible = true;
};

// The scroll strip above the panes: a thumb for the view within the data
// extent, with the main range marked on the strip.
class CXYHorizontalAxisSizer : public CXYAxisSizer {
public:
    explicit CXYHorizontalAxisSizer(CXYControl* control) : CXYAxisSizer(control, false) {}
    CXYAxis* GetAxis() const override;
    bool OnButtonDown2(POINT point, UINT keys) override;
    void SetRect(const RECT& rect) { SetStripRect(rect); }

protected:
    void OnViewChanged(bool now) override;
    void OnThumbDoubleClick() override;
    bool AllowsSpan(double min, double max) const override;
    void BeginResize() override;
    void EndResize() override;
    void DrawMarks(HDC dc, const RECT& work, bool print) override;
};


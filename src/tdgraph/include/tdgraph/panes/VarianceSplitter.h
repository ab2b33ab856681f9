#pragma once
// The line between the variance pane above and the main panes below: it
// holds the variance pane's share of the room they take together, and
// dragging it moves that share between a tenth and a half.
#include "tdgraph/items/XYItem.h"

class CXYVarianceSplitter : public CXYItem {
public:
    explicit CXYVarianceSplitter(CXYControl* control) : CXYItem(control, tdgraph::kLayerSplitter) {}

    void Draw(int, HDC, bool) override {}
    bool ContainsPoint(POINT point) override;
    bool OnLButtonDown(POINT point, UINT keys) override;
    bool OnMouseMove(POINT point, UINT keys) override;
    bool OnLButtonUp(POINT point, UINT keys) override;
    bool OnSetCursor(POINT point) override;

    // Only an enabled splitter (the variance pane shown) can be hit.
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    // The room of the variance and main panes together.
    void SetRect(const RECT& rect) { m_rect = rect; }
    const RECT& GetRect() const { return m_rect; }
    // The bottom of the variance pane's share.
    int GetY() const;
    float GetFraction() const { return m_fraction; }
    // A new share lays the strips out again and redraws at once.
    void SetFraction(float fraction);

private:
    bool m_enabled = false;
    bool m_dragging = false;
    RECT m_rect{0, 0, 0, 0};
    float m_fraction = 0.25f;
};

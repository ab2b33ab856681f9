#pragma once
// The edge handles of a pane in the overlapped arrangement: a handle on the
// pane's top edge, one on its bottom edge and one in its middle that moves
// the whole pane, grouped with the strip beside the pane that scrolls its
// value axis.
#include <memory>

#include "tdgraph/items/XYItem.h"

class CXYGraph;
class CXYSizerPosition;
class CXYVerticalAxisSizer;

// One handle: drags the edge position it is attached to.
class CXYSizer : public CXYItem {
public:
    static constexpr int kHandleSize = 5;

    CXYSizer(CXYControl* control, CXYSizerPosition* position);
    ~CXYSizer() override;

    void Draw(int pass, HDC dc, bool print) override;
    bool ContainsPoint(POINT point) override;
    bool OnLButtonDown(POINT point, UINT keys) override;
    bool OnMouseMove(POINT point, UINT keys) override;
    bool OnLButtonUp(POINT point, UINT keys) override;
    bool OnSetCursor(POINT point) override;

    CXYSizerPosition* GetSizerPosition() const { return m_position; }
    // Keeps y inside the container and the pane at its minimum height.
    void ClampDrag(int& y) const;
    void DragTo(int y);
    RECT GetHandleRect() const;
    RECT GetHitRect() const;

private:
    CXYSizerPosition* m_position;   // not owned: the pane's
    bool m_dragging = false;
};

// The handles of one edge pair of a pane and the pane's value-axis strip.
class CXYGraphSizer : public CXYItem {
public:
    CXYGraphSizer(CXYControl* control, CXYGraph* pane, int pair);
    ~CXYGraphSizer() override;

    void Draw(int pass, HDC dc, bool print) override;
    int GetLayer() override;
    bool ContainsPoint(POINT point) override;
    bool OnLButtonDown(POINT point, UINT keys) override;
    bool OnMouseMove(POINT point, UINT keys) override;
    bool OnLButtonUp(POINT point, UINT keys) override;
    bool OnLButtonDblClk(POINT point, UINT keys) override;
    bool OnSetCursor(POINT point) override;

    CXYGraph* GetPane() const { return m_pane; }
    CXYVerticalAxisSizer* GetAxisSizer() const { return m_axisSizer.get(); }
    CXYSizer* GetTopSizer() const { return m_top.get(); }
    CXYSizer* GetMiddleSizer() const { return m_middle.get(); }
    CXYSizer* GetBottomSizer() const { return m_bottom.get(); }
    // The handle at a point; none unless the pane shows its handles.
    CXYSizer* SizerAt(POINT point);
    // Centres the pane on y keeping its height, inside the full scale.
    void MoveMiddle(int y);

private:
    bool HandlesLive() const;

    CXYGraph* m_pane;   // not owned: the pane owns this
    int m_pair;
    std::unique_ptr<CXYSizer> m_top;
    std::unique_ptr<CXYSizerPosition> m_middlePosition;
    std::unique_ptr<CXYSizer> m_middle;
    std::unique_ptr<CXYSizer> m_bottom;
    std::unique_ptr<CXYVerticalAxisSizer> m_axisSizer;
    CXYItem* m_captured = nullptr;   // not owned: one of the above
};

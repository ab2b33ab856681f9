#pragma once
// The two pane arrangements: tiled (each pane its own band, edges joined by
// splitters) and overlapped (panes laid over one another). A container asks
// its arrangement for each pane's rectangle, key rectangle and draw flags.
#include <windows.h>

#include <vector>

#include "tdgraph/items/XYItem.h"

class CXYGraph;
class CXYGraphContainer;
class CXYSizerPosition;

namespace tdgraph {
// Draw flags of a pane.
constexpr DWORD kDrawEdgeHandles = 0x01;
constexpr DWORD kDrawAxis = 0x02;
constexpr DWORD kDrawGridLines = 0x08;
constexpr DWORD kDrawSaved = 0x10;
constexpr DWORD kDrawAcceptsChannels = 0x20;
constexpr DWORD kDrawKeyEditable = 0x40;
constexpr DWORD kDrawKey = 0x80;
constexpr int kMinimumPaneHeight = 24;
constexpr int kSplitterJoinDistance = 4;
} // namespace tdgraph

class CXYLayout {
public:
    explicit CXYLayout(CXYControl* control) : m_control(control) {}
    virtual ~CXYLayout() = default;
    // The edge pair the arrangement uses: 0 tiled, 1 overlapped.
    virtual int GetEdgePair() const = 0;
    virtual RECT GetPaneRect(CXYGraph* pane);
    virtual RECT GetKeyRect(CXYGraph* pane);
    virtual DWORD GetLayoutFlags(CXYGraph* pane) = 0;
    virtual bool UsesSplitters() const { return false; }
    virtual void UpdateSplitters(CXYGraphContainer*) {}

protected:
    CXYControl* m_control;   // not owned
};

class CXYTiledLayout : public CXYLayout {
public:
    using CXYLayout::CXYLayout;
    int GetEdgePair() const override { return 0; }
    DWORD GetLayoutFlags(CXYGraph* pane) override;
    bool UsesSplitters() const override { return true; }
    // Edges lying within a few pixels of each other share one splitter.
    void UpdateSplitters(CXYGraphContainer* container) override;
};

class CXYOverlappedLayout : public CXYLayout {
public:
    using CXYLayout::CXYLayout;
    int GetEdgePair() const override { return 1; }
    // The keys of all panes are stacked from the top of the data area.
    RECT GetKeyRect(CXYGraph* pane) override;
    DWORD GetLayoutFlags(CXYGraph* pane) override;
};

// A horizontal bar between tiled panes that moves the edges it holds.
class CXYSplitter : public CXYItem {
public:
    explicit CXYSplitter(CXYControl* control) : CXYItem(control, tdgraph::kLayerSplitter) {}
    ~CXYSplitter() override;

    void Draw(int pass, HDC dc, bool print) override;
    bool ContainsPoint(POINT point) override;
    bool OnLButtonDown(POINT point, UINT keys) override;
    bool OnMouseMove(POINT point, UINT keys) override;
    bool OnLButtonUp(POINT point, UINT keys) override;
    bool OnSetCursor(POINT point) override;

    void Attach(CXYSizerPosition* position);
    void Detach(CXYSizerPosition* position);
    // Moves every held edge to y, clamped so that each touching pane keeps
    // its minimum height and stays inside the container.
    void MoveTo(int y);
    int GetY() const { return m_y; }
    void SetY(int y) { m_y = y; }
    const std::vector<CXYSizerPosition*>& GetUpperEdges() const { return m_upper; }
    const std::vector<CXYSizerPosition*>& GetLowerEdges() const { return m_lower; }

private:
    int m_y = 0;
    bool m_dragging = false;
    std::vector<CXYSizerPosition*> m_upper;   // bottoms of the panes above; not owned
    std::vector<CXYSizerPosition*> m_lower;   // tops of the panes below; not owned
};

#pragma once
// A pane edge held as a share of its container's height on a full scale of
// 1000, so panes keep their proportions when the graph is resized.
class CXYGraph;
class CXYSplitter;
class CXYSizer;

namespace tdgraph {
constexpr int kFullScale = 1000;
}

class CXYSizerPosition {
public:
    enum Side { kTop = 0, kBottom = 1, kMiddle = 2 };

    CXYSizerPosition(CXYGraph* pane, int side) : m_pane(pane), m_side(side) {}

    CXYGraph* GetGraph() const { return m_pane; }
    int GetSide() const { return m_side; }
    int GetPosition() const { return m_position; }
    // A change gives the pane its position-changed bit.
    void SetPosition(int position);
    int GetPixel() const;
    // Ignored while the container has no height (an empty or collapsed
    // container during a drag).
    void SetFromPixel(int y);
    void Scale(int a, int b) { SetPosition(b == 0 ? m_position : m_position * a / b); }
    void Move(int delta) { SetPosition(m_position + delta); }
    void CopyPosition(const CXYSizerPosition& other) { SetPosition(other.m_position); }
    bool IsInner() const;
    CXYSplitter* GetSplitter() const { return m_splitter; }
    void SetSplitter(CXYSplitter* splitter);
    CXYSizer* GetSizer() const { return m_sizer; }
    void SetSizer(CXYSizer* sizer) { m_sizer = sizer; }
    void Detach();
    static bool Less(const CXYSizerPosition* a, const CXYSizerPosition* b) { return a->m_position < b->m_position; }

private:
    CXYGraph* m_pane;   // not owned
    int m_side;
    int m_position = 0;
    CXYSplitter* m_splitter = nullptr;   // not owned
    CXYSizer* m_sizer = nullptr;         // not owned
};

#pragma once
// The graph's mouse tools and the zoom band they draw. The cursor tool moves
// the main cursor and, on a double click, opens a band that the next click
// zooms to; the zoom tool zooms to a rectangle dragged over a pane and then
// hands back to the cursor tool. The band runs on the window's own mouse
// messages while the graph holds the capture: no loop of its own, so
// nothing in the queue (a quit request, another window's work) waits for
// it, and it ends with the graph.
#include <windows.h>

class CXYControl;
class CXYGraph;

namespace tdgraph {
constexpr float kCursorToolZoomStep = 0.25f;
// The zoom tool's pointer.
constexpr int kZoomToolPointer = 6603;
} // namespace tdgraph

class CXYZoomBand {
public:
    // What the band spans: the plot's height, its width, or a free rectangle.
    enum class Shape { Horizontal, Vertical, Free };
    // How it ends: a click (the cursor tool's band) or the release of the
    // button that dragged it (the zoom tool's).
    enum class Kind { Click, Drag };

    explicit CXYZoomBand(CXYControl* control) : m_control(control) {}

    bool IsActive() const { return m_pane != nullptr; }
    Kind GetKind() const { return m_kind; }
    const RECT& GetRect() const { return m_rect; }
    void Begin(CXYGraph* pane, POINT point, Shape shape, Kind kind);
    void MoveTo(POINT point);
    // Zooms to the band when it is more than a click across; ends it.
    void Accept();
    void Cancel();
    // Inverts the band over the picture.
    void Draw(HDC dc) const;

private:
    void End();

    CXYControl* m_control;       // not owned
    CXYGraph* m_pane = nullptr;  // not owned: the control's
    Shape m_shape = Shape::Horizontal;
    Kind m_kind = Kind::Click;
    POINT m_anchor{0, 0};
    RECT m_rect{0, 0, 0, 0};
};

class CXYTool {
public:
    CXYTool(CXYControl* control, int id) : m_control(control), m_id(id) {}
    virtual ~CXYTool() = default;
    CXYTool(const CXYTool&) = delete;
    CXYTool& operator=(const CXYTool&) = delete;

    // Each returns whether it handled the event.
    virtual bool OnMouseMove(POINT, UINT) { return false; }
    virtual bool OnLButtonDown(POINT, UINT) { return false; }
    virtual bool OnLButtonUp(POINT, UINT) { return false; }
    virtual bool OnLButtonDblClk(POINT, UINT) { return false; }
    virtual HCURSOR GetCursor() const = 0;
    int GetId() const { return m_id; }
    CXYControl* GetControl() const { return m_control; }

protected:
    CXYControl* m_control;   // not owned
    int m_id;
};

class CXYCursorTool : public CXYTool {
public:
    explicit CXYCursorTool(CXYControl* control);
    bool OnMouseMove(POINT point, UINT keys) override;
    bool OnLButtonDown(POINT point, UINT keys) override;
    // A band over the pane under the point: across its height, across its
    // width with Alt down, free with Ctrl; none with Shift.
    bool OnLButtonDblClk(POINT point, UINT keys) override;
    HCURSOR GetCursor() const override;
    double GetZoomInFactor() const { return 1.0 - m_zoomStep; }
    double GetZoomOutFactor() const { return 1.0 + m_zoomStep; }

private:
    float m_zoomStep = tdgraph::kCursorToolZoomStep;
};

class CXYZoomTool : public CXYTool {
public:
    explicit CXYZoomTool(CXYControl* control);
    // Starts the drag of a free band over the pane under the point.
    bool OnLButtonDown(POINT point, UINT keys) override;
    // After a drag, the cursor tool again.
    bool OnLButtonUp(POINT point, UINT keys) override;
    HCURSOR GetCursor() const override;
};

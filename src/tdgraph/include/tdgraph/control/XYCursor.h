#pragma once
// The cursor and the datum of the time/distance graph: a marker of their
// own, offered as a marker port, moved by mouse and keys through a snapper
// (to pixels or to the samples of the active trace) and linked to the
// worksheet's port of the same name.
#include <memory>

#include "display/ports/DataPort.h"
#include "tdgraph/items/XYMarker.h"

class CMarker;
class CXYCursor;
class CXYGraph;
class CXYRangeAxis;
class IChunkReader;
class IChunkWriter;

namespace tdgraph {
constexpr int kSnapPixel = 1, kSnapSample = 0;
constexpr int kStyleNone = 0, kStyleTickLine = 1, kStyleCross = 2, kStyleCrossHairs = 3, kStyleLine = 4,
              kStyleTickLineActive = 5;
// The mouse pointer over a cursor: a line with arrows to either side.
constexpr int kCursorDragPointer = 6601;
} // namespace tdgraph

class ISnapper {
public:
    virtual ~ISnapper() = default;
    virtual void SnapToPixel(int x) = 0;
    virtual void SetFromMarker(CMarker* marker) = 0;
    virtual void MoveToStart() = 0;
    virtual void MoveToEnd() = 0;
    virtual void MoveRight(int n) = 0;
    virtual void MoveLeft(int n) = 0;
};

class CXYCursor : public CXYMarker {
public:
    CXYCursor(CXYControl* control, int colorKind, const char* portName, int linkBit);
    ~CXYCursor() override;

    void Draw(int pass, HDC dc, bool print) override;
    bool ContainsPoint(POINT point) override;
    bool OnLButtonDown(POINT point, UINT keys) override;
    bool OnMouseMove(POINT point, UINT keys) override;
    bool OnLButtonUp(POINT point, UINT keys) override;
    bool OnSetCursor(POINT point) override;
    // The module's own pointer, or the system's sizing one without it.
    static HCURSOR GetDragPointer();

    CMarkerDataPort* GetPort() const { return m_port.get(); }
    int GetStyle() const { return m_style; }
    void SetStyle(int style) { m_style = style; }
    int GetSnapMode() const { return m_snapMode; }
    void SetSnapMode(int mode);
    ISnapper* GetSnapper() const { return m_snapper.get(); }
    CMarkerDataPort* GetLinkedPort() const { return m_linked; }
    void SetLinkedPort(CMarkerDataPort* port) { m_linked = port; }
    int GetLinkBit() const { return m_linkBit; }

    // Moves the marker to the client x (clamped into the axis).
    void SetPixel(int x) override;
    // The marker moved: tell the own port, and the worksheet when focused.
    void OnMoved() override;
    void PublishPosition();
    // Each of the two takes the other's position, and tells its ports.
    void SwapPositionWith(CXYCursor* other);
    // Re-assigns the marker without writing back to the linked port.
    void TakeMarkerQuietly();
    // Whether the marker lies inside the graph's data extent.
    bool IsInView();

    bool Load(IChunkReader* reader);
    void Save(IChunkWriter* writer) const;

private:
    void OnPortChanged();
    void DrawInRect(HDC dc, const RECT& rect, CXYGraph* pane, bool print);

    std::unique_ptr<CMarker> m_ownMarker;   // the base shows it
    std::unique_ptr<CMarkerDataPort> m_port;
    std::unique_ptr<ISnapper> m_snapper;
    CMarkerDataPort* m_linked = nullptr;   // not owned
    int m_linkBit;
    int m_style = tdgraph::kStyleTickLine;
    int m_snapMode = 0;
    bool m_dragging = false;
    bool m_inHook = false;
};

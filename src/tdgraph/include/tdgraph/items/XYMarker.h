#pragma once
// A marker of the graph (a lap, a beacon, the main range's ends): a line at
// its place on the horizontal axis, with a small label box and a tool tip
// in the marker strip. The pixel is cached and worked out again only when
// marked stale. The base of the cursors and of the annotations.
#include <windows.h>

#include "core/tstring.h"
#include "platform/gdi/Pen.h"
#include "tdgraph/items/XYItem.h"

class CMarker;
class CXYGraph;
class CXYRangeAxis;

namespace tdgraph {
// Item flag: the cached pixel must be worked out again.
constexpr DWORD kMarkerPixelStale = 0x4000;
// What DrawMarker draws: the label box with its tool tip, the line.
constexpr int kMarkerLabel = 1, kMarkerLine = 2;
constexpr int kMarkerLabelWidth = 5, kMarkerLabelHeight = 13;
// Half the width an annotation can be hit in.
constexpr int kAnnotationHitHalfWidth = 5;
} // namespace tdgraph

class CXYMarker : public CXYItem {
public:
    CXYMarker(CXYControl* control, int colorKind, CMarker* marker);
    ~CXYMarker() override = default;

    // Brings the pixel up to date; the containers paint markers.
    void Draw(int pass, HDC dc, bool print) override;

    CMarker* GetMarker() const { return m_marker; }
    CXYRangeAxis* GetAxis() const;
    void SetFlags(DWORD flags) { m_flags |= flags; }
    void ClearFlags(DWORD flags) { m_flags &= ~flags; }
    DWORD GetFlags() const { return m_flags; }
    void MarkPixelStale() { m_flags |= tdgraph::kMarkerPixelStale; }
    int GetTipId() const { return m_tipId; }
    void SetTipId(int id) { m_tipId = id; }
    int GetPixelOffset();
    void SetPixelOffset(int offset);
    int GetColorKind() const { return m_colorKind; }

    virtual tstring GetName() const;
    virtual void SetMarker(CMarker* marker);
    virtual int GetPixel();
    // Caches x clamped into the axis's plot; the marker itself stays.
    virtual void SetPixel(int x);
    // Flags kMarkerLabel and kMarkerLine; outside the rectangle nothing is
    // drawn and the tool tip has no place.
    virtual void DrawMarker(HDC dc, const RECT& rect, int flags, bool print, CXYGraph* pane);
    virtual void OnMoved() {}
    virtual void UpdatePixel();
    virtual tstring GetTipText() const;
    virtual void CreatePen(COLORREF color);

protected:
    CMarker* m_marker;   // not owned
    int m_pixel = -1;
    int m_colorKind;
    DWORD m_flags = tdgraph::kMarkerPixelStale;
    int m_tipId = -1;
    platform::Pen m_pen;   // made again for each drawing; the last one kept
};

// A marker of the log's "Annotations" group: its tool tip is the note, and
// it can be hit in the marker strip.
class CXYAnnotation : public CXYMarker {
public:
    using CXYMarker::CXYMarker;

    bool ContainsPoint(POINT point) override;
    tstring GetTipText() const override;
    void CreatePen(COLORREF color) override;
    // The graph's annotation menu, for this annotation.
    CVxlPopupMenu* GetContextMenu(POINT point) override;
};

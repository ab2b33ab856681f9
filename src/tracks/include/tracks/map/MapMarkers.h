/*
 * Nodes here turn a distance along the track into screen geometry and keep the result between
 * paints. A new node starts with its layout or rebuild flag set, and the stored points and
 * rectangles stay zero until that work has run. A drag runs through three calls: OnLButtonDown
 * hands back the captured node and an item code, OnDrag follows the mouse, and OnEndDrag reports
 * the closing code and value. Cursors stand apart from the rest, because their container's Draw is
 * empty and their layout and drawing have to be called explicitly.
 */
#pragma once
// Positions along the track on the track map: section-marker ticks (fixed,
// or editable by dragging between their neighbours), the start/finish tick
// with its arrow, cursor discs (some bound to a marker data port the user
// drags) and the zoom indicator's rims under the track band.

#include <windows.h>

#include <string>

#include "tracks/map/Contours.h"
#include "tracks/map/RenderTree.h"

class CDataPortRef;
class CRange;
class CTrackMarker;

class CTMSectMarkerBase : public CTMIDNode {
public:
    // Each value is a single bit, so they combine in m_state: a highlighted marker that still
    // waits for layout holds 0x1 | 0x4 = 0x5. Test a state with a mask, not with equality.
    static constexpr DWORD kNeedsLayout = 0x1;
    static constexpr DWORD kDragging = 0x2;
    static constexpr DWORD kHighlighted = 0x4;

    using CTMIDNode::CTMIDNode;
    void Update(DWORD flags, const RECT& rect, HDC dc) override;
    void Draw(const RECT& rect, HDC dc, int printing) override;

    virtual float GetDistance() const = 0;
    virtual void Layout(const RECT& rect, HDC dc);
    // With these defaults a marker cannot be hit or dragged. CTMSectMarker inherits both, while
    // CTMEditSectMarker overrides both. Neither belongs to CTMRenderTreeNode, so a caller needs a
    // CTMSectMarkerBase pointer to reach them.
    virtual bool HitTest(POINT, int*) { return false; }
    virtual void BeginDrag(CTMRenderTreeNode**, int*, INT_PTR*) {}

    DWORD GetState() const { return m_state; }
    // Both ends are (0, 0) while the first layout is outstanding, so look at kNeedsLayout before
    // relying on them.
    POINT GetOuterEnd() const { return m_outer; }
    POINT GetInnerEnd() const { return m_inner; }

protected:
    // The tick's rectangle widened by 4 pixels on every side.
    RECT TickBox() const;

    DWORD m_state = kNeedsLayout;
    POINT m_outer = {};
    POINT m_inner = {};
};

class CTMSectMarker : public CTMSectMarkerBase {
public:
    explicit CTMSectMarker(float distance);
    float GetDistance() const override { return m_distance; }

private:
    float m_distance;
};

class CTMEditSectMarker : public CTMSectMarkerBase {
public:
    explicit CTMEditSectMarker(CTrackMarker* marker);
    void Draw(const RECT& rect, HDC dc, int printing) override;
    void OnDrag(POINT client, POINT model, UINT keys) override;
    void OnEndDrag(int* code, INT_PTR* value) override;
    float GetDistance() const override;
    bool HitTest(POINT client, int* distance) override;
    void BeginDrag(CTMRenderTreeNode** captured, int* code, INT_PTR* value) override;

    void SetHighlight(bool on);
    CTrackMarker* GetTrackMarker() const { return m_marker; }

private:
    // The pointer is fixed at construction and has no setter, so another track marker needs
    // another node. The track marker must outlive every use of this node.
    CTrackMarker* m_marker;   // not owned
    float m_dragDistance = 0.0f;
    // Either neighbour may be null, so code that limits a drag has to cope with a side that has no
    // neighbour.
    CTrackMarker* m_previous = nullptr;
    CTrackMarker* m_next = nullptr;
};

class CTMSectMarkersRoot : public CTMIDNodeContainer {
public:
    CTMSectMarkersRoot() : CTMIDNodeContainer("SectionMarkers") {}
    bool OnLButtonDown(POINT client, POINT model, CTMRenderTreeNode** captured, int* code, INT_PTR* value) override;

    CTMSectMarkerBase* FindByDistance(float distance) const;
    CTMEditSectMarker* FindEditMarker(CTrackMarker* marker) const;
    void ClearHighlights();
    void LayoutAll(const RECT& rect, HDC dc);
};

class CTMStartMarker : public CTMRenderTreeNode {
public:
    // Also the size of m_arrow; code that fills or draws the arrow has to use this count, because
    // GetArrow returns a bare pointer without a length.
    static constexpr int kArrowPoints = 7;

    void Update(DWORD flags, const RECT& rect, HDC dc) override;
    void Draw(const RECT& rect, HDC dc, int printing) override;

    void SetDistance(float distance);
    float GetDistance() const { return m_distance; }
    void Layout(const RECT& rect, HDC dc);
    void BuildArrow(float heading, POINT base);
    bool NeedsLayout() const { return m_needsLayout; }
    // Points into this node, so it is valid only while the node lives, and a later layout may
    // change what it shows.
    const POINT* GetArrow() const { return m_arrow; }
    POINT GetOuterEnd() const { return m_outer; }
    POINT GetInnerEnd() const { return m_inner; }

private:
    float m_distance = 0.0f;
    bool m_needsLayout = true;
    POINT m_arrow[kArrowPoints] = {};
    POINT m_outer = {};
    POINT m_inner = {};
};

class CTMCursor : public CTMIDNode {
public:
    CTMCursor(std::string id, int contourIndex) : CTMIDNode(std::move(id)), m_index(contourIndex) {}
    void Update(DWORD flags, const RECT& rect, HDC dc) override;
    void Draw(const RECT& rect, HDC dc, int printing) override;

    void SetDistance(float distance);
    float GetDistance() const { return m_distance; }
    // Stores the color and nothing more: it sets no dirty bit and asks for no paint, so the caller
    // has to request a redraw for the change to show.
    void SetColor(COLORREF color) { m_color = color; }
    void Layout(const RECT& rect, HDC dc);
    const RECT& GetDiscRect() const { return m_disc; }
    bool NeedsLayout() const { return m_needsLayout; }

private:
    // Set by the constructor alone; a cursor cannot be moved to another contour afterwards.
    int m_index;
    float m_distance = 0.0f;
    bool m_needsLayout = true;
    RECT m_disc = {};
    COLORREF m_color = RGB(255, 0, 0);
};

class CTMDataPortCursor : public CTMCursor {
public:
    CTMDataPortCursor(std::string id, int contourIndex, CDataPortRef* port, bool addRangeStart)
        : CTMCursor(std::move(id), contourIndex), m_port(port), m_addRangeStart(addRangeStart)
    {
    }
    bool OnLButtonDown(POINT client, POINT model, CTMRenderTreeNode** captured, int* code, INT_PTR* value) override;
    void OnDrag(POINT client, POINT model, UINT keys) override;
    void OnEndDrag(int* code, INT_PTR* value) override;

    // Replaces the pointer without moving the cursor or marking its layout. The caller keeps
    // ownership and must clear or replace the pointer before the range goes away.
    void SetRange(CRange* range) { m_range = range; }
    void SetMoveByDistance(int mode) { m_moveMode = mode; }
    void MoveTo(float distance);

private:
    CDataPortRef* m_port;   // not owned
    CRange* m_range = nullptr;   // not owned
    bool m_dragging = false;
    int m_moveMode = 0;
    bool m_addRangeStart;
};

class CTMCursorContainer : public CTMIDNodeContainer {
public:
    CTMCursorContainer() : CTMIDNodeContainer("CTMCursorContainer") {}
    // Cursors draw in their own pass, over the static layer.
    void Draw(const RECT&, HDC, int) override {}
    // Has to run before DrawCursors for new cursors, since a disc's rectangle is empty until its
    // first layout.
    void LayoutCursors(const RECT& rect, HDC dc);
    void DrawCursors(const RECT& rect, HDC dc, int printing);
};

class CTMZoomInd : public CTMIDNode, public CTMPolyMixin {
public:
    CTMZoomInd(std::string id, int contourIndex) : CTMIDNode(std::move(id)), m_index(contourIndex) {}
    void Update(DWORD flags, const RECT& rect, HDC dc) override;
    void Draw(const RECT& rect, HDC dc, int printing) override;
    void Prune() override;

    void SetRange(float from, float to);
    float GetFrom() const { return m_from; }
    float GetTo() const { return m_to; }

private:
    void Rebuild();

    float m_from = 0.0f;
    float m_to = 0.0f;
    int m_index;
    // Starts true so that the first update builds the outline even if SetRange is not called.
    bool m_needsRebuild = true;
};

// A distance wrapped onto a track of length L: into (0, L] for the zoom
// indicator, into [0, L] for cursors. Infinite or undefined values give 0.
float WrapDistanceOpen(float distance, float length);
// The two forms differ at the start line. With a length of 1000, a distance of 0 stays 0 here but
// becomes 1000 in the open form, whose interval leaves out 0; 1250 gives 250 in both and -250
// gives 750 in both. For values that are not finite, the 0 returned by the open form lies outside
// its usual interval.
float WrapDistanceClosed(float distance, float length);

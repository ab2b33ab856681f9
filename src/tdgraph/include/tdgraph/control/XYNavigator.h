#pragma once
// Where the time/distance graph looks: its horizontal view (zoom and pan,
// or the analysis profile's when the zoom is delegated), the view range it
// offers on its own Zoom port and writes to the worksheet's, the active
// pane's vertical zoom and pan, and the offsets of the main and compared
// ranges with the offset axes that show them. The graph owns it and reaches
// its axis, cursors and panes for it; all on the graph's UI thread.
#include <windows.h>

#include <memory>

#include "tdgraph/axes/ZoomSizer.h"

class CDataPort;
class CMarker;
class CRange;
class CRangeDataPort;
class CVxlAction;
class CXYControl;
class CXYGraph;
class CXYRangeAxis;
enum class OutingStep;

class CXYNavigator {
public:
    // Offers the Zoom port, over a view range of its own, from the graph's
    // port source.
    explicit CXYNavigator(CXYControl* control);
    ~CXYNavigator();
    CXYNavigator(const CXYNavigator&) = delete;
    CXYNavigator& operator=(const CXYNavigator&) = delete;

    // The range the horizontal axis shows: the Zoom port's range when link
    // zoom is on, else the graph's own view range.
    CRange* GetViewRange();
    // While one lives, what the view shows follows the worksheet's zoom or
    // the ranges, and is no move of the user's.
    class CFollowScope {
    public:
        explicit CFollowScope(CXYNavigator& navigator) : m_navigator(navigator) { ++m_navigator.m_following; }
        ~CFollowScope() { --m_navigator.m_following; }
        CFollowScope(const CFollowScope&) = delete;
        CFollowScope& operator=(const CFollowScope&) = delete;

    private:
        CXYNavigator& m_navigator;
    };
    // The horizontal axis's view changed: written to the graph's own Zoom
    // port, and, when the user moved it, to the worksheet's while the zoom
    // is linked or delegated (the graph may not have the focus: the wheel
    // turns over it, its buttons sit on the frame's tool bar).
    void WriteViewRange(double min, double max);
    // The view range held relative to the start of the Main range given
    // (none: it keeps its times relative to the start of the one before).
    void ReparentViewRange(CRange* main);
    // A change of a port from elsewhere: the worksheet's Zoom port is shown
    // when the zoom is linked or delegated.
    void FollowZoomPort(CDataPort* port);
    // A graph whose zoom belongs to someone else (the outing graph) always
    // shows its whole data extent and only writes the views asked of it.
    bool IsZoomDelegated() const { return m_zoomDelegated; }
    void SetZoomDelegated(bool delegated) { m_zoomDelegated = delegated; }
    // The zoom frame over the data area (the outing graph has one).
    CXYHorizontalZoomSizer* GetZoomSizer() const { return m_zoomSizer.get(); }
    CXYHorizontalZoomSizer* AddZoomSizer();

    // Offset axes below the horizontal axis: one for the main range and one
    // for a compared reference range, shown while a range has a large
    // offset and the graph is its worksheet's active component.
    bool GetShowOffsetAxis() const { return m_showOffsetAxis; }
    void SetShowOffsetAxis(bool show);
    bool HasLargeOffset();
    // Shows the offset axes when an offset became large; never hides them.
    void DecideOffsetAxis();
    // Shows them exactly while the graph is the active component and an
    // offset is large, so this can also hide them.
    void ReDecideOffsetAxis();
    // After the ranges changed: decides again, and the offset axes are
    // built again even when they stay shown.
    void RenewOffsetAxes();
    // The reference range when overlays are shown and it is not the main range.
    CRange* GetComparedRange();
    // The bands the offset axes take below the horizontal axis: 0, 1 or 2.
    int GetOffsetBandCount();
    void LayOutOffsetBands(int top, int left, int right, int axisHeight);
    const RECT& GetMainOffsetBand() const { return m_mainOffsetBand; }
    const RECT& GetOverlayOffsetBand() const { return m_overlayOffsetBand; }
    CXYRangeAxis* GetMainOffsetAxis() const { return m_mainOffsetAxis; }
    CXYRangeAxis* GetOverlayOffsetAxis() const { return m_overlayOffsetAxis; }
    void SetMainOffsetAxis(CXYRangeAxis* axis);
    void SetOverlayOffsetAxis(CXYRangeAxis* axis);
    // Takes both offset axes out of the item tree and forgets them.
    void DropOffsetAxes();

    // Command handlers: horizontal zoom and pan.
    int OnZoomIn(CVxlAction*);
    int OnZoomOut(CVxlAction*);
    int OnZoomFullOut(CVxlAction*);
    int OnZoomDefault(CVxlAction*);
    int OnZoomToCursors(CVxlAction*);
    int OnPanLeft(CVxlAction*);
    int OnPanRight(CVxlAction*);
    int OnCentreOnCursor(CVxlAction*);
    // The active pane's vertical zoom and pan.
    int OnVerticalZoomIn(CVxlAction*);
    int OnVerticalZoomOut(CVxlAction*);
    int OnVerticalZoomFullOut(CVxlAction*);
    int OnPanUp(CVxlAction*);
    int OnPanDown(CVxlAction*);
    // Offsets.
    int OnShowOffsetAxis(CVxlAction*);
    int OnMainOffsetLeft(CVxlAction*);
    int OnMainOffsetRight(CVxlAction*);
    int OnOverlayOffsetLeft(CVxlAction*);
    int OnOverlayOffsetRight(CVxlAction*);
    int OnSetMainOffset(CVxlAction*);
    int OnSetOverlayOffset(CVxlAction*);
    int OnZeroMainOffset(CVxlAction*);
    int OnZeroOverlayOffset(CVxlAction*);
    int OnZeroAllOffsets(CVxlAction*);

private:
    // A delegated zoom or pan goes to the profile; false when not delegated.
    bool DelegateView(OutingStep step);
    // The cursor's pixel along the range axis.
    int CursorAxisPixel();
    // A pan step: a twentieth of the axis.
    int PanStep();
    // The active pane zoomed or panned vertically: a zoom invalidates, a
    // pan redraws at once.
    int VerticalStep(void (*step)(CXYGraph* pane), bool redrawNow);
    void AdoptOffsetAxis(CXYRangeAxis*& slot, CXYRangeAxis* axis);
    // The one place where the offset axes get their rectangles: their bands.
    void PlaceOffsetAxes();
    // The offset dialog for a range; its offset set to 0.
    void EditOffset(CRange* range);
    void ZeroOffsetOf(CRange* range);

    CXYControl* m_control;   // the owner
    std::unique_ptr<CMarker> m_viewStart, m_viewEnd;
    std::unique_ptr<CRange> m_viewRange;
    std::unique_ptr<CRangeDataPort> m_zoomPort;
    bool m_zoomDelegated = false;
    int m_following = 0;   // the CFollowScopes alive
    std::unique_ptr<CXYHorizontalZoomSizer> m_zoomSizer;
    bool m_showOffsetAxis = false;
    CXYRangeAxis* m_mainOffsetAxis = nullptr;      // not owned: the range axis's
    CXYRangeAxis* m_overlayOffsetAxis = nullptr;   // not owned: the range axis's
    RECT m_mainOffsetBand{0, 0, 0, 0};
    RECT m_overlayOffsetBand{0, 0, 0, 0};
};

#pragma once
// Two framework windows (panes) separated by a bar the user can drag: side
// by side (vertical bar) or one above the other (horizontal bar). The panes'
// preferred sizes are their minimum sizes; the bar keeps a proportional
// position (ten-thousandths of the room for the panes) across resizes.
// CVxlVSplitterPanel and CVxlHSplitterPanel fix the axis.

#include "platform/window/WindowClass.h"
#include "ui/window/VxlWindow.h"

class CVxlSplitterPanelBase : public CVxlWindow {
public:
    CVxlSplitterPanelBase();
    // Deletes both panes.
    ~CVxlSplitterPanelBase() override;

    // A child's "X" (horizontal panel: "Y") picks the pane: 0 the first, 1
    // the second; any other child is refused (-1).
    int AddChild(IVxlWindow* child) override;
    void RemoveChild(IVxlWindow* child) override;
    int GetChildCount() override;
    void CalcDefaultSize() override;
    DWORD GetWndStyle() override;
    DWORD GetWndExStyle() override;

    // Replacing a pane gives the previous one back to the caller.
    void SetFirstView(IVxlWindow* view) { SetView(0, view); }
    void SetSecondView(IVxlWindow* view) { SetView(1, view); }
    IVxlWindow* GetFirstView() const { return m_panes[0]; }
    IVxlWindow* GetSecondView() const { return m_panes[1]; }

    // BF_ flags of the edge drawn on the bar (0: none).
    int GetBarEdgeStyle() const { return m_barEdgeStyle; }
    void SetBarEdgeStyle(int style);
    // The bar's offset in pixels from the left (top) edge. Setting it moves
    // nothing now; the next layout puts the bar there (the minimum pane
    // extent still applies) and takes the proportional position from it, so
    // that a restored position survives the layout. Until the bar is placed
    // (by this, a proportional position or the user), layouts put it at the
    // first pane's preferred extent when both panes' preferred extents fit,
    // else in the middle.
    int GetPosition() const { return m_position; }
    void SetPosition(int position);
    // Right-aligned only: until the bar is placed on purpose, the second pane
    // gives way rather than squeeze the first below its preferred extent. For
    // a panel whose first layouts can come before its window has its place
    // (a frame lays out its docked panes after the view beside them).
    void SetFirstPaneKeepsPreferredUntilPlaced(bool keeps) { m_firstKeepsPreferred = keeps; }
    int GetProportionalPos() const { return m_proportional; }
    // Takes effect at the next layout.
    void SetProportionalPos(int proportional);

    // Extended style: 0 keeps the bar's proportion on resizing; with
    // kSplitRightAligned the second pane keeps its extent and the first
    // takes the change.
    static constexpr DWORD kSplitRightAligned = 4;
    DWORD GetSplitterExtendedStyle() const { return m_extendedStyle; }
    void SetSplitterExtendedStyle(DWORD style);
    // The one pane shown (0 or 1, filling the panel, no bar), or
    // kBothPanes. The bar's stored position stays as it was.
    static constexpr int kBothPanes = -1;
    int GetSinglePaneMode() const { return m_singlePane; }
    void SetSinglePaneMode(int pane);
    // The position kept with saved state: with kSplitRightAligned the
    // second pane's extent (panel extent less bar, bar edge and bar
    // offset), otherwise the bar's offset. Setting it waits for the next
    // layout, as SetPosition does.
    int GetAnchoredPos() const;
    void SetAnchoredPos(int position);

    // Moves the bar, keeping the minimum pane extent; stores the
    // proportional position. The panes' preferred extents are only where
    // the bar starts: the user may make a pane smaller.
    virtual void SetSplitterPos(int position, bool update = true);
    virtual void DrawSplitterBar(HDC dc);

    // The axis: true for side-by-side panes.
    virtual bool IsVertical() const = 0;
    // Pixels of the bar, of its edge and the smallest pane extent.
    int GetBarThickness() const;
    int GetBarEdge() const;
    int GetMinPaneExtent() const;
    // The bar's rectangle in client coordinates (empty without a window).
    RECT GetBarRect() const;

protected:
    // The window class of a panel: double clicks, an arrow, no background.
    static platform::WindowClassInfo ClassInfo(const wchar_t* name);
    // For the concrete classes' message maps.
    bool ProcessSplitterMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // At WM_CREATE: creates the pane windows and activates the second pane.
    void CreatePanes();
    void DestroyPanes();

private:
    void SetView(int side, IVxlWindow* view);
    void MoveTo(int position, bool update, bool storeProportion);
    void Relayout();
    void MovePanes();
    void Paint();
    int Extent() const;
    int Along(POINT point) const { return IsVertical() ? point.x : point.y; }
    int Along(SIZE size) const { return IsVertical() ? size.cx : size.cy; }
    int Across(SIZE size) const { return IsVertical() ? size.cy : size.cx; }
    // A band of the splitter rectangle from offset begin to end along the axis.
    RECT Band(int begin, int end) const;
    // The first (0) or second (1) pane's band beside the bar.
    RECT PaneRect(int side) const;
    int PreferredExtent(int side);
    bool IsOnBar(POINT client) const;
    // The sizing cursor while the mouse is over the bar; false elsewhere.
    bool OnSetCursor();
    void BeginDrag(POINT client);
    void DragTo(POINT client);
    void EndDrag();
    void DrawGhostBar();
    // Where the bar goes before anyone placed it.
    int DefaultPosition(int available);

    IVxlWindow* m_panes[2] = {nullptr, nullptr};   // owned
    bool IsRightAligned() const { return (m_extendedStyle & kSplitRightAligned) != 0; }
    bool IsPaneShown(int side) const { return m_singlePane == kBothPanes || m_singlePane == side; }

    int m_barEdgeStyle = 0;
    DWORD m_extendedStyle = 0;
    int m_singlePane = kBothPanes;
    int m_secondExtent = 0;   // the second pane's extent as last placed on purpose
    int m_position = 0;
    int m_proportional = 0;
    bool m_positionPending = false;   // SetPosition waits for the next layout
    // Where the bar stands: where no layout has put it yet, where the
    // default put it (a right-aligned bar, whose second pane then keeps its
    // extent), or somewhere on purpose.
    enum class Placement { None, ByDefault, OnPurpose };
    Placement m_placement = Placement::None;
    bool m_firstKeepsPreferred = false;
    RECT m_splitter{};
    int m_activePane = -1;
    bool m_dragging = false;
    bool m_ghost = false;
    int m_dragOffset = 0;
};

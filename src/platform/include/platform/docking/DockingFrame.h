#pragma once
// A frame window that docks windows along its four edges. It lays out, top
// to bottom, a tool bar window, the docked rows with their splitters around
// a client window, and a status bar window. Splitters are dragged with the
// mouse with full-window tracking; the frame paints only its splitters and
// gaps, through a back buffer, and never erases, so dragging does not
// flicker.
//
//   class CMyFrame : public platform::docking::DockingFrameImpl<CMyFrame> {
//   public:
//       static platform::WindowClassInfo GetWndClassInfo() { return {L"MyFrame"}; }
//   };

#include <windows.h>

#include <vector>

#include "interfaces/window/AppMessages.h"
#include "platform/docking/DockLayout.h"
#include "platform/window/Window.h"
#include "platform/window/WindowImpl.h"

namespace platform::docking {

class DockingWindowCore;

// Where a docked window sits, as reported to and accepted from owners: the
// edge, the row counted from the outside, the centre of the window along the
// row as a fraction, and its width and height.
struct DockPosition {
    int edge = kEdgeLeft;
    int row = 0;
    float fraction = 0.5f;
    int width = 220;
    int height = 160;
};

// Where a dragged window would go if dropped now.
struct DockTarget {
    enum class Kind {
        Float,    // nowhere to dock: the window floats at the drop point
        Stay,     // over its own place: nothing changes
        NewRow,   // a row of its own at the edge, outermost or innermost
        InRow,    // beside a docked window, sharing its row
    };
    Kind kind = Kind::Float;
    int edge = -1;
    bool outermost = true;                   // NewRow: outside every row, else inside them
    DockingWindowCore* neighbour = nullptr;  // InRow: the window it joins (not owned)
    bool before = false;                     // InRow: goes before the neighbour along the row
    RECT preview{};                          // screen coordinates; empty for Float
};

// Style flags of the docking support. Splitters always move the windows
// live (full-window tracking); other bits are kept but mean nothing here.
enum DockingStyle : DWORD {
    kStyleAnimateAutoHide = 4,   // auto-hide panes slide out and in over a few timer ticks
};

class DockingFrameCore : public Window {
public:
    DockingFrameCore() = default;
    DockingFrameCore(const DockingFrameCore&) = delete;
    DockingFrameCore& operator=(const DockingFrameCore&) = delete;
    virtual ~DockingFrameCore() = default;

    // The windows the frame lays out besides the docked ones (not owned).
    void SetClientWindow(HWND client);
    HWND GetClientWindow() const noexcept { return m_client; }
    void SetToolBarWindow(HWND toolBar);
    HWND GetToolBarWindow() const noexcept { return m_toolBar; }
    void SetStatusBarWindow(HWND statusBar);
    HWND GetStatusBarWindow() const noexcept { return m_statusBar; }

    // Docks the window at the edge in the given row (rows are ordered by
    // number, the lowest outermost) with its centre at fraction along the
    // row. False when it is docked already or has no window.
    bool Dock(DockingWindowCore& window, int edge, int row, float fraction, int width, int height);
    // Takes the window out of its row; false when it was not docked.
    bool Undock(DockingWindowCore& window);
    bool IsDocked(const DockingWindowCore& window) const { return Find(window) >= 0; }
    // The docked or pinned window's placement; false when it is neither.
    bool GetDockPosition(const DockingWindowCore& window, DockPosition& position) const;

    // Auto-hide: a pinned window leaves its row for a tab on its edge; a
    // click on the tab slides it out over the client area and gives it the
    // focus; a second click, a click elsewhere in the frame, or the focus
    // leaving it for another window slides it back. Tabs along an edge are
    // in the order of the windows' fractions (kept from the row the window
    // left, else 0.5).
    bool Pin(DockingWindowCore& window, int edge, int width);
    // Puts a pinned window back into a row at its edge; false when it was
    // not pinned.
    bool Unpin(DockingWindowCore& window);
    bool IsPinned(const DockingWindowCore& window) const { return FindPinned(window) >= 0; }
    bool SlideOut(DockingWindowCore& window);
    bool SlideIn();
    DockingWindowCore* GetSlidOut() const noexcept { return m_slidOut; }
    // The tab of a pinned window, in client coordinates; empty when none.
    RECT GetTabRect(const DockingWindowCore& window) const;
    RECT GetTabRect(HWND window) const;
    static constexpr int kTabStripSize = 22;

    // Docking targets while a window is dragged: the edge whose band of the
    // inner area holds the screen point, or -1; and the rectangle a window
    // of the given thickness would take there, in screen coordinates.
    int EdgeAt(POINT screen) const;
    RECT EdgePreview(int edge, int thickness) const;
    static constexpr int kDockBand = 32;

    // The target under a screen point for a window being dragged, and the
    // move to it. width and height are what the window would take across a
    // left or right and a top or bottom edge.
    DockTarget DockTargetAt(POINT screen, const DockingWindowCore& dragged, int width, int height) const;
    bool DockAt(DockingWindowCore& window, const DockTarget& target, int width, int height);

    // The docking support's style flags (kStyle...); none at first.
    void InitDockingSupport(DWORD style) noexcept { m_style = style; }
    DWORD GetDockingStyle() const noexcept { return m_style; }
    // An auto-hide pane is sliding out or in.
    bool IsSliding() const noexcept { return m_slide.window != nullptr; }
    static constexpr int kSlideSteps = 8;
    static constexpr UINT kSlideInterval = 15;   // milliseconds per step
    static constexpr UINT kFocusWatchInterval = 100;   // milliseconds
    // The timer by which a slid-out pane watches the focus.
    static constexpr UINT_PTR kFocusWatchTimer = 0x5D02;

    // Places every window again (after a bar changed its height, say).
    void UpdateLayout();
    const std::vector<Splitter>& GetSplitters() const noexcept { return m_layout.splitters; }
    RECT GetClientArea() const noexcept { return m_layout.client; }

    // Smallest thickness of a row and length of a docked window while a
    // splitter is dragged.
    static constexpr int kMinPaneSize = 24;

protected:
    bool HandleFrameMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    struct Entry {
        DockingWindowCore* window;   // not owned
        DockedPane pane;
    };
    struct Drag {
        int splitter = -1;
        POINT start{};
        Splitter target;
        int startThickness = 0;
        int beforeLength = 0;
        int afterLength = 0;
    };

    struct Slide {
        DockingWindowCore* window = nullptr;   // not owned
        bool opening = false;
        int step = 0;   // 0 hidden .. kSlideSteps fully out
    };

    struct PinnedEntry {
        DockingWindowCore* window;   // not owned
        int edge;
        int width;
        float fraction;
        RECT tab;
    };

    int Find(const DockingWindowCore& window) const;
    int FindPinned(const DockingWindowCore& window) const;
    int HitTab(POINT point) const;
    RECT LayOutTabs(RECT area);
    RECT SlideRect(const PinnedEntry& entry, int step = kSlideSteps) const;
    void PlaceSliding(const PinnedEntry& entry, int step, UINT flags);
    void StartSlide(DockingWindowCore& window, bool opening, int step);
    void OnSlideTimer();
    void StopSlide(const DockingWindowCore* window);
    void OnFocusWatch();
    void PaintTabs(HDC dc);
    RECT RowPreview(int edge, bool outermost, int thickness) const;
    std::vector<DockedPane> Panes() const;
    int HitSplitter(POINT point) const;
    void OnPaint();
    bool OnSetCursor();
    // A click on a pinned tab slides its window out or back; one on a
    // splitter starts dragging it. False when the click hit neither.
    bool OnLButtonDown(POINT point);
    void BeginDrag(int splitter, POINT point);
    void TrackDrag(POINT point);
    void EndDrag();
    void Renumber();
    void PlaceWindows();

    HWND m_client = nullptr;      // not owned
    HWND m_toolBar = nullptr;     // not owned
    HWND m_statusBar = nullptr;   // not owned
    std::vector<Entry> m_entries;
    std::vector<PinnedEntry> m_pinned;
    DockingWindowCore* m_slidOut = nullptr;   // not owned
    bool m_slidOutHadFocus = false;   // the focus has been inside the slid-out pane
    RECT m_inner{};   // the area inside the tab strips
    // A layout asked for while windows are being placed (a bar that the
    // placing made higher or lower) runs once the placing is done.
    bool m_placing = false;
    bool m_placeAgain = false;
    DockLayoutResult m_layout;
    Drag m_drag;
    DWORD m_style = 0;
    Slide m_slide;
    static constexpr UINT_PTR kSlideTimer = 0x5D01;
};

using DockingFrameTraits = WindowTraits<WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                        WS_EX_APPWINDOW | WS_EX_WINDOWEDGE>;

template <class T>
class DockingFrameImpl : public WindowImpl<T, DockingFrameCore, DockingFrameTraits> {
public:
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        return mapId == 0 && this->HandleFrameMessage(hwnd, message, wParam, lParam, result);
    }
};

} // namespace platform::docking

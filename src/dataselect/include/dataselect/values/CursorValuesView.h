#pragma once
// The window of the cursor-values control: a report list whose cells are
// asked of the control as they are painted, so values are read only for
// the rows on screen and only at a paint.

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "display/window/DragCursor.h"
#include "platform/controls/HeaderCtrl.h"
#include "platform/controls/ListViewCtrl.h"
#include "platform/window/ClickFilter.h"
#include "platform/window/ContainedWindow.h"
#include "ui/controls/VxlView.h"

class CChannel;
class IControl;
class CCursorValuesControl;
class CVxlToolBar;

class CCursorValuesView final : public CVxlView {
public:
    explicit CCursorValuesView(CCursorValuesControl* owner);
    ~CCursorValuesView() override;

    bool CreateIn(HWND parent);
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    HWND GetList() const { return m_list; }
    CVxlToolBar* GetToolBar() const { return m_toolBar; }
    // The list's columns and rows from the control's.
    void Rebuild();
    // The header texts: the reference column's delta box reads "[Δ]".
    void UpdateHeaders();
    // The rows' values are stale.
    void InvalidateValues();
    // Paints what is stale now.
    void PaintNow();
    std::vector<int> GetColumnWidths() const;
    // The list's paints so far (each draws the stale rows once).
    int GetPaintCount() const { return m_paints; }
    // The header's delta box of a data column, client coordinates of the
    // header; empty for other columns.
    RECT GetDeltaBox(int column) const;
    // A group row's expand box, list client coordinates; empty for others.
    RECT GetExpandBox(int item) const;
    // A cell's rectangle in the list's client coordinates.
    RECT GetCellRect(int item, int column) const;
    // The rows shown changed (a group collapsed or expanded).
    void ReloadItems();
    // The channel drag out of the list while it runs.
    const CDragCursor& GetDrag() const { return m_drag; }

private:
    LRESULT OnNotify(NMHDR* header);
    bool OnListMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void OnClick(const NMITEMACTIVATE* click);
    void OnBeginDrag(int item);
    // The list's geometry, read once a paint: each row's place follows from
    // the first row's and each cell's from the columns' widths, so drawing
    // a row asks the list nothing.
    struct PaintGeometry {
        RECT firstRow{};
        int rowHeight = 0;
        std::vector<int> lefts, widths;
        bool listFocused = false;
    };
    void ReadPaintGeometry();
    // Widens the data columns to the values on screen (measured in the
    // paint's DC) while the widths are the view's own.
    void FitDataColumns(HDC dc);
    RECT PaintRowRect(int item) const;
    RECT PaintCellRect(int item, int column) const;
    void DrawItem(HDC dc, int item, bool focused);
    void DrawCell(HDC dc, int item, int column, COLORREF back, COLORREF fore);
    bool PaintListBackground(HDC dc);
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw);
    void OnColumnClick(int column);
    void Layout();

    CCursorValuesControl* m_owner;   // not owned
    CVxlToolBar* m_toolBar;          // a child: the view deletes it
    platform::ListViewCtrl m_list;
    // The list's header, which the list keeps for its life: asked for once,
    // as every message to the list passes its hook (a round trip to the
    // Wine server each) and playback paints the list every frame.
    platform::HeaderCtrl m_header;
    int m_paints = 0;
    PaintGeometry m_geometry;
    platform::ContainedWindow m_listHook;   // the list's own messages: drags, erasing
    platform::ClickFilter m_listClicks;     // a row acts on its release
    CDragCursor m_drag;
    CChannel* m_dragChannel = nullptr;      // the dragged row's; not owned
};

// The lower pane: a view holding one control's window (the track graph),
// none giving an empty view.
class CVxlTrackView final : public CVxlView {
public:
    explicit CVxlTrackView(IControl* control);
    ~CVxlTrackView() override;
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    IControl* m_control;   // one reference
};

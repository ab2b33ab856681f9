#pragma once
// The window of the cursor-values control: a report list whose cells are
// asked of the control as they are painted, so values are read only for
// the rows on screen and only at a paint.

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "ui/controls/VxlView.h"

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

private:
    LRESULT OnNotify(NMHDR* header);
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw);
    void OnColumnClick(int column);
    void Layout();

    CCursorValuesControl* m_owner;   // not owned
    CVxlToolBar* m_toolBar;          // a child: the view deletes it
    HWND m_list = nullptr;
    int m_paints = 0;
};

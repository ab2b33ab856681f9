#pragma once
// The grid's window object: it owns the model, the selection, the layout and
// the appearance, keeps them when its window is destroyed and created again,
// paints through a back buffer, scrolls, and hands keyboard and mouse input
// to its handlers.

#include <windows.h>

#include "GridEditor.h"
#include "GridGeometry.h"
#include "GridKeyboardHandler.h"
#include "GridModel.h"
#include "GridMouseHandler.h"
#include "GridPainter.h"
#include "GridSelection.h"
#include "platform/grid/GridCtrl.h"
#include "platform/window/WindowImpl.h"

namespace platform {

class GridCellMeasure;

class GridWindow : public WindowImpl<GridWindow, Window, WindowTraits<WS_CHILD | WS_VISIBLE | WS_TABSTOP>> {
public:
    static WindowClassInfo GetWndClassInfo()
    {
        WindowClassInfo info;
        info.name = GridCtrl::kWindowClassName;
        info.style = CS_DBLCLKS;
        info.background = 0;   // painted whole through the back buffer
        return info;
    }

    GridWindow(int rows, int columns, int fixedRows, int fixedColumns);
    ~GridWindow();

    bool CreateGrid(HWND parent, UINT id, DWORD style, const RECT& rect);
    bool DestroyGrid();

    GridModel& Model() noexcept { return m_model; }
    const GridModel& Model() const noexcept { return m_model; }
    GridSelection& Selection() noexcept { return m_selection; }
    const GridSelection& Selection() const noexcept { return m_selection; }
    const GridGeometry& Geometry() const noexcept { return m_geometry; }
    GridAppearance& Appearance() noexcept { return m_appearance; }
    const GridAppearance& Appearance() const noexcept { return m_appearance; }

    // Rows, columns and sizes with what follows from them (selection checked,
    // scroll bars recomputed, repaint).
    int InsertRow(const wchar_t* heading, int row);
    int InsertColumn(const wchar_t* heading, UINT format, int column);
    // Runs a change of the model's structure and brings the rest in line.
    template <class Change>
    auto ChangeStructure(Change&& change)
    {
        auto result = change(m_model);
        AfterStructureChange();
        return result;
    }
    void AfterStructureChange();

    bool AutoSizeColumn(int column, int style);
    bool AutoSizeRow(int row, int style);
    void AutoSize(int style);

    void Refresh();
    void SetRedraw(bool allow, bool resetScrollBars);
    bool GetRedraw() const noexcept { return m_redraw; }
    void ResetScrollBars();
    void ScrollTo(int x, int y);
    void EnsureVisible(int row, int column);
    bool IsCellVisible(int row, int column) const;
    bool GetCellRect(int row, int column, RECT& rect) const;
    bool HitTest(POINT point, int& row, int& column) const;

    // Moves the focus cell, selecting it alone (or the range from the anchor
    // when extending; whole rows in list mode), and scrolls it into view.
    void MoveFocusTo(int row, int column, bool extend);
    void SetFocusCell(int row, int column);
    void SetSelectedRange(int minRow, int minColumn, int maxRow, int maxColumn);
    void SetListMode(bool on) noexcept { m_listMode = on; }
    bool GetListMode() const noexcept { return m_listMode; }
    void SetEditable(bool editable) noexcept { m_editable = editable; }
    bool IsEditable() const noexcept { return m_editable; }
    bool IsCellEditable(int row, int column) const noexcept;

    bool EditCell(int row, int column, wchar_t firstChar);
    void EndEditing(bool accept);
    bool IsEditing() const noexcept { return m_editor.IsEditing(); }
    // The copy and paste commands; false for any other command.
    bool OnEditCommand(UINT command);
    // After an edit ended by a key: Enter goes down, Tab and the arrows as
    // they do in the grid.
    void MoveFocusAfterEdit(UINT key, bool shift);

    // WM_NOTIFY to the parent with the cell; the parent's answer.
    LRESULT Notify(UINT code, int row, int column);

    void Draw(HDC dc);
    void SetGridLines(int lines);

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    void UpdateClientSize();
    void OnPaint();
    void OnSize();
    void OnScroll(int bar, UINT code);
    void OnMouseWheel(int delta);
    void OnSetFont(HFONT font, bool redraw);
    int LineScroll(int bar, bool forward) const;
    bool IsMeasured(int row, int column, int style) const noexcept;
    // The room the measured cells of a column (or row) need; -1 when the
    // style measures none of them.
    int FittingExtent(const GridCellMeasure& measure, bool column, int index, int style) const;
    // Sizes the column (or row) to that room; false when nothing was measured.
    bool FitLine(const GridCellMeasure& measure, bool column, int index, int style);

    GridModel m_model;
    GridSelection m_selection{m_model};
    GridGeometry m_geometry{m_model};
    GridAppearance m_appearance;
    GridKeyboardHandler m_keyboard{*this};
    GridMouseHandler m_mouse{*this};
    GridEditor m_editor{*this};
    bool m_redraw = true;
    bool m_editable = true;
    bool m_listMode = false;
    bool m_resettingScrollBars = false;
    bool m_scrollBarsStale = false;   // changed while drawing was off
    int m_wheelRemainder = 0;
};

} // namespace platform

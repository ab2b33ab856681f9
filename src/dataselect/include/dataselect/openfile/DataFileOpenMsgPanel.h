#pragma once
// Takes the place of the log-file list when it is empty: its text (the
// window's Label) beside the warning icon in a framed box near the top-left
// corner.

#include "ui/controls/VxlCustom.h"

class CDataFileOpenMsgPanel : public CVxlCustom {
public:
    static constexpr int kBoxOffset = 8;
    static constexpr int kPadding = 4;

    CDataFileOpenMsgPanel();
    DWORD GetWndStyle() override;
    void OnLabelChanged() override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // Where the box and text go, worked out on the next paint.
    const RECT& GetBoxRect() const { return m_box; }
    const RECT& GetTextRect() const { return m_text; }

private:
    void Layout(HDC dc);
    void Paint();

    HICON m_icon;   // shared system icon, not owned
    bool m_layoutDirty = true;
    RECT m_box{};
    RECT m_text{};
    COLORREF m_boxColour;
};

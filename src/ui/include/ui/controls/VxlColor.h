#pragma once
// Colour controls of property pages and dialogs, both keeping their colour
// in the named property "Color" (text "red,green,blue").
//
// CVxlColor is a push button showing a small box of its colour and "..."
// right of an etched line. A click (mouse, or Enter or Space while focused)
// opens the system colour dialog on the colour, with custom colours shared
// by every colour button of the process; when ClickEvent has a handler the
// click fires it with (button, 0, 0) instead and the handler sets the colour.
// ColorChangedEvent fires with (button, 0, 0) after the colour changed.
// Layouts create it as "CVxlColor".
//
// CVxlColorSwatchCtrl only shows its colour: a filled square with a raised
// edge. Layouts create it as "CVxlColorSwatchCtrl".

#include <uxtheme.h>

#include "ui/controls/VxlCustom.h"
#include "ui/window/Event.h"

class CVxlColor : public CVxlCustom {
public:
    CVxlColor();
    ~CVxlColor() override;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // The click: the click handlers when there are any, else the colour
    // dialog.
    void OnClick();

    // The 16 custom colours of the colour dialog, shared by the process.
    static COLORREF* GetCustomColors();

    CCOLORREFProperty m_color;
    CEvent ColorChangedEvent;
    CEvent ClickEvent;

    // DrawFrameControl state bits of the button.
    static constexpr UINT kPushed = DFCS_PUSHED;
    static constexpr UINT kHot = DFCS_HOT;
    UINT GetDrawState() const { return m_drawState; }

private:
    void OnColorChanged();
    void SetStateBit(UINT bit, bool on);
    void Paint(HDC dc);
    void PaintSwatch(HDC dc, const RECT& swatch);
    void CloseTheme();
    bool ClientContains(LPARAM lParam);
    void OnKillFocus();
    // Enter and Space press the button like the mouse.
    void OnClickKeyDown();
    void OnClickKeyUp();
    void OnMouseMove(WPARAM buttons, LPARAM lParam);
    void OnLButtonDown();
    void OnLButtonUp(LPARAM lParam);

    UINT m_drawState = DFCS_BUTTONPUSH;
    bool m_armed = false;
    bool m_tracking = false;
    HTHEME m_theme = nullptr;   // owned
};

class CVxlColorSwatchCtrl : public CVxlCustom {
public:
    CVxlColorSwatchCtrl();
    ~CVxlColorSwatchCtrl() override;

    DWORD GetWndStyle() override { return CVxlWindow::GetWndStyle(); }
    DWORD GetWndExStyle() override { return CVxlWindow::GetWndExStyle(); }
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    CCOLORREFProperty m_color;

private:
    void OnColorChanged();
};

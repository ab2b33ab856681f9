#pragma once
// A text push button; it can be its dialog's default button. Layouts create
// it as "CVxlButton".

#include "platform/controls/Button.h"
#include "ui/window/Event.h"
#include "interfaces/window/IVxlPushButton.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlButton : public CVxlWindowImpl<CVxlButton, platform::ButtonT<CVxlWindow>>, public IVxlPushButton {
public:
    static platform::WindowClassInfo GetWndClassInfo();

    CVxlButton();

    // IVxlPushButton
    bool IsDefault() override { return m_default; }
    // Restyles an existing window as a default or a plain push button.
    void SetDefault(bool on) override;
    int GetId() override { return m_hWnd ? GetDlgCtrlID() : 0; }
    bool HasClickHandlers() override { return ClickEvent.HasHandlers(); }
    int Click(INT_PTR a, INT_PTR b) override;

    void CreateHwnd() override;
    DWORD GetWndStyle() override;
    DWORD GetWndExStyle() override { return CVxlWindow::GetWndExStyle(); }
    // Margins around the label measured in the window's font (or around the
    // icon), at least DefaultCX x DefaultCY unless shrunk to fit.
    void CalcDefaultSize() override;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    CBoolProperty m_shrinkToFitX;
    CBoolProperty m_shrinkToFitY;
    // The control id given to the window when it is created.
    CUINTProperty m_buttonID;
    // Fired with (CVxlButton*, 0, 0) when the button is clicked.
    CEvent ClickEvent;

protected:
    int m_marginX;
    int m_marginY;
    bool m_default = false;
};

#pragma once
// A button with a checked state: the common part of the check box and the
// radio button. The state can be set before the window exists and shows once
// it is created.

#include "platform/controls/Button.h"
#include "ui/window/Event.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlCheckableButton : public CVxlWindowImpl<CVxlCheckableButton, platform::ButtonT<CVxlWindow>> {
public:
    static platform::WindowClassInfo GetWndClassInfo();

    CVxlCheckableButton();

    // The window's state when there is a window (kept as the cached state),
    // else the cached state.
    bool GetCheck();
    void SetCheck(bool checked);

    void CreateHwnd() override;
    DWORD GetWndStyle() override { return CVxlWindow::GetWndStyle(); }
    DWORD GetWndExStyle() override { return CVxlWindow::GetWndExStyle(); }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // Fired with (the button, 0, 0) when the user clicks it, after the
    // system has toggled the check mark.
    CEvent ClickEvent;

protected:
    // The label's extent in the window's font plus the check mark's room, at
    // least DefaultCY high.
    void MeasureLabel();

    bool m_checked = false;
};

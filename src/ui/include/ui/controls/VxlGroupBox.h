#pragma once
// A labelled frame around a group of controls. The frame and its caption
// are a group-box button; the group's controls are windows of the group
// box's own parent window, placed over the frame, so that the button never
// sees their messages. They are still the group box's children in the
// framework: laid out inside the frame, shown, enabled and destroyed with
// it.

#include <windows.h>

#include "ui/window/VxlContainer.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlGroupBox : public CVxlWindowImpl<CVxlGroupBox, CVxlContainer> {
    using ImplBase = CVxlWindowImpl<CVxlGroupBox, CVxlContainer>;

public:
    // Room kept inside the frame; the top leaves room for the caption.
    static constexpr RECT kInsets = {8, 22, 8, 8};

    static platform::WindowClassInfo GetWndClassInfo();

    CVxlGroupBox() = default;

    // The parent's window: children ask their parent for the window to live
    // in and so become siblings of the frame.
    HWND GetHwnd() override { return GetParentHwnd(); }
    HWND GetFrameHwnd() const { return m_hWnd; }
    // The frame, then the children's windows, then the frame sent to the
    // bottom of the z-order so that the children are drawn over it.
    void CreateHwnd() override;
    DWORD GetWndStyle() override;
    DWORD GetWndExStyle() override { return WS_EX_TRANSPARENT | WS_EX_NOPARENTNOTIFY; }
    void DestroyWindow() override;
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    virtual RECT GetInsets() const { return kInsets; }

    // The children's preferred size plus the insets.
    void CalcDefaultSize() override;
    // The frame's client area in the parent window's coordinates, inside the
    // insets; false while the frame does not exist.
    bool GetClientRect(RECT* rect) override;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;
};

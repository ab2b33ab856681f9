#pragma once
// The host main frame's base: the docking frame with the rebar at the top,
// the status bar at the bottom, and the keyboard filter of the message loop
// that looks for accelerators from the focused window up.

#include "frame/docking/VxlDockFrame.h"

class CVxlAppDockFrame : public CVxlDockFrame {
public:
    CVxlAppDockFrame() = default;
    ~CVxlAppDockFrame() override;

    // Set before the window is created; the frame owns the bars from then on.
    void SetReBar(IVxlWindow* rebar);
    void SetStatusBar(IVxlWindow* statusBar);
    IVxlWindow* GetReBar() const noexcept { return m_rebar; }
    IVxlWindow* GetStatusBar() const noexcept { return m_statusBar; }

    // The message loop's filter: TRUE when a window from the message's
    // target up translated the key as an accelerator.
    BOOL PreTranslateMessage(MSG* message);

    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    // The status bar's owner-drawn panes are drawn by the bar itself: their
    // draw requests go back to it.
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    void DropBars();

    IVxlWindow* m_rebar = nullptr;       // owned
    IVxlWindow* m_statusBar = nullptr;   // owned
};

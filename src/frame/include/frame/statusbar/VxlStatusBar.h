#pragma once
// The host's status bar: the system status bar under a class of ours, with
// named panes. Each pane gets its fixed width plus a share of what is left
// of the bar's width, in proportion to its stretch weight.

#include <memory>
#include <vector>

#include "interfaces/host/IVxlStatusBar.h"
#include "platform/controls/StatusBarCtrl.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlStatusBarPane;

class CVxlStatusBar : public CVxlWindowImpl<CVxlStatusBar, platform::StatusBarCtrlT<CVxlWindow>>,
                      public IVxlStatusBar {
    using ImplBase = CVxlWindowImpl<CVxlStatusBar, platform::StatusBarCtrlT<CVxlWindow>>;

public:
    static constexpr UINT kControlId = 0xE801;
    // Parts the bar lays out; panes beyond them keep the index -1.
    static constexpr int kMaxParts = 16;

    static platform::WindowClassInfo GetWndClassInfo();

    CVxlStatusBar();
    ~CVxlStatusBar() override;

    // IVxlStatusBar
    IVxlStatusBarPane* FindPane(const char* name) override;
    int GetPaneCount() override { return static_cast<int>(m_panes.size()); }
    HWND GetHwnd() override { return m_hWnd; }

    void CreateHwnd() override;
    DWORD GetWndStyle() override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // Gives every pane its part from the current client width.
    void Layout();
    CVxlStatusBarPane* PaneAtPart(int part) const;

    CBoolProperty m_sizeGrip;

private:
    bool OnOwnerDraw(const DRAWITEMSTRUCT* item);

    std::vector<std::unique_ptr<CVxlStatusBarPane>> m_panes;
};

#pragma once
// The host main frame's menu bar: shows the framework menu model as a bar
// of buttons, one per top-level menu, with the actions' images in its
// popups; takes plug-in menus in and out again; and, as the frame's menu
// handler, passes menu commands and popup initialisation to the model.
// Its window is the control's window, which it subclasses.

#include <functional>
#include <utility>

#include "frame/commandbar/VxlCommandBarImpl.h"
#include "interfaces/host/IVxlCommandBar.h"
#include "interfaces/window/AppMessages.h"
#include "ui/menus/VxlMenuBar.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlCommandBarWindow : public CVxlWindowImpl<CVxlCommandBarWindow, CVxlWindow>,
                             public IMenuHandler,
                             public IVxlCommandBar {
public:
    static constexpr UINT kControlId = 0xEB00;
    // Rebuilds the buttons after menus were merged or unmerged.
    static constexpr UINT kMsgRefresh = kMsgCommandBarRefresh;
    static constexpr DWORD kControlStyle =
        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN;

    CVxlCommandBarWindow();
    // Destroys the window, then the control (with its images), then the menu
    // bar.
    ~CVxlCommandBarWindow() override;

    // IVxlWindow: the frame that carries the bar gives it its menu handler.
    IMenuHandler* GetMenuHandler() override { return this; }

    void CreateHwnd() override;
    // One button's width times the number of buttons, or the width of all
    // buttons when that is more, by the button height; at least DefaultCX x
    // DefaultCY.
    void CalcDefaultSize() override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // IMenuHandler
    bool ExecuteCommand(int commandId, int* result, const POINT* point) override;
    bool OnInitMenuPopup(HMENU menu) override;

    // IVxlCommandBar
    void AddMenu(IVxlMenu* menu) override;
    void LoadImages(IVxlMenu* menu, bool replace) override;
    void LoadActionImage(IVxlAction* action, bool replace) override;
    void MergeMenu(IVxlMenu* menu) override;
    void UnmergeMenu(IVxlMenu* menu) override;
    CVxlMenuBar* GetMenuBar() override { return m_menuBar.get(); }
    // A new menu bar of copies of the entries.
    void SetMenuBar(IVxlMenu* menuBar) override;
    int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, TPMPARAMS* exclude) override;

    // The bar's own menu bar, made by this module: the bar owns it from now
    // on, and one it replaces goes. Ignored when none.
    void SetMenuBar(std::unique_ptr<CVxlMenuBar> menuBar);

    CVxlCommandBarImpl* GetControl() const { return m_control; }
    void Refresh();
    // Called after each refresh: the buttons, and so the preferred size, may
    // have changed.
    void SetRefreshedHandler(std::function<void()> handler) { m_refreshed = std::move(handler); }

private:
    std::unique_ptr<CVxlMenuBar> m_menuBar;
    std::function<void()> m_refreshed;
    CVxlCommandBarImpl* m_control = nullptr;  // owned
};

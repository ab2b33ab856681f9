#pragma once
// The playback bar in the frame's "delvarer.data" band: the profile's data
// buttons (Start Animation among them) and a drop-down list of the ten
// animation rates, with the matching "An&imation Rate" menu. Both act on
// whichever animation controller the session's profile has made active.

#include <memory>

#include "ui/controls/ActionHandler.h"
#include "ui/controls/VxlView.h"

class CDelvarSession;
class CVxlAction;
class CVxlComboBox;
class CVxlPopupMenu;
class CVxlToolBar;
class IAnimationController;

class CPlaybackCtrl final : public CVxlView, public CActionHandler {
public:
    explicit CPlaybackCtrl(CDelvarSession* session);
    ~CPlaybackCtrl() override;

    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    HWND GetAcceleratorWindow() override { return m_hWnd; }
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // For the profile to fill with its buttons.
    CVxlToolBar* GetToolBar() const { return m_toolBar; }
    CVxlComboBox* GetRateList() const { return m_rates; }
    // "An&imation Rate": one checkable item per rate, made on first request.
    CVxlPopupMenu* GetRateMenu();
    // The list's selection and the menu's check follow the active
    // controller's rate.
    void RefreshRate();

private:
    IAnimationController* Controller() const;
    void RegisterToolTip();
    int OnRateSelected(INT_PTR, INT_PTR, INT_PTR);
    int OnRateKey(INT_PTR, INT_PTR key, INT_PTR);
    int OnRateAction(CVxlAction* action);

    CDelvarSession* m_session;         // not owned
    CVxlToolBar* m_toolBar;            // a child: the view deletes it
    CVxlComboBox* m_rates;             // a child: the view deletes it
    std::unique_ptr<CVxlPopupMenu> m_rateMenu;
    HWND m_toolTip = nullptr;
};

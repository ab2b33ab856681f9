#pragma once
// A tool bar over the system toolbar whose buttons stand for actions. A
// click sends the action's command id up the window tree to the action
// handlers; the buttons follow their actions' state, and the tool tips show
// each action's label and key.

#include <memory>
#include <vector>

#include "platform/controls/ToolBarCtrl.h"
#include "platform/gdi/CommandImages.h"
#include "ui/controls/IVxlToolBar.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlToolBar : public CVxlWindowImpl<CVxlToolBar, platform::ToolBarCtrlT<CVxlWindow>>, public IVxlToolBar {
    using ImplBase = CVxlWindowImpl<CVxlToolBar, platform::ToolBarCtrlT<CVxlWindow>>;
    using ToolBarBase = platform::ToolBarCtrlT<CVxlWindow>;

public:
    static platform::WindowClassInfo GetWndClassInfo();

    CVxlToolBar();
    ~CVxlToolBar() override;

    DWORD GetWndStyle() override;
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    // The width of all items and the height of the tallest, once the window
    // exists.
    void CalcDefaultSize() override;

    // IVxlToolBar
    IVxlToolBarButton* AddButton(std::unique_ptr<IVxlToolBarButton> button) override;
    std::unique_ptr<IVxlToolBarButton> RemoveButton(IVxlToolBarButton* button) override;
    int GetButtonCount() override { return static_cast<int>(m_buttons.size()); }
    IVxlToolBarButton* GetButton(int index) override { return m_buttons[static_cast<size_t>(index)].get(); }
    int IndexOfButton(IVxlToolBarButton* button) override;
    IVxlToolBarButton* FindButton(int commandId) override;
    void UpdateButton(IVxlToolBarButton* button, int what) override;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    // Puts the button into the control at the position (appended when
    // negative); false when it is there already or was refused.
    bool InsertButtonControl(IVxlToolBarButton* button, int position);
    // The image of the button's action, shared by every button of its id.
    int AddImage(IVxlToolBarButton* button);
    // One separator where neighbouring buttons ask for a break, none at the
    // ends.
    void UpdateSeparators();
    bool IsSeparatorAt(int index);
    bool WantsBreakBetween(int before, int after);
    int ControlButtonCount() { return ToolBarBase::GetButtonCount(); }
    LRESULT OnToolTipText(NMTTDISPINFOW* info);

    // In priority order.
    std::vector<std::unique_ptr<IVxlToolBarButton>> m_buttons;
    std::vector<int> m_imageKeys;                // command id of each image
    platform::CommandImages m_images;
};

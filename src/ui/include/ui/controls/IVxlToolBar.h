#pragma once
// A tool bar of buttons that stand for actions, and one such button.

#include <windows.h>
#include <commctrl.h>

#include <memory>

class IVxlAction;
class IVxlToolBarButton;

class IVxlToolBar {
public:
    // The tool bar takes the button, places it by its priority and hands
    // back where it is kept (null when there was none).
    virtual IVxlToolBarButton* AddButton(std::unique_ptr<IVxlToolBarButton> button) = 0;
    // The button is handed back to the caller; null when it is not here.
    virtual std::unique_ptr<IVxlToolBarButton> RemoveButton(IVxlToolBarButton* button) = 0;
    virtual int GetButtonCount() = 0;
    virtual IVxlToolBarButton* GetButton(int index) = 0;
    virtual int IndexOfButton(IVxlToolBarButton* button) = 0;
    virtual IVxlToolBarButton* FindButton(int commandId) = 0;
    // What to bring up to date: kUpdateState, kUpdateImage or both.
    virtual void UpdateButton(IVxlToolBarButton* button, int what) = 0;

    static constexpr int kUpdateState = 1;
    static constexpr int kUpdateImage = 2;

protected:
    ~IVxlToolBar() = default;
};

class IVxlToolBarButton {
public:
    virtual ~IVxlToolBarButton() = default;

    virtual int GetId() = 0;
    virtual int GetIndex() = 0;
    virtual IVxlAction* GetAction() = 0;
    virtual IVxlToolBar* GetToolBar() = 0;
    virtual void SetToolBar(IVxlToolBar* toolBar) = 0;
    virtual const wchar_t* GetText() = 0;
    virtual void SetText(const wchar_t* text) = 0;
    virtual const wchar_t* GetToolTip() = 0;
    virtual int GetImage() = 0;
    virtual void SetImage(int image) = 0;
    virtual int GetPriority() = 0;
    virtual void SetPriority(int priority) = 0;
    virtual bool GetBreakBefore() = 0;
    virtual void SetBreakBefore(bool on) = 0;
    virtual bool GetBreakAfter() = 0;
    virtual void SetBreakAfter(bool on) = 0;
    // The control's record of the button, brought up to date from the action.
    virtual TBBUTTON* GetButtonInfo() = 0;
};

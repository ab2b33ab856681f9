#pragma once
// A tool-bar button for an action: it observes the action and keeps its
// enabled and checked state, image, text and tool tip in step with it.

#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "ui/controls/IVxlToolBar.h"
#include "ui/properties/NamedProperties.h"
#include "ui/actions/VxlAction.h"

class CVxlToolBarButton : public IObserver, public IVxlToolBarButton {
public:
    CVxlToolBarButton(IVxlAction* action, bool breakBefore, bool breakAfter);
    ~CVxlToolBarButton() override;
    CVxlToolBarButton(const CVxlToolBarButton&) = delete;
    CVxlToolBarButton& operator=(const CVxlToolBarButton&) = delete;

    // IObserver
    void OnNotify(ISubject* subject, DWORD events) override;

    // IVxlToolBarButton
    int GetId() override { return m_button.idCommand; }
    int GetIndex() override { return m_toolBar ? m_toolBar->IndexOfButton(this) : -1; }
    IVxlAction* GetAction() override { return m_action; }
    IVxlToolBar* GetToolBar() override { return m_toolBar; }
    void SetToolBar(IVxlToolBar* toolBar) override { m_toolBar = toolBar; }
    // The first line of the action's label.
    const wchar_t* GetText() override;
    void SetText(const wchar_t* text) override { m_text = text ? text : L""; }
    // The first line of the label, then the key in parentheses.
    const wchar_t* GetToolTip() override;
    int GetImage() override { return m_button.iBitmap; }
    void SetImage(int image) override { m_button.iBitmap = image; }
    int GetPriority() override { return m_priority.GetValue(); }
    void SetPriority(int priority) override { m_priority = priority; }
    bool GetBreakBefore() override { return m_breakBefore.GetValue(); }
    void SetBreakBefore(bool on) override { m_breakBefore = on; }
    bool GetBreakAfter() override { return m_breakAfter.GetValue(); }
    void SetBreakAfter(bool on) override { m_breakAfter = on; }
    TBBUTTON* GetButtonInfo() override;

    virtual void SetToolTip(const wchar_t* text) { m_toolTip = text ? text : L""; }

    // The events a button observes: destruction, label or key, bitmap,
    // enabled and checked.
    static constexpr DWORD kObservedEvents = kNotifyDestroyed | CVxlAction::kLabelOrKeyChanged |
                                             CVxlAction::kBitmapChanged | CVxlAction::kEnabledSet |
                                             CVxlAction::kCheckedSet;

    CIntProperty m_priority;
    CBoolProperty m_breakBefore;
    CBoolProperty m_breakAfter;

private:
    IVxlToolBar* m_toolBar = nullptr;   // not owned
    IVxlAction* m_action;               // not owned; none once it is gone
    TBBUTTON m_button{};
    tstring m_toolTip;
    tstring m_text;
};

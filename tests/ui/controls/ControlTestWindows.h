#pragma once
// Hosts and stand-ins for the control tests: a top-level view (which
// reflects its children's notifications, as the views and dialogs that hold
// controls do), a control that records what is reflected to it, a dialog and
// a push button that record the default-button protocol, and an action
// handler whose parent can be chosen.

#include <string>
#include <vector>

#include "UiTestWindows.h"
#include "ui/controls/ActionHandler.h"
#include "interfaces/window/IVxlDialog.h"
#include "interfaces/window/IVxlPushButton.h"
#include "ui/controls/VxlView.h"

// A view that is a top-level window of width x height client pixels.
class TestViewRoot : public CVxlView {
public:
    explicit TestViewRoot(int width = 400, int height = 300) : m_width(width), m_height(height) {}

    DWORD GetWndStyle() override { return WS_POPUP | WS_CLIPCHILDREN; }
    void CreateHwnd() override
    {
        RECT place{30, 30, 30 + m_width, 30 + m_height};
        platform::WindowImpl<CVxlView, CVxlContainer, CVxlWindowTraits>::Create(nullptr, &place, L"control tests",
                                                                                 GetWndStyle(), GetWndExStyle());
    }
    IVxlDialog* GetDialog() override { return m_dialog ? m_dialog : CVxlView::GetDialog(); }

    IVxlDialog* m_dialog = nullptr;   // not owned

private:
    int m_width;
    int m_height;
};

// Keeps the messages reflected to it (the message number less 0x2000) and
// the tool-tip requests it receives; answers them with a fixed result.
class TestRecorder : public CVxlWindowImpl<TestRecorder, CVxlWindow> {
public:
    struct Seen {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"UiTests.Recorder";
        return info;
    }
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (mapId == 0 && (message == kMsgToolTipText || IsReflected(message))) {
            const UINT original = message == kMsgToolTipText ? message : message - platform::kReflectedBase;
            seen.push_back({original, wParam, lParam});
            result = answer;
            return true;
        }
        return CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
    }

    std::vector<Seen> seen;
    LRESULT answer = 0;

private:
    static bool IsReflected(UINT message)
    {
        return message >= platform::kReflectedBase && message < platform::kReflectedBase + WM_USER;
    }
};

struct TestPushButton : IVxlPushButton {
    bool isDefault = false;
    int id = 1;
    bool clickHandlers = true;
    int clicks = 0;

    bool IsDefault() override { return isDefault; }
    void SetDefault(bool on) override { isDefault = on; }
    int GetId() override { return id; }
    bool HasClickHandlers() override { return clickHandlers; }
    int Click(INT_PTR, INT_PTR) override
    {
        ++clicks;
        return 1;
    }
};

struct TestDialog : IVxlDialog {
    std::vector<IVxlPushButton*> defaults;   // every SetDefaultButton, in order

    CVxlWindow* GetWindow() override { return nullptr; }
    void Delete() override {}
    void SetDefaultButton(IVxlPushButton* button) override { defaults.push_back(button); }
};

// An action handler with a chosen parent, translating in a chosen window.
class TestChainHandler : public CActionHandler {
public:
    IActionHandler* GetParentHandler() override { return parent; }
    HWND GetAcceleratorWindow() override { return window; }

    IActionHandler* parent = nullptr;   // not owned
    HWND window = nullptr;
};

// Counts the runs of the actions it is bound to.
struct ActionCounter {
    int runs = 0;
    int lastId = 0;
    bool accept = true;
    int Run(CVxlAction* action)
    {
        ++runs;
        lastId = action->GetId();
        action->GetInvocation()->handled = accept;
        return 0;
    }
};

// Records the arguments of every firing of the events it is bound to.
struct EventLog {
    struct Fired {
        INT_PTR a;
        INT_PTR b;
        INT_PTR c;
    };
    std::vector<Fired> fired;
    int result = 0;
    int Record(INT_PTR a, INT_PTR b, INT_PTR c)
    {
        fired.push_back({a, b, c});
        return result;
    }
    std::unique_ptr<CEventHandler> Handler() { return MakeEventHandler(this, &EventLog::Record); }
};

#pragma once
// The command target mixed into windows, dialogs and documents: it runs a
// command, or translates a key into one, when one of its actions matches,
// and otherwise hands the request to its parent handler.

#include <windows.h>
#include <memory>

#include "ui/actions/ActionList.h"
#include "interfaces/window/WindowInterfaces.h"

class CActionHandler : public IActionHandler {
public:
    CActionHandler();
    virtual ~CActionHandler();
    CActionHandler(const CActionHandler&) = delete;
    CActionHandler& operator=(const CActionHandler&) = delete;

    CActionList* GetActions() override { return m_actions.get(); }
    // An enabled action of that id whose Execute accepts runs here; anything
    // else goes to the parent handler.
    bool ExecuteAction(int commandId) override;
    bool TranslateAccelerator(MSG* message) override;
    IActionHandler* GetParentHandler() override { return nullptr; }

    // The window whose keyboard messages the accelerators translate.
    virtual HWND GetAcceleratorWindow() = 0;

private:
    std::unique_ptr<CActionList> m_actions;
};

#include "ui/controls/ActionHandler.h"

CActionHandler::CActionHandler() : m_actions(std::make_unique<CActionList>()) {}

CActionHandler::~CActionHandler() = default;

bool CActionHandler::ExecuteAction(int commandId)
{
    if (CVxlAction* action = m_actions->FindAction(commandId); action && action->IsEnabled() && action->Execute())
        return true;
    IActionHandler* parent = GetParentHandler();
    return parent && parent->ExecuteAction(commandId);
}

// The key of a disabled command is not taken: it goes on to the parent
// handlers and, when none takes it, to the window with the focus.
bool CActionHandler::TranslateAccelerator(MSG* message)
{
    HACCEL table = m_actions->GetAcceleratorTable();
    HWND window = GetAcceleratorWindow();
    CVxlAction* action = message ? m_actions->FindKeyAction(*message) : nullptr;
    if (action && action->IsEnabled() && table && window && ::TranslateAcceleratorW(window, table, message)) return true;
    IActionHandler* parent = GetParentHandler();
    return parent && parent->TranslateAccelerator(message);
}

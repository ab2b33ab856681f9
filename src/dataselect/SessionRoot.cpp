/*
 * Adds a control to the session's root container or takes it out, with the data ports detached
 * during the change and attached again afterwards. Without a session or root nothing happens.
 */
#include "dataselect/SessionRoot.h"

#include "analysis/session/DelvarSession.h"
#include "display/controls/ControlContainer.h"

bool JoinSessionRoot(CDelvarSession* session, IControl* control)
{
    CControlContainer* root = session ? session->GetControlRoot() : nullptr;
    if (!root) return false;
    // The ports are bound again with the newcomer's references among them.
    root->DetachDataPorts();
    // The result is held back because the ports must be attached again even when adding fails.
    const bool added = root->AddControl(control);
    root->AttachDataPorts();
    return added;
}

void LeaveSessionRoot(CDelvarSession* session, IControl* control)
{
    CControlContainer* root = session ? session->GetControlRoot() : nullptr;
    if (!root) return;
    root->DetachDataPorts();
    root->RemoveControl(control);
    root->AttachDataPorts();
}

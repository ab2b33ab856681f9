#pragma once
// A session tool window's component joins the session's root container, so
// that its data-port references resolve against the active worksheet, and
// leaves it when the window goes.

class CDelvarSession;
class IControl;

// False when the session has no root or the root refuses the component.
bool JoinSessionRoot(CDelvarSession* session, IControl* control);
void LeaveSessionRoot(CDelvarSession* session, IControl* control);

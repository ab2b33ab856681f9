#pragma once
// The outermost container of a session's tree (unnamed, above the
// workbooks): it answers the components' questions about the session (its
// colours, channels and display switches).

#include "display/controls/ControlContainer.h"

class CDelvarSession;

class CSessionControlRoot final : public CControlContainer {
public:
    explicit CSessionControlRoot(CDelvarSession* session) : m_session(session) {}

    IControlSession* GetSession() override;
    CChannelProfile* GetChannelProfile() override;
    bool IsLocked() override;
    bool AreOverlaysEnabled() override;
    bool IsWorksheetSelectOpen() override;
    bool GetSingleColorForMain() override;
    IActionHandler* GetActionHandler() override;

private:
    CDelvarSession* m_session;   // owner of the workbooks that own this
};

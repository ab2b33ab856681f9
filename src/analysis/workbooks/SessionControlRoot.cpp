/*
 * Answers what the controls below the root ask about their session by passing each question to
 * m_session. Without a session the pointer queries give null and the yes-or-no queries give false,
 * so controls need no check of their own.
 */
#include "analysis/workbooks/SessionControlRoot.h"

#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/workbooks/WorksheetProfileHooks.h"

IControlSession* CSessionControlRoot::GetSession()
{
    return m_session;
}

CChannelProfile* CSessionControlRoot::GetChannelProfile()
{
    // Asking never makes the profile: that reads the session's channel files and
    // shows progress; the profile exists once data is attached.
    return m_session ? m_session->GetChannelProfile(false) : nullptr;
}

bool CSessionControlRoot::IsLocked()
{
    return m_session && m_session->IsLocked() != 0;
}

bool CSessionControlRoot::AreOverlaysEnabled()
{
    return m_session && m_session->AreOverlaysEnabled() != 0;
}

bool CSessionControlRoot::IsWorksheetSelectOpen()
{
    return m_session && m_session->IsWorksheetSelectOpen() != 0;
}

bool CSessionControlRoot::GetSingleColorForMain()
{
    return m_session && m_session->GetSingleColorForMain() != 0;
}

IActionHandler* CSessionControlRoot::GetActionHandler()
{
    // The cast gives null both for a missing profile and for one that does not implement the
    // hooks; either way there is no handler.
    auto* hooks = m_session ? dynamic_cast<IWorksheetProfileHooks*>(m_session->GetProfile()) : nullptr;
    return hooks ? hooks->GetProfileActionHandler() : nullptr;
}

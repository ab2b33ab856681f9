/*
 * Creates an analysis session for a project, initialises it before the caller can see it, and
 * hands it out as an ISession.
 */
#include "DelvarPlugin.h"

#include "analysis/session/DelvarSession.h"

bool CDelvarPlugin::CreateSession(IProject* project, ISession** session)
{
    if (!session) return false;
    platform::ComPtr<CDelvarSession> created = platform::MakeComObject<CDelvarSession>();
    if (!created) return false;
    created->Initialise(project, this);
    // QueryInterface adds the caller's reference, so the session outlives the local pointer.
    return SUCCEEDED(created->QueryInterface(__uuidof(ISession), reinterpret_cast<void**>(session))) && *session;
}

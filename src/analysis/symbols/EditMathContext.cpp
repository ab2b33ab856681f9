/*
 * Saves the profile item belonging to a changed maths block, if one is found, and then refreshes
 * the session's profile.
 */
#include "analysis/symbols/EditMathContext.h"

#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/session/DelvarSession.h"

void CEditMathContext::OnMathsChanged(CDataBlock* block)
{
    if (!m_session) return;
    CSessionChannelProfile* profile = m_session->GetChannelProfile(true);
    if (CSessionChannelProfile::CItem* item = profile ? profile->FindItem(block) : nullptr) item->Save();
    m_session->RefreshProfile();
}

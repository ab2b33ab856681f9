// Track profiles: the session's track window in the "Track" dock, shown
// from View > Track Window and made see-through around the track with
// View > Transparent Track Window.
#include "analysis/profile/DelvarProfile.h"

#include "analysis/profile/ProfileCommands.h"
#include "analysis/trackdisplays/TrackPosCtrl.h"
#include "interfaces/window/IVxlDockWindow.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"

using namespace profile_cmd;

void CDelvarProfile::CreateTrackWindow()
{
    if (!IsTrackProfile() || m_track || !m_session) return;
    m_track = std::make_unique<CTrackPosCtrl>(m_session);
    if (!m_track->GetGraph()) m_track.reset();
}

void CDelvarProfile::DestroyTrackWindow()
{
    m_track.reset();
}

void CDelvarProfile::UpdateTrackWindowActions()
{
    IVxlDockWindow* dock = m_track ? m_track->GetDock() : nullptr;
    const bool shown = dock && dock->IsVisible();
    if (CVxlAction* window = GetActions()->FindAction(kTrackWindow)) {
        window->SetEnabled(dock != nullptr);
        window->SetChecked(shown);
    }
    if (CVxlAction* transparent = GetActions()->FindAction(kTransparentTrackWindow)) {
        transparent->SetEnabled(shown);
        transparent->SetChecked(m_track && m_track->IsTransparent());
    }
}

int CDelvarProfile::OnTrackWindow(CVxlAction*)
{
    IVxlDockWindow* dock = m_track ? m_track->GetDock() : nullptr;
    if (!dock) return 0;
    const bool show = !dock->IsVisible();
    // A hidden track window is opaque when it comes back.
    if (!show) m_track->SetTransparent(false);
    dock->Show(show);
    UpdateTrackWindowActions();
    return 0;
}

int CDelvarProfile::OnTransparentTrackWindow(CVxlAction*)
{
    IVxlDockWindow* dock = m_track ? m_track->GetDock() : nullptr;
    if (!dock || !dock->IsVisible()) return 0;
    m_track->SetTransparent(!m_track->IsTransparent());
    UpdateTrackWindowActions();
    return 0;
}

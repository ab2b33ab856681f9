#include "dataselect/TrackWatcher.h"

#include <algorithm>
#include <cwctype>

#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "core/notifier/ObserverEvents.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "interfaces/plugin/IProject.h"
#include "tracks/Track.h"
#include "tracks/TrackGenerate.h"

namespace {

// Track names are told apart ignoring case.
tstring Upper(tstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towupper(c); });
    return text;
}

} // namespace

CDataSelectControl::CTrackWatcher::~CTrackWatcher()
{
    for (const auto& [track, uses] : m_uses) track->Unsubscribe(this, kNotifyDestroyed | kTrackChanged);
}

CDelvarTrackProfile* CDataSelectControl::CTrackWatcher::TrackProfile() const
{
    return m_session ? dynamic_cast<CDelvarTrackProfile*>(m_session->GetProfile()) : nullptr;
}

ITrack* CDataSelectControl::CTrackWatcher::FindTrack(CDataSource* source) const
{
    CDelvarTrackProfile* profile = TrackProfile();
    IProject* project = profile ? m_session->GetProject() : nullptr;
    tstring name;
    if (!project || !source || !profile->GetTrackName(source, name) || name.empty()) return nullptr;
    ITrack* track = project->OpenTrack(name.c_str());
    return track ? track : project->GetTrack(name.c_str());
}

void CDataSelectControl::CTrackWatcher::AddDataSource(CDataSource* source)
{
    ITrack* track = FindTrack(source);
    if (!track) return;
    m_trackOf[source] = track;
    // A map made here is made before the watcher listens to a track new to
    // it: the log has not reached the panels yet, so its laps take the new
    // sections at once, not later under the selection the user works with.
    auto* model = dynamic_cast<CTrack*>(track);
    if (model && model->HasNoMap() && Generate(model, source)) DivideLogsOn(track);
    if (m_uses[track]++ == 0) track->Subscribe(this, kNotifyDestroyed | kTrackChanged);
}

bool CDataSelectControl::CTrackWatcher::Generate(CTrack* track, CDataSource* source)
{
    ITrackGenerate* generate = TrackProfile()->CreateTrackGenerate(source);
    if (!generate) return false;
    generate->SetTrack(track);
    // The generator reads the log's laps while it changes the track: they
    // must not be divided again under it, only once it is done.
    m_generating = true;
    m_changedWhileGenerating = false;
    const bool made = generate->Generate() == 1;
    m_generating = false;
    generate->Release();
    return made || m_changedWhileGenerating;
}

void CDataSelectControl::CTrackWatcher::RemoveDataSource(CDataSource* source)
{
    const auto held = m_trackOf.find(source);
    if (held == m_trackOf.end()) return;
    ITrack* track = held->second;
    m_trackOf.erase(held);
    Release(track);
}

void CDataSelectControl::CTrackWatcher::Release(ITrack* track)
{
    auto counted = m_uses.find(track);
    if (counted == m_uses.end()) return;
    if (--counted->second > 0) return;
    counted->first->Unsubscribe(this, kNotifyDestroyed | kTrackChanged);
    m_uses.erase(counted);
}

void CDataSelectControl::CTrackWatcher::FollowVenue(CDataSource* source)
{
    CDelvarTrackProfile* profile = TrackProfile();
    tstring name;
    if (!profile || !source || !profile->GetTrackName(source, name)) name.clear();
    const auto held = m_trackOf.find(source);
    ITrack* track = held == m_trackOf.end() ? nullptr : held->second;
    if (track && Upper(track->GetName() ? track->GetName() : L"") == Upper(name)) return;
    if (!track && name.empty()) return;
    RemoveDataSource(source);
    AddDataSource(source);
}

ITrack* CDataSelectControl::CTrackWatcher::GetTrackOf(CDataSource* source) const
{
    const auto held = m_trackOf.find(source);
    return held == m_trackOf.end() ? nullptr : held->second;
}

int CDataSelectControl::CTrackWatcher::GetUses(ITrack* track) const
{
    const auto counted = m_uses.find(track);
    return counted == m_uses.end() ? 0 : counted->second;
}

void CDataSelectControl::CTrackWatcher::OnNotify(ISubject* subject, DWORD events)
{
    if (!subject || subject->GetTypeId() != kTrackTypeId) return;
    auto* track = static_cast<ITrack*>(subject);
    if (events & kNotifyDestroyed) {
        m_uses.erase(track);
        std::erase_if(m_trackOf, [track](const auto& held) { return held.second == track; });
        return;
    }
    if (!(events & kTrackChanged)) return;
    // The selections find their ranges again at once, not when the groups'
    // change reports arrive: a command taken in between (a report added)
    // would find no Main.
    if (m_generating)
        m_changedWhileGenerating = true;
    else if (DivideLogsOn(track))
        TrackProfile()->RefreshDataSelection();
}

bool CDataSelectControl::CTrackWatcher::DivideLogsOn(ITrack* track)
{
    CDelvarTrackProfile* profile = TrackProfile();
    if (!profile) return false;
    const tstring changed = Upper(track->GetName() ? track->GetName() : L"");
    const std::vector<CDataSource*> sources = m_sources;
    bool divided = false;
    for (CDataSource* source : sources) {
        CDataLayer* main = source->GetLayer(tstring());
        tstring name;
        if (main && profile->GetTrackName(source, name) && Upper(name) == changed) {
            profile->ApplyRangeRules(main->GetRangeBlock());
            divided = true;
        }
    }
    return divided;
}

// The track profile's hand-off to the track manager's editor, and the
// lateral-G settings its generators use.
#include "analysis/profile/DelvarProfile.h"

#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/session/DelvarSession.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "interfaces/chunks/IChunkReader.h"
#include "interfaces/chunks/IChunkWriter.h"
#include "interfaces/plugin/IProject.h"
#include "interfaces/plugin/IVivizOviPlugin.h"
#include "platform/com/ComPtr.h"
#include "tracks/TrackGenerate.h"

namespace {

// The same bit is defined again in TrackGenerate.cpp, so the two must change together.
constexpr DWORD kFlagSavesTracks = 0x40;
constexpr const char* kLatGChunk = "LatGTrackGen";

} // namespace

// The editor needs the track manager plugin, a Main range, a generator for the range's source and
// a track name. If one is missing the command ends quietly with 0.
int CDelvarTrackProfile::OnTrackEditor(CVxlAction*)
{
    CDelvarSession* session = GetSession();
    IProject* project = session ? session->GetProject() : nullptr;
    platform::ComPtr<IPlugin> plugin;
    platform::ComPtr<IVivizOviPlugin> manager;
    // The project hands out the plugin by its general interface. The manager stays null if the
    // plugin does not offer the one needed here.
    if (project && project->FindPlugin(kTrackManagerPluginName, &plugin) && plugin) plugin.As(manager);
    CRange* range = GetFirstRange();
    if (!manager || !range) return 0;
    CDataSource* source = range->GetDataSource();
    // May be null, for example for a rally source without a stage group. Otherwise this method
    // owns it and releases it below, whether or not the track was edited.
    ITrackGenerate* generate = CreateTrackGenerate(source);
    tstring name;
    // The project reads a track only by a plain file name.
    if (generate && GetTrackName(source, name)) {
        ITrack* track = OpenTrack(name);
        if (track && manager->EditTrack(track, generate)) TrackEdited(manager.Get(), track, name);
    }
    if (generate) generate->Release();
    return 0;
}

// The track is saved first if the profile's flag asks for it. Then each attached log that names
// the same track has its layer handled as if markers had been inserted, and one refresh at the end
// covers them all.
void CDelvarTrackProfile::TrackEdited(IVivizOviPlugin* manager, ITrack* track, const tstring& name)
{
    if (HasFlag(kFlagSavesTracks) && manager) manager->SaveTrack(track);
    CDelvarSession* session = GetSession();
    CSessionChannelProfile* channels = session ? session->GetChannelProfile(false) : nullptr;
    for (CDataSource* source : channels ? channels->GetAttachedDataSources() : std::vector<CDataSource*>()) {
        tstring logged;
        // Case is ignored, so logs naming "Oval" and "OVAL" both count as using the edited track.
        if (GetTrackName(source, logged) && _wcsicmp(logged.c_str(), name.c_str()) == 0)
            OnMarkersInserted(source->GetLayer(tstring()), false);
    }
    RefreshChannelProfile();
}

void CDelvarTrackProfile::LoadSettings(IChunkReader* reader)
{
    CDelvarProfile::LoadSettings(reader);
    // The reader itself keeps the position among its children, so the next one is asked of the
    // reader and not of the child.
    for (IChunkReader* child = reader ? reader->GetFirstChild() : nullptr; child; child = reader->GetNextChild()) {
        if (!child->IsNamed(kLatGChunk)) continue;
        tstring channel;
        // Read into a local first, so that a missing value leaves the current channel in place.
        if (child->ReadTString("LateralGChannel", channel)) m_lateralGChannel = channel;
        child->ReadBool("InverseLateralG", m_lateralGInverted);
        break;
    }
}

void CDelvarTrackProfile::SaveSettings(IChunkWriter* writer)
{
    CDelvarProfile::SaveSettings(writer);
    IChunkWriter* chunk = writer ? writer->CreateChild(kLatGChunk) : nullptr;
    if (!chunk) return;
    // Only settings that differ are written: a channel other than the default, ignoring case, and
    // the inversion when it is on.
    if (_wcsicmp(m_lateralGChannel.c_str(), GetDefaultLateralGChannel().c_str()) != 0)
        chunk->WriteTString("LateralGChannel", m_lateralGChannel);
    if (m_lateralGInverted) chunk->WriteBool("InverseLateralG", true);
}

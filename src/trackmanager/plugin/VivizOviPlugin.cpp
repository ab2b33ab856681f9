#include "trackmanager/plugin/VivizOviPlugin.h"

#include "core/AppContext.h"
#include "interfaces/host/HostServices.h"
#include "trackmanager/TrackOperations.h"
#include "trackmanager/dialogs/TrackEditDialog.h"
#include "trackmanager/session/VivizOviSession.h"
#include "tracks/Track.h"
#include "tracks/TrackGenerate.h"

namespace {

// Tracks reach the plug-in through their cross-module interface; only
// those made by this library's track class can be written.
CTrack* TrackOf(ITrack* track)
{
    return track ? dynamic_cast<CTrack*>(track) : nullptr;
}

// The reason a file was not written, for the host's log window.
void LogError(const tstring& error)
{
    IAppContext* context = GetAppContext();
    if (ILogMgr* log = context && !error.empty() ? context->GetLogMgr() : nullptr)
        log->Log(LogLevel::Error, L"%1!s!", error.c_str());
}

} // namespace

bool CVivizOviPlugin::CreateSession(IProject* project, ISession** session)
{
    if (!session) return false;
    *session = nullptr;
    auto created = platform::MakeComObject<CVivizOviSession>();
    created->Initialise(project, this);
    return SUCCEEDED(created->QueryInterface(__uuidof(ISession), reinterpret_cast<void**>(session))) && *session;
}

ITrack* CVivizOviPlugin::NewTrack()
{
    return CreateNumberedTrack(this);
}

ITrack* CVivizOviPlugin::OpenTrack(const wchar_t* path)
{
    return OpenTrackFile(path, this);
}

bool CVivizOviPlugin::GetFileChecksum(const wchar_t* path, unsigned* checksum)
{
    uint32_t crc = 0;
    if (!GetTrackFileChecksum(path, &crc)) return false;
    if (checksum) *checksum = crc;
    return true;
}

bool CVivizOviPlugin::SaveTrack(ITrack* track)
{
    CTrack* own = TrackOf(track);
    if (!own) return false;
    tstring error;
    const bool saved = SaveTrackFiles(own, error);
    LogError(error);
    return saved;
}

bool CVivizOviPlugin::ExportTrack(ITrack* track, const wchar_t* path)
{
    CTrack* own = TrackOf(track);
    if (!own) return false;
    tstring error;
    const bool exported = ExportTrackFile(own, path, error);
    LogError(error);
    return exported;
}

bool CVivizOviPlugin::EditTrack(ITrack* track, ITrackGenerateContext* context)
{
    CTrack* own = TrackOf(track);
    // Every context the analysis hands over is a generator.
    auto* generate = static_cast<ITrackGenerate*>(context);
    if (!own || !generate) return false;
    IAppContext* app = GetAppContext();
    // Sections are edited (and generated) on closed circuits only.
    return EditWorkingCopy<CTrackEditDialog>(*own, generate->IsClosedTrack(), app ? app->GetMainWindow() : nullptr,
                                             [generate](CTrackEditDialog& dialog) { dialog.AttachGenerator(generate); });
}

/*
 * Creates, opens, saves and exports tracks by way of the registry's importers and exporters. These
 * are shared objects, so a track is attached to one just for the block that does the reading or
 * writing. After a successful open or export the track receives the checksum of those same bytes,
 * which GetTrackFileChecksum can work out again from the file on disk.
 */
#include "trackmanager/TrackOperations.h"

#include "core/Crc32.h"
#include "core/prefs/PrefAccess.h"
#include "core/tpath.h"
#include "TrackManagerStrings.h"
#include "trackmanager/TrackFileTypeRegistry.h"
#include "tracks/Track.h"

namespace {

// Read, then counted up, by every new track of the process; never reset.
constinit int g_nextTrackNumber = 1;

// The checksum of the bytes just read or written: the file's own.
void StoreChecksum(CTrack* track, const std::string& bytes)
{
    // The cast keeps the 32 bits but not the sign: 0xFFFFFFFF is stored as -1, so convert back
    // before comparing with an unsigned checksum.
    track->SetChecksum(static_cast<int>(Crc32(bytes.data(), bytes.size())));
}

bool Export(CTrackExporter* exporter, CTrack* track, const tstring& path, tstring& error, std::string& bytes)
{
    bool written = false;
    {
        CAttachedTrack attached(exporter, track);
        written = exporter->Export(path.c_str(), bytes);
    }
    if (!written)
        error = FormatString(LoadResourceString(IDS_TRACKMGR_WRITE_FAILED).c_str(), path.c_str(),
                             exporter->GetLastError().c_str());
    return written;
}

} // namespace

CTrack* CreateNumberedTrack(IVivizOviPlugin* owner)
{
    const tstring name = FormatString(LoadResourceString(IDS_TRACKMGR_NEW_TRACK).c_str(), g_nextTrackNumber++);
    return new CTrack(name.c_str(), owner);
}

CTrack* OpenTrackFile(const wchar_t* path, IVivizOviPlugin* owner)
{
    if (!path) return nullptr;
    CTrackImporter* importer = CTrackFileTypeRegistry::Instance().FindImporter(path);
    if (!importer) return nullptr;
    tpath file(path);
    file.RemoveExtension();
    const tstring name = file.GetFileName();
    if (name.empty()) return nullptr;
    std::string bytes;
    // Everything that can fail without a track is tried before one is allocated, so only a failed
    // import has something to delete.
    if (!ReadTrackFile(path, bytes)) return nullptr;
    auto* track = new CTrack(name.c_str(), owner);
    bool read = false;
    {
        CAttachedTrack attached(importer, track);
        read = importer->ImportBytes(bytes);
    }
    // A failed import may already have filled part of the track, so the track is thrown away.
    if (!read) {
        delete track;
        return nullptr;
    }
    StoreChecksum(track, bytes);
    return track;
}

bool GetTrackFileChecksum(const wchar_t* path, uint32_t* checksum)
{
    std::string bytes;
    if (!ReadTrackFile(path, bytes)) return false;
    // A null checksum pointer turns the call into a test that the file can be read and is not
    // empty.
    if (checksum) *checksum = Crc32(bytes.data(), bytes.size());
    return true;
}

bool SaveTrackFiles(CTrack* track, tstring& error)
{
    error.clear();
    if (!track) return false;
    CTrackFileTypeRegistry& registry = CTrackFileTypeRegistry::Instance();
    CTrackExporter* exporter = registry.GetDefaultExporter();
    const tstring base = track->GetFilePath();
    if (!exporter || base.empty()) return false;
    const tstring path = base + L"." + exporter->GetExtension();
    std::string bytes;
    bool saved = Export(exporter, track, path, error, bytes);
    // The checksum is that of the main file; the bytes of the map copy below are not used for it.
    if (saved) StoreChecksum(track, bytes);

    const tstring folder = ReadPrefText(L"TrackMapFolder");
    // The second copy is written only when the preference is on and the named folder exists.
    if (ReadPrefInt(L"TrackEditExportVP1", 0) != 0 && !folder.empty() && tpath(folder).IsFolder()) {
        tpath map(folder);
        map.Append(track->GetName());
        const tstring mapPath = map.GetString() + L".vp1";
        if (CTrackExporter* older = registry.FindExporter(mapPath.c_str())) {
            tstring mapError;
            std::string mapBytes;
            if (!Export(older, track, mapPath, mapError, mapBytes)) {
                // The first error is kept. A failed copy makes the result false even though the
                // main file has been written.
                if (error.empty()) error = mapError;
                saved = false;
            }
        }
    }
    return saved;
}

bool ExportTrackFile(CTrack* track, const wchar_t* path, tstring& error)
{
    error.clear();
    // These early returns leave the error text empty; only a failed write fills it.
    if (!track || !path) return false;
    CTrackExporter* exporter = CTrackFileTypeRegistry::Instance().FindExporter(path);
    if (!exporter) return false;
    std::string bytes;
    if (!Export(exporter, track, path, error, bytes)) return false;
    StoreChecksum(track, bytes);
    return true;
}

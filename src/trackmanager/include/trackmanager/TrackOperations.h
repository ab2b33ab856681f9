#pragma once
// What the track manager plug-in does with tracks and their files: new
// tracks numbered for the process, tracks read from a file of any known
// format, the checksum of a file, and a track saved (its own .vt2 file, and
// the older map in the shared track-map folder when that is asked for) or
// exported to a path.

#include <cstdint>

#include "core/tstring.h"

class CTrack;
class IVivizOviPlugin;

// A new empty track named "New Track (<n>)", n counting from 1 in the
// process; the caller owns it.
CTrack* CreateNumberedTrack(IVivizOviPlugin* owner);
// The track read from the file by its extension, named after the file and
// carrying the file's checksum; none when no format reads it.
CTrack* OpenTrackFile(const wchar_t* path, IVivizOviPlugin* owner);
// The CRC-32 of the whole file; false for a missing or empty file.
bool GetTrackFileChecksum(const wchar_t* path, uint32_t* checksum);
// Writes the track's .vt2 file into its folder, then, when the preference
// TrackEditExportVP1 is set and the folder of TrackMapFolder exists, its
// .vp1 map there. False with the reason when a file was not written; the
// checksum is taken of the .vt2 file when that was written.
bool SaveTrackFiles(CTrack* track, tstring& error);
// Writes the track in the format of the path's extension.
bool ExportTrackFile(CTrack* track, const wchar_t* path, tstring& error);

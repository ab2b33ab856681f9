#pragma once
// The track manager plug-in's track services, asked of the plug-in named
// "Vexlo.VivizOvi" with QueryInterface. Tracks handed out are new objects
// the caller owns (and frees with ITrack::Delete); tracks handed in stay the
// caller's.

#include <objbase.h>

#include "interfaces/plugin/IPlugin.h"
#include "interfaces/plugin/Track.h"

// The analysis profile's track generation, handed to the track editor for
// its "Generate" commands; made and released by the caller around EditTrack.
// Its operations (ITrackGenerate) name the tracks' own classes and are
// declared with them.
class ITrackGenerateContext {
protected:
    ~ITrackGenerateContext() = default;
};

MIDL_INTERFACE("1EA0064B-EECE-416E-A3EA-F43777EE6F15")
IVivizOviPlugin : public IPlugin {
    // A new empty track named "New Track (<n>)", n counting from 1 in the
    // process.
    virtual ITrack* STDMETHODCALLTYPE NewTrack() = 0;
    // The track read from the file (".vt2" or ".vp1", by the extension),
    // named after the file; none when the file is missing or unreadable.
    virtual ITrack* STDMETHODCALLTYPE OpenTrack(const wchar_t* path) = 0;
    // The CRC-32 of the whole file; false for a missing or empty file.
    virtual bool STDMETHODCALLTYPE GetFileChecksum(const wchar_t* path, unsigned* checksum) = 0;
    // Writes the track's own file in its folder (and the older map file
    // when the preferences ask for it); false when a file was not written,
    // which the plug-in also reports in the host's log.
    virtual bool STDMETHODCALLTYPE SaveTrack(ITrack* track) = 0;
    // Writes the track in the format of the path's extension.
    virtual bool STDMETHODCALLTYPE ExportTrack(ITrack* track, const wchar_t* path) = 0;
    // Runs the track editor on a copy of the track, offering generation
    // through the generator; true when the user confirmed it and the track
    // was changed. False, changing nothing, without either.
    virtual bool STDMETHODCALLTYPE EditTrack(ITrack* track, ITrackGenerateContext* generate) = 0;
};
__CRT_UUID_DECL(IVivizOviPlugin, 0x1ea0064b, 0xeece, 0x416e, 0xa3, 0xea, 0xf4, 0x37, 0x77, 0xee, 0x6f, 0x15)

// The name under which the host finds the track manager plug-in.
inline constexpr const wchar_t* kTrackManagerPluginName = L"Vexlo.VivizOvi";

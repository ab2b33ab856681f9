#pragma once
// The track manager plug-in object: its name, product, maker and version
// from the library's version block, its icon, and the track services the
// host and the analysis plug-in ask of it.

#include "core/PluginObject.h"
#include "interfaces/plugin/IVivizOviPlugin.h"

// The plug-in's icon in the library's resources.
constexpr int kVivizOviPluginIconId = 6011;

class CVivizOviPlugin : public CPluginObject<IVivizOviPlugin, kVivizOviPluginIconId> {
public:
    // A track manager session for the project (a CVivizOviSession).
    bool STDMETHODCALLTYPE CreateSession(IProject* project, ISession** session) override;

    ITrack* STDMETHODCALLTYPE NewTrack() override;
    ITrack* STDMETHODCALLTYPE OpenTrack(const wchar_t* path) override;
    bool STDMETHODCALLTYPE GetFileChecksum(const wchar_t* path, unsigned* checksum) override;
    bool STDMETHODCALLTYPE SaveTrack(ITrack* track) override;
    bool STDMETHODCALLTYPE ExportTrack(ITrack* track, const wchar_t* path) override;
    bool STDMETHODCALLTYPE EditTrack(ITrack* track, ITrackGenerateContext* context) override;
};

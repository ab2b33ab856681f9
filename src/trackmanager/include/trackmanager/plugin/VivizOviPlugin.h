#pragma once
// The track manager plug-in object: its name, product, maker and version
// from the library's version block, its icon, and the track services the
// host and the analysis plug-in ask of it.

#include "core/PluginVersionInfo.h"
#include "interfaces/plugin/IVivizOviPlugin.h"
#include "platform/com/ComObject.h"

// The plug-in's icon in the library's resources.
constexpr int kVivizOviPluginIconId = 6011;

class CVivizOviPlugin : public platform::ComObject<platform::ComAlso<IVivizOviPlugin, IPlugin>> {
public:
    CVivizOviPlugin();

    const wchar_t* STDMETHODCALLTYPE GetName() override { return m_version.GetInternalName().c_str(); }
    const wchar_t* STDMETHODCALLTYPE GetProductName() override { return m_version.GetProductName().c_str(); }
    const wchar_t* STDMETHODCALLTYPE GetCompanyName() override { return m_version.GetCompanyName().c_str(); }
    const wchar_t* STDMETHODCALLTYPE GetVersion() override { return m_version.GetFileVersion().c_str(); }
    const wchar_t* STDMETHODCALLTYPE GetModulePath() override { return m_version.GetModulePath().c_str(); }
    // A track manager session for the project (a CVivizOviSession).
    bool STDMETHODCALLTYPE CreateSession(IProject* project, ISession** session) override;

    ITrack* STDMETHODCALLTYPE NewTrack() override;
    ITrack* STDMETHODCALLTYPE OpenTrack(const wchar_t* path) override;
    bool STDMETHODCALLTYPE GetFileChecksum(const wchar_t* path, unsigned* checksum) override;
    bool STDMETHODCALLTYPE SaveTrack(ITrack* track) override;
    bool STDMETHODCALLTYPE ExportTrack(ITrack* track, const wchar_t* path) override;
    bool STDMETHODCALLTYPE EditTrack(ITrack* track, ITrackGenerateContext* context) override;

    // Icon 6011 at the system's icon size; owned by the object.
    HICON GetIcon() const { return m_icon; }

protected:
    ~CVivizOviPlugin() override;

private:
    CPluginVersionInfo m_version;
    HICON m_icon = nullptr;
};

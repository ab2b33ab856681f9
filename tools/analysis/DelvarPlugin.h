#pragma once
// The analysis plug-in object: its name, product, maker and version from the
// library's version block, its icon, and one analysis session per project.

#include "core/PluginVersionInfo.h"
#include "interfaces/plugin/IPlugin.h"
#include "platform/com/ComObject.h"

MIDL_INTERFACE("AEF7DD4A-B20D-4147-AEF8-68BA8CE3F906")
IDelvarPlugin : public IPlugin {};
__CRT_UUID_DECL(IDelvarPlugin, 0xaef7dd4a, 0xb20d, 0x4147, 0xae, 0xf8, 0x68, 0xba, 0x8c, 0xe3, 0xf9, 0x06)

class CDelvarPlugin : public platform::ComObject<platform::ComAlso<IDelvarPlugin, IPlugin>> {
public:
    CDelvarPlugin();

    const wchar_t* STDMETHODCALLTYPE GetName() override { return m_version.GetInternalName().c_str(); }
    const wchar_t* STDMETHODCALLTYPE GetProductName() override { return m_version.GetProductName().c_str(); }
    const wchar_t* STDMETHODCALLTYPE GetCompanyName() override { return m_version.GetCompanyName().c_str(); }
    const wchar_t* STDMETHODCALLTYPE GetVersion() override { return m_version.GetFileVersion().c_str(); }
    const wchar_t* STDMETHODCALLTYPE GetModulePath() override { return m_version.GetModulePath().c_str(); }
    bool STDMETHODCALLTYPE CreateSession(IProject* project, ISession** session) override;

    // Icon 6002 at the system's icon size; owned by the object.
    HICON GetIcon() const { return m_icon; }

protected:
    ~CDelvarPlugin() override;

private:
    CPluginVersionInfo m_version;
    HICON m_icon = nullptr;
};

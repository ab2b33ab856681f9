#pragma once
// What every plug-in object has: its name, product, maker, version and path
// from the library's version block, and the library's icon of that id at
// the system's icon size, owned by the object.

#include "core/PluginVersionInfo.h"
#include "interfaces/plugin/IPlugin.h"
#include "platform/ModuleInstance.h"
#include "platform/com/ComObject.h"
#include "platform/gdi/Icon.h"

template <class Interface, int IconId>
class CPluginObject : public platform::ComObject<platform::ComAlso<Interface, IPlugin>> {
public:
    const wchar_t* STDMETHODCALLTYPE GetName() override { return m_version.GetInternalName().c_str(); }
    const wchar_t* STDMETHODCALLTYPE GetProductName() override { return m_version.GetProductName().c_str(); }
    const wchar_t* STDMETHODCALLTYPE GetCompanyName() override { return m_version.GetCompanyName().c_str(); }
    const wchar_t* STDMETHODCALLTYPE GetVersion() override { return m_version.GetFileVersion().c_str(); }
    const wchar_t* STDMETHODCALLTYPE GetModulePath() override { return m_version.GetModulePath().c_str(); }

    HICON GetIcon() const { return m_icon; }

protected:
    CPluginObject()
    {
        m_icon.LoadIcon(platform::ModuleInstance(), MAKEINTRESOURCEW(IconId), ::GetSystemMetrics(SM_CXICON),
                        ::GetSystemMetrics(SM_CYICON));
    }

private:
    CPluginVersionInfo m_version;
    platform::Icon m_icon;
};

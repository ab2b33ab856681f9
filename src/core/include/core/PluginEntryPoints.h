#pragma once
// The bodies of the plug-in exports every plug-in library has: the libraries
// it holds from VxlInitialisePlugin to VxlFinalisePlugin (never a static
// object, whose destructor would run under the loader lock), and the plug-in
// object handed out by VxlCreatePlugin.

#include <objbase.h>

#include "core/AppContext.h"
#include "interfaces/plugin/IPlugin.h"
#include "platform/com/ComObject.h"

// Holds the host's context for its lifetime; none given means the module's
// own.
class CHostContextScope {
public:
    explicit CHostContextScope(IAppContext* context) : m_held(SetAppContext(context) && context) {}
    ~CHostContextScope() { SetAppContext(nullptr); }
    CHostContextScope(const CHostContextScope&) = delete;
    CHostContextScope& operator=(const CHostContextScope&) = delete;
    bool IsHostContext() const { return m_held; }

private:
    bool m_held;
};

// Starts the libraries on the first call; a later call (the host's plug-in
// manager made again while the library stays mapped) only takes the context.
// Non-zero when the host's context is held.
template <class Libraries>
int InitialisePluginLibraries(Libraries*& held, IAppContext* context)
{
    if (!held) {
        held = new Libraries(context);
        return held->HoldsHostContext() ? 1 : 0;
    }
    return SetAppContext(context) && context ? 1 : 0;
}

template <class Libraries>
int FinalisePluginLibraries(Libraries*& held)
{
    delete held;
    held = nullptr;
    return 1;
}

// A new plug-in object as IPlugin in *out; 0, *out none, when there is no
// out pointer or the object cannot be made.
template <class Plugin>
int HandOutPluginObject(void** out)
{
    if (!out) return 0;
    *out = nullptr;
    auto* plugin = platform::CreateComObject<Plugin>();
    if (!plugin) return 0;
    plugin->AddRef();
    const HRESULT hr = plugin->QueryInterface(__uuidof(IPlugin), out);
    plugin->Release();
    if (FAILED(hr) || !*out) {
        *out = nullptr;
        return 0;
    }
    return 1;
}

// The exports every plug-in library has: the three the host calls, holding
// the Libraries from VxlInitialisePlugin to VxlFinalisePlugin and handing out
// a Plugin object, and the COM server's two of a library that serves no
// class (its objects come only from VxlCreatePlugin) and is never unloaded
// by COM. The library's .def file lists them.
#define VEXLO_PLUGIN_ENTRY_POINTS(Libraries, Plugin)                                                            \
    namespace {                                                                                                 \
    constinit Libraries* g_pluginLibraries = nullptr;                                                           \
    }                                                                                                           \
    extern "C" int __cdecl VxlInitialisePlugin(IAppContext* context)                                            \
    {                                                                                                           \
        return InitialisePluginLibraries(g_pluginLibraries, context);                                           \
    }                                                                                                           \
    extern "C" int __cdecl VxlCreatePlugin(void** out) { return HandOutPluginObject<Plugin>(out); }             \
    /* Nothing of the library reaches the host's services after this. */                                       \
    extern "C" int __cdecl VxlFinalisePlugin() { return FinalisePluginLibraries(g_pluginLibraries); }           \
    STDAPI DllCanUnloadNow() { return S_FALSE; }                                                                \
    STDAPI DllGetClassObject(REFCLSID, REFIID, void** out)                                                      \
    {                                                                                                           \
        if (out) *out = nullptr;                                                                                \
        return CLASS_E_CLASSNOTAVAILABLE;                                                                       \
    }                                                                                                           \
    BOOL WINAPI DllMain(HINSTANCE, DWORD, void*) { return TRUE; }

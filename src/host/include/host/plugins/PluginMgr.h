#pragma once
// The host's side of the plug-in binding: every "Vexlo.*.dll" of the
// plug-ins folder is loaded, initialised with the application context and
// asked for its plug-in object; the plug-ins that yield one are kept, in load
// order, until the manager is destroyed.

#include <windows.h>

#include <memory>
#include <vector>

#include "core/tstring.h"
#include "interfaces/plugin/IPlugin.h"
#include "interfaces/plugin/PluginExports.h"

// One plug-in library.
class CPlugin {
public:
    // Loads the library, binds its exports and initialises it.
    explicit CPlugin(const tstring& path);
    // Releases the object, then finalises an initialised library. A library
    // that yielded no object is also unloaded.
    virtual ~CPlugin();
    CPlugin(const CPlugin&) = delete;
    CPlugin& operator=(const CPlugin&) = delete;

    // The object, created on the first call after a successful initialiser.
    IPlugin* GetPlugin();
    int GetInitResult() const { return m_initResult; }
    const tstring& GetPath() const { return m_path; }

private:
    tstring m_path;
    HMODULE m_module = nullptr;
    int m_initResult = 0;
    IPlugin* m_plugin = nullptr;  // one reference
    bool m_createTried = false;
    VxlInitialisePluginFn m_initialise = nullptr;
    VxlCreatePluginFn m_create = nullptr;
    VxlFinalisePluginFn m_finalise = nullptr;
};

class CPluginMgr {
public:
    // The manager, built (and its plug-ins loaded) on the first call.
    static CPluginMgr* Instance();
    // Releases and finalises every plug-in in load order; a later Instance
    // builds a new manager.
    static void Destroy();

    virtual ~CPluginMgr();

    int GetCount() const { return static_cast<int>(m_plugins.size()); }
    CPlugin* GetEntry(int index) const;
    IPlugin* GetPlugin(int index) const;
    // The first plug-in whose name equals the name exactly, with case.
    CPlugin* FindEntry(const wchar_t* name) const;
    IPlugin* FindPlugin(const wchar_t* name) const;

    // The folder plug-ins are loaded from: the preference when it lies
    // inside the program's folder tree, else the "Plugins" folder beside
    // the program.
    static tstring PluginsFolder();

private:
    CPluginMgr();
    void Load();

    std::vector<std::unique_ptr<CPlugin>> m_plugins;
};

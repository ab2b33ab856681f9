/*
 * Loads plug-in libraries from one folder and hands out the IPlugin object each of them creates.
 * CPlugin wraps a single library: its constructor loads and initialises it, GetPlugin creates the
 * object on first use, and the destructor releases that object and finalises the library.
 * CPluginMgr is a shared instance made by the first Instance call; its constructor scans the
 * folder and keeps just the libraries that yielded an object, and the index and name lookups build
 * on that.
 */
#include "host/plugins/PluginMgr.h"

#include <shlwapi.h>

#include "core/AppContext.h"
#include "core/prefs/PrefAccess.h"
#include "host/log/LogMgr.h"
#include "core/tpath.h"

namespace {

CPluginMgr*& TheManager()
{
    static CPluginMgr* manager = nullptr;
    return manager;
}

tstring FullPath(const tstring& path)
{
    if (path.empty()) return tstring();
    wchar_t full[MAX_PATH] = {};
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    // GetFullPathNameW returns 0 on failure and the needed size when the buffer is too small. Both
    // cases give an empty path, which IsInsideFolder refuses.
    if (length == 0 || length >= MAX_PATH) return tstring();
    tstring result(full);
    while (result.size() > 3 && result.back() == L'\\') result.pop_back();
    return result;
}

// Whether the folder is the base folder or lies below it.
bool IsInsideFolder(const tstring& folder, const tstring& base)
{
    if (folder.empty() || base.empty() || folder.size() < base.size()) return false;
    if (_wcsnicmp(folder.c_str(), base.c_str(), base.size()) != 0) return false;
    // The match must end at a separator. With base C:\App, the folder C:\App\Plugins has a
    // backslash at index 6 and passes, while C:\Apple has an l there and fails. A base that itself
    // ends in a backslash, such as a drive root, needs no further separator.
    return folder.size() == base.size() || folder[base.size()] == L'\\' || base.back() == L'\\';
}

tstring ProgramFolder()
{
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    return tpath(tstring(module)).GetFolder().GetString();
}


} // namespace

CPlugin::CPlugin(const tstring& path) : m_path(path)
{
    m_module = LoadLibraryW(path.c_str());
    if (!m_module) return;
    m_initialise = reinterpret_cast<VxlInitialisePluginFn>(GetProcAddress(m_module, kVxlInitialisePluginName));
    m_create = reinterpret_cast<VxlCreatePluginFn>(GetProcAddress(m_module, kVxlCreatePluginName));
    m_finalise = reinterpret_cast<VxlFinalisePluginFn>(GetProcAddress(m_module, kVxlFinalisePluginName));
    // GetPlugin creates nothing unless this result is non-zero.
    if (m_initialise) m_initResult = m_initialise(GetAppContext());
}

CPlugin::~CPlugin()
{
    const bool kept = m_plugin != nullptr;
    // The object is released before m_finalise runs, so its library is still initialised while it
    // goes away.
    if (m_plugin) m_plugin->Release();
    // A library whose initialiser answered 0 (or that has none) was never
    // initialised, so it is not finalised either.
    if (m_initResult != 0 && m_finalise) m_finalise();
    // Kept plug-ins stay mapped until the process ends: objects they handed
    // out may still be referenced. One that yielded nothing goes now.
    if (!kept && m_module) FreeLibrary(m_module);
}

IPlugin* CPlugin::GetPlugin()
{
    if (!m_plugin && !m_createTried && m_initResult != 0 && m_create) {
        // Set before the call, so a factory that fails once is not asked again.
        m_createTried = true;
        IPlugin* created = nullptr;
        // A factory may answer 0 and still hand back an object; that one is released instead of
        // kept.
        if (m_create(&created) != 0) m_plugin = created;
        else if (created) created->Release();
    }
    return m_plugin;
}

CPluginMgr* CPluginMgr::Instance()
{
    CPluginMgr*& manager = TheManager();
    if (!manager) manager = new CPluginMgr;
    return manager;
}

void CPluginMgr::Destroy()
{
    delete TheManager();
    TheManager() = nullptr;
}

CPluginMgr::CPluginMgr()
{
    Load();
}

CPluginMgr::~CPluginMgr()
{
    for (auto& plugin : m_plugins) plugin.reset();
}

tstring CPluginMgr::PluginsFolder()
{
    const tstring programFolder = FullPath(ProgramFolder());
    const tstring fallback = tpath(programFolder, L"Plugins").GetString();
    const tstring configured = ReadPrefText(L"DirectoriesPluginsFolder");
    const tstring full = FullPath(configured);
    if (IsInsideFolder(full, programFolder)) return full;
    LogText(LogLevel::Warning, FormatString(L"Plug-ins are loaded from %s only; the folder \"%s\" is not used.",
                                            fallback.c_str(), configured.c_str()));
    return fallback;
}

void CPluginMgr::Load()
{
    tpath_list paths;
    tpath(PluginsFolder()).FindFiles(L"Vexlo.*.dll", paths, false);
    for (const tpath& path : paths) {
        auto plugin = std::make_unique<CPlugin>(path.GetString());
        // An entry that is not moved into the list is destroyed at the end of this pass, which
        // unloads its library.
        if (plugin->GetPlugin()) m_plugins.push_back(std::move(plugin));
    }
}

CPlugin* CPluginMgr::GetEntry(int index) const
{
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_plugins[static_cast<size_t>(index)].get();
}

IPlugin* CPluginMgr::GetPlugin(int index) const
{
    CPlugin* entry = GetEntry(index);
    return entry ? entry->GetPlugin() : nullptr;
}

CPlugin* CPluginMgr::FindEntry(const wchar_t* name) const
{
    if (!name) return nullptr;
    for (const auto& plugin : m_plugins) {
        // GetPlugin is not null here: Load kept the entry only after it had returned an object,
        // and m_plugin is not cleared while the entry lives.
        const wchar_t* own = plugin->GetPlugin()->GetName();
        if (own && wcscmp(own, name) == 0) return plugin.get();
    }
    return nullptr;
}

IPlugin* CPluginMgr::FindPlugin(const wchar_t* name) const
{
    CPlugin* entry = FindEntry(name);
    return entry ? entry->GetPlugin() : nullptr;
}

/*
 * Owns the preferences of one group, keyed by id, and builds the registry key path they share; the
 * name Analysis with version 1.0 gives SOFTWARE\Vexlo\Analysis\1.0.
 */
#include "host/prefs/PrefGroup.h"

CPrefGroup::CPrefGroup(const wchar_t* id, const wchar_t* registryName, const wchar_t* version)
    : m_id(id), m_keyPath(L"SOFTWARE\\Vexlo")
{
    if (registryName && *registryName) m_keyPath += tstring(L"\\") + registryName;
    if (version && *version) m_keyPath += tstring(L"\\") + version;
}

void CPrefGroup::AddPref(std::unique_ptr<CPref> pref)
{
    pref->SetGroup(this);
    const tstring id = pref->GetId();
    // The id is copied out beforehand because pref is moved here; a second preference with an id
    // already present is not added.
    m_prefs.emplace(id, std::move(pref));
}

CPref* CPrefGroup::FindPref(const tstring& id) const
{
    const auto found = m_prefs.find(id);
    return found == m_prefs.end() ? nullptr : found->second.get();
}

void CPrefGroup::Load(const CPrefRegistry& registry)
{
    if (m_loaded) return;
    ForEach([](CPref& pref) { pref.ResetToDefault(); });
    // Hive 2, the local machine, is read before hive 1, the current user, so a user's value
    // overrides the machine's, and both override the default.
    ForEach([&](CPref& pref) { pref.Load(registry, 2); });
    ForEach([&](CPref& pref) { pref.Load(registry, 1); });
    m_loaded = true;
}

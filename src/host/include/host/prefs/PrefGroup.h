#pragma once
// A group of preferences under one registry key: "SOFTWARE\Vexlo", then the
// group's registry name and its version, each when not empty.

#include <map>
#include <memory>

#include "core/tstring.h"
#include "host/prefs/Pref.h"

class CPrefGroup {
public:
    CPrefGroup(const wchar_t* id, const wchar_t* registryName, const wchar_t* version);

    const wchar_t* GetId() const { return m_id; }
    const tstring& GetKeyPath() const { return m_keyPath; }
    bool IsLoaded() const { return m_loaded; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }

    // Takes ownership; the group becomes the preference's group. A second
    // preference with an id already present is dropped.
    void AddPref(std::unique_ptr<CPref> pref);
    CPref* FindPref(const tstring& id) const;
    // Defaults, then HKEY_LOCAL_MACHINE, then HKEY_CURRENT_USER.
    void Load(const CPrefRegistry& registry);

    template <class F>
    void ForEach(F&& visit) const
    {
        for (const auto& [id, pref] : m_prefs) visit(*pref);
    }

private:
    const wchar_t* m_id;
    tstring m_keyPath;
    std::map<tstring, std::unique_ptr<CPref>> m_prefs;
    bool m_loaded = false;
};

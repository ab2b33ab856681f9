#pragma once
// The projects worked on most recently, newest first, at most ten, kept in
// the registry under the current user: one subkey per entry named by its
// index ("0" the newest) with the values "Path", "Name" and "LastOpened".

#include <windows.h>

#include <cstdint>
#include <vector>

#include "core/tpath.h"
#include "core/tstring.h"

inline constexpr size_t kMaxRecentProjects = 10;

struct CRecentProject {
    static constexpr DWORD kPathValid = 1;
    static constexpr DWORD kNameValid = 2;

    explicit CRecentProject(const tpath& projectPath) : path(projectPath) {}

    DWORD flags = kPathValid;
    tpath path;
    tstring name;
    int64_t lastOpened = 0;  // seconds since 1970, UTC; 0 when unknown
};

class CRecentProjects {
public:
    // keyPath: the key below HKEY_CURRENT_USER.
    explicit CRecentProjects(tstring keyPath) : m_keyPath(std::move(keyPath)) {}

    // Rebuilds the list from the registry; entries whose file is gone, or
    // whose Path is missing, too long or empty, are left out.
    void Load();
    // Rewrites the key from the list. False when the key cannot be created.
    bool Save() const;
    // Puts the project at the head, dated now (or at the time given).
    void Add(const tstring& projectPath, const tstring& name, int64_t now = -1);
    void Sort();

    const std::vector<CRecentProject>& Entries() const { return m_entries; }
    const tstring& KeyPath() const { return m_keyPath; }

    // Registry values as the list accepts them: a string (not expanded)
    // that fits 500 characters, and a time of exactly 8 bytes.
    static bool ReadRegistryString(HKEY key, const wchar_t* name, tstring& text);
    static bool ReadRegistryTime(HKEY key, const wchar_t* name, int64_t& time);

private:
    tstring m_keyPath;
    std::vector<CRecentProject> m_entries;
};

// The key the preferences give for the preference "RecentFiles".
tstring RecentProjectsKeyPath();

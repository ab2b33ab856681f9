/*
 * Keeps the list of recently opened projects and stores it under a registry key of the current
 * user, one numbered subkey per project. Load and Save move the whole list; Add puts in or
 * refreshes a project in memory only, so a Save must follow to keep it. The order comes from the
 * opening times, newest first, not from the subkey names; Sort restores it after Load and Add and
 * cuts the list to kMaxRecentProjects.
 */
#include "host/projects/RecentProjects.h"

#include <algorithm>
#include <ctime>

#include "core/AppContext.h"
#include "platform/RegKey.h"

namespace {

constexpr DWORD kKeyAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
constexpr int kMaxTextLength = 500;
// A registry key name has at most 255 characters; one more is for the terminator.
constexpr int kMaxKeyName = 256;

std::vector<tstring> SubkeyNames(HKEY key)
{
    std::vector<tstring> names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[kMaxKeyName] = {};
        DWORD length = kMaxKeyName;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name);
    }
    return names;
}

} // namespace

// Leaves text untouched on failure. A value longer than kMaxTextLength does not fit the buffer and
// is refused by the query.
bool CRecentProjects::ReadRegistryString(HKEY key, const wchar_t* name, tstring& text)
{
    wchar_t buffer[kMaxTextLength + 2] = {};
    DWORD type = 0;
    DWORD size = sizeof(wchar_t) * (kMaxTextLength + 1);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
        return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    const DWORD count = size / sizeof(wchar_t);
    // The registry does not guarantee a terminator, so one is demanded: "ab" takes 6 bytes, count
    // is 3 and buffer[2] must be zero.
    if (count == 0 || buffer[count - 1] != L'\0') return false;
    text = buffer;
    return true;
}

bool CRecentProjects::ReadRegistryTime(HKEY key, const wchar_t* name, int64_t& time)
{
    BYTE bytes[16] = {};
    DWORD type = 0;
    DWORD size = sizeof bytes;
    if (RegQueryValueExW(key, name, nullptr, &type, bytes, &size) != ERROR_SUCCESS) return false;
    if (type != REG_BINARY || size != 8) return false;
    uint64_t value = 0;
    // Lowest byte first, as Save writes it: the bytes 1, 2 and six zeros give 0x0201, that is 513.
    for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
    time = static_cast<int64_t>(value);
    return true;
}

void CRecentProjects::Load()
{
    m_entries.clear();
    platform::RegKey key;
    if (key.Open(HKEY_CURRENT_USER, m_keyPath.c_str()) == ERROR_SUCCESS) {
        for (const tstring& subkeyName : SubkeyNames(key)) {
            platform::RegKey subkey;
            if (subkey.Open(key, subkeyName.c_str()) != ERROR_SUCCESS) continue;
            tstring path;
            if (!ReadRegistryString(subkey, L"Path", path) || path.empty()) continue;
            tpath file(path);
            // A project whose file is gone is left out, and the next Save then drops its subkey.
            if (!file.Exists()) continue;
            file.Canonicalize();
            CRecentProject entry(file);
            if (ReadRegistryString(subkey, L"Name", entry.name)) entry.flags |= CRecentProject::kNameValid;
            if (ReadRegistryTime(subkey, L"LastOpened", entry.lastOpened)) entry.flags |= 3;
            m_entries.push_back(std::move(entry));
        }
    }
    Sort();
}

bool CRecentProjects::Save() const
{
    platform::RegKey key;
    if (key.Create(HKEY_CURRENT_USER, m_keyPath.c_str(), kKeyAccess) != ERROR_SUCCESS) return false;
    // The names are collected before deleting, because each deletion would shift the indexes
    // RegEnumKeyExW counts by.
    for (const tstring& name : SubkeyNames(key)) RegDeleteKeyW(key, name.c_str());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const CRecentProject& entry = m_entries[i];
        if (!(entry.flags & CRecentProject::kPathValid)) continue;
        platform::RegKey subkey;
        const tstring name = std::to_wstring(i);
        if (subkey.Create(key, name.c_str(), kKeyAccess) != ERROR_SUCCESS) continue;
        const tstring& path = entry.path.GetString();
        // The size includes the terminator, which ReadRegistryString insists on.
        RegSetValueExW(subkey, L"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
        if (entry.flags & CRecentProject::kNameValid)
            RegSetValueExW(subkey, L"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(entry.name.c_str()),
                           static_cast<DWORD>((entry.name.size() + 1) * sizeof(wchar_t)));
        BYTE bytes[8];
        uint64_t value = static_cast<uint64_t>(entry.lastOpened);
        for (BYTE& byte : bytes) {
            byte = static_cast<BYTE>(value & 0xFF);
            value >>= 8;
        }
        RegSetValueExW(subkey, L"LastOpened", 0, REG_BINARY, bytes, sizeof bytes);
    }
    return true;
}

// A negative time stands for the current time. A path already listed is refreshed instead of being
// added twice.
void CRecentProjects::Add(const tstring& projectPath, const tstring& name, int64_t now)
{
    tpath path(projectPath);
    path.Canonicalize();
    auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const CRecentProject& entry) {
        return (entry.flags & CRecentProject::kPathValid) && entry.path.GetString() == path.GetString();
    });
    if (found == m_entries.end()) found = m_entries.insert(m_entries.end(), CRecentProject(path));
    found->name = name;
    found->lastOpened = now < 0 ? _time64(nullptr) : now;
    found->flags |= 3;
    // Ahead of entries of the same second: the one just added is the newest.
    std::rotate(m_entries.begin(), found, found + 1);
    Sort();
}

void CRecentProjects::Sort()
{
    // Must be stable, or the entry Add moved to the front could fall behind others of the same
    // second.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const CRecentProject& a, const CRecentProject& b) { return a.lastOpened > b.lastOpened; });
    if (m_entries.size() > kMaxRecentProjects) m_entries.erase(m_entries.begin() + kMaxRecentProjects, m_entries.end());
}

tstring RecentProjectsKeyPath()
{
    // Stays empty without a preferences manager.
    wchar_t path[256] = {};
    if (IPrefsMgr* prefs = GetAppContext()->GetPrefsMgr()) prefs->GetRegistryPath(L"RecentFiles", path, 256);
    return path;
}

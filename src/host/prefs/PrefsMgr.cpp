/*
 * Keeps the preference groups by id and serves typed reads and writes on single preferences. The
 * constructor builds the table and sets the environment variables used in defaults, but registry
 * values arrive only with LoadGroup or LoadAll, so a group should be loaded before it is read.
 * Getters and setters find a preference by id across the groups and pass it an action, which hides
 * whether it holds a number or text. Setters change memory only; SavePref writes one value to a
 * hive.
 */
#include "host/prefs/PrefsMgr.h"

#include <shlobj.h>

#include <cstdio>
#include <cwchar>

#include "core/tpath.h"

CPrefsMgr::CPrefsMgr(const wchar_t* commandLine) : m_commandLine(commandLine)
{
    BuildPreferenceTable(*this);
    // The variables have to exist before a group is loaded, because loading expands the defaults
    // that use them.
    SetPreferenceEnvironment();
}

CPrefGroup& CPrefsMgr::AddGroup(const wchar_t* id, const wchar_t* registryName, const wchar_t* version)
{
    auto group = std::make_unique<CPrefGroup>(id, registryName, version);
    // Taken before the move, which empties the pointer; the group itself stays where it is on the
    // heap. Adding an id a second time would destroy the first group and leave references to it
    // dangling.
    CPrefGroup& added = *group;
    m_groups[id] = std::move(group);
    return added;
}

CPrefGroup* CPrefsMgr::FindGroup(const tstring& groupId) const
{
    const auto found = m_groups.find(groupId);
    return found == m_groups.end() ? nullptr : found->second.get();
}

// Whether a group is loaded plays no part here, so preferences of an unloaded group are still
// found.
CPref* CPrefsMgr::FindPref(const tstring& id) const
{
    for (const auto& [groupId, group] : m_groups) {
        if (CPref* pref = group->FindPref(id)) return pref;
    }
    return nullptr;
}

void CPrefsMgr::LoadGroup(const wchar_t* groupId)
{
    if (!groupId) return;
    if (CPrefGroup* group = FindGroup(groupId)) group->Load(m_registry);
}

void CPrefsMgr::LoadAll()
{
    for (const auto& [groupId, group] : m_groups) group->Load(m_registry);
}

void CPrefsMgr::UnloadGroup(const wchar_t* groupId)
{
    if (!groupId) return;
    // Unloading only clears the flag and the values stay readable. The next load starts again from
    // defaults and registry, which discards changes that were not saved.
    if (CPrefGroup* group = FindGroup(groupId)) group->SetLoaded(false);
}

void CPrefsMgr::UnloadAll()
{
    for (const auto& [groupId, group] : m_groups) group->SetLoaded(false);
}

IVxlString* CPrefsMgr::GetStringOr(const wchar_t* id, const wchar_t* defaultValue)
{
    IVxlString* value = nullptr;
    if (GetString(id, &value)) return value;
    // The caller gets a new string to delete in either case. The default serves unknown ids only;
    // a preference that is found returns its own text, even when that is empty.
    return new CVxlString(tstring(defaultValue));
}

int CPrefsMgr::GetIntOr(const wchar_t* id, int defaultValue)
{
    int value = defaultValue;
    // The result can be ignored because GetInt leaves value alone when it fails.
    GetInt(id, &value);
    return value;
}

tstring CPrefsMgr::TextOr(const wchar_t* id, const tstring& fallback)
{
    CPref* pref = id ? FindPref(id) : nullptr;
    if (!pref) return fallback;
    CGetValueAction action;
    pref->Accept(action);
    return action.GetText();
}

void CPrefsMgr::GetRect(const wchar_t* id, RECT* rect)
{
    if (!rect) return;
    // For an unknown id the caller's own rectangle is turned into text and parsed back, so it
    // comes out unchanged.
    const tstring text = TextOr(id, FormatString(L"%i,%i,%i,%i", rect->left, rect->top, rect->right, rect->bottom));
    int left = 0, top = 0, right = 0, bottom = 0;
    // Scanned into locals, so text with too few numbers cannot leave a half-filled rectangle:
    // 10,20,300 yields three and the caller's values stay.
    if (swscanf(text.c_str(), L"%i,%i,%i,%i", &left, &top, &right, &bottom) != 4) return;
    *rect = RECT{left, top, right, bottom};
}

void CPrefsMgr::GetPoint(const wchar_t* id, POINT* point)
{
    if (!point) return;
    const tstring text = TextOr(id, FormatString(L"%i,%i", point->x, point->y));
    int x = 0, y = 0;
    if (swscanf(text.c_str(), L"%i,%i", &x, &y) != 2) return;
    *point = POINT{x, y};
}

bool CPrefsMgr::GetInt(const wchar_t* id, int* value)
{
    CPref* pref = id ? FindPref(id) : nullptr;
    if (!pref || !value) return false;
    CGetValueAction action;
    pref->Accept(action);
    *value = action.GetNumber();
    return true;
}

bool CPrefsMgr::GetString(const wchar_t* id, IVxlString** value)
{
    CPref* pref = id ? FindPref(id) : nullptr;
    if (!pref || !value) return false;
    CGetValueAction action;
    pref->Accept(action);
    *value = new CVxlString(action.GetText());
    return true;
}

void CPrefsMgr::SetPoint(const wchar_t* id, const POINT* point)
{
    if (point) SetString(id, FormatString(L"%i,%i", point->x, point->y).c_str());
}

void CPrefsMgr::SetRect(const wchar_t* id, const RECT* rect)
{
    if (rect) SetString(id, FormatString(L"%i,%i,%i,%i", rect->left, rect->top, rect->right, rect->bottom).c_str());
}

void CPrefsMgr::SetInt(const wchar_t* id, int value)
{
    CPref* pref = id ? FindPref(id) : nullptr;
    if (!pref) return;
    CSetValueAction action(value);
    pref->Accept(action);
}

void CPrefsMgr::SetString(const wchar_t* id, const wchar_t* value)
{
    CPref* pref = id ? FindPref(id) : nullptr;
    if (!pref) return;
    const tstring text(value);
    CSetValueAction action(text);
    pref->Accept(action);
}

void CPrefsMgr::GetRegistryPath(const wchar_t* id, wchar_t* buffer, int size)
{
    if (!buffer || size < 1) return;
    CPref* pref = id ? FindPref(id) : nullptr;
    const tstring path = pref ? pref->GetKeyPath() + L"\\" + pref->GetValuePath() : tstring();
    // The size counts characters including the terminator, so a size of 5 copies at most 4. A
    // longer path is cut without notice, and an unknown id gives an empty string.
    const size_t count = std::min(path.size(), static_cast<size_t>(size - 1));
    wmemcpy(buffer, path.c_str(), count);
    buffer[count] = L'\0';
}

bool CPrefsMgr::SavePref(const wchar_t* id, int hive)
{
    CPref* pref = id ? FindPref(id) : nullptr;
    return pref && pref->Save(m_registry, hive);
}

bool CPrefsMgr::DeletePref(const wchar_t* id, int hive)
{
    CPref* pref = id ? FindPref(id) : nullptr;
    // Only the stored value is removed; the one in memory stays until the group is unloaded and
    // loaded again.
    return pref && pref->Delete(m_registry, hive);
}

namespace {

void SetVariable(const wchar_t* name, const tstring& value)
{
    // _wputenv keeps the C runtime's copy and the process environment, which
    // ExpandEnvironmentStringsW reads, in step.
    _wputenv(FormatString(L"%s=%s", name, value.c_str()).c_str());
}

} // namespace

void SetPreferenceEnvironment()
{
    wchar_t documents[MAX_PATH] = {};
    // If the folder cannot be found, the variable is not set here, and a default that uses it may
    // keep the literal %MYDOCUMENTS%.
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents))) {
        SetVariable(L"MyDocuments", documents);
    }
    SetVariable(L"VexloData", L"C:\\Vexlo");
    SetVariable(L"Vexlo", L"C:\\Program Files\\Vexlo");
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    // The executable's folder is used, not the current directory, so the install paths do not
    // depend on where the program was started.
    SetVariable(L"VexloOrrelInstall", tpath(tstring(module)).GetFolder().GetString());
}

bool CreatePrefsMgr(const wchar_t* commandLine, IPrefsMgr** out)
{
    if (!out) return false;
    *out = nullptr;
    // The out pointer was cleared first, so a caller does not see a stale one if creation fails. A
    // null command line is passed on as empty text.
    return SUCCEEDED(platform::CreateComInstance<CPrefsMgr>(out, commandLine ? commandLine : L""));
}

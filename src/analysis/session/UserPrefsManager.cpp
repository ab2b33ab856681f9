#include "analysis/session/UserPrefsManager.h"

#include <functional>

#include "analysis/session/DelvarSession.h"
#include "core/AppContext.h"
#include "core/chunks/ChunkFile.h"
#include "core/chunks/XML10ChunkWriter.h"
#include "core/prefs/PrefAccess.h"
#include "core/tpath.h"
#include "display/colors/ColorScheme.h"

namespace {

constexpr wchar_t kSchemeExtension[] = L".vcs";
constexpr char kUserPrefsChunk[] = "UserPrefs";


void ListSchemeFiles(const tstring& folder, bool user, CUserPrefsManager::IColorSchemeEnumerator& enumerator)
{
    if (folder.empty()) return;
    const tstring pattern = tpath(folder, FormatString(L"*%s", kSchemeExtension)).GetString();
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY))
            continue;
        enumerator.Add(tpath(folder, found.cFileName).GetString(), user);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// The first root child "UserPrefs" of an open chunk file.
IChunkReader* FindUserPrefs(IChunkReader* root)
{
    for (IChunkReader* child = root->GetFirstChild(); child; child = root->GetNextChild()) {
        if (child->IsNamed(kUserPrefsChunk)) return child;
    }
    return nullptr;
}

void InstallDefaults(CComponentColorScheme* component, CChannelColorScheme* channel, CRangeKeyColorScheme* rangeKey)
{
    if (component) AddDefaultComponentColors(*component);
    if (channel) SetDefaultChannelColors(*channel);
    if (rangeKey) SetDefaultRangeKeyColors(*rangeKey);
}

void LoadSchemes(IChunkReader* prefs, CColorScheme* component, CColorScheme* channel, CColorScheme* rangeKey)
{
    for (CColorScheme* scheme : {component, channel, rangeKey}) {
        if (scheme) scheme->Load(prefs);
    }
}

bool WriteFile(const tstring& path, const std::function<void(IChunkWriter*)>& fill)
{
    tpath(path).CreateParentFolder();
    CXML10ChunkWriterRoot* root = nullptr;
    if (!CreateChunkFile(path, root) || !root) return false;
    IChunkWriter* prefs = root->CreateChild(kUserPrefsChunk);
    if (prefs) fill(prefs);
    const bool saved = prefs && root->Save();
    root->Release();
    return saved;
}

} // namespace

tstring CUserPrefsManager::GetSuppliedSchemesFolder()
{
    return ReadPrefText(L"DirectoriesSchemes");
}

tstring CUserPrefsManager::GetUserSchemesFolder()
{
    const tstring appData = ReadPrefText(L"DirectoriesAppData");
    return appData.empty() ? tstring() : tpath(appData, L"Schemes").GetString();
}

tstring CUserPrefsManager::GetSuppliedSchemePath(const tstring& name)
{
    return tpath(GetSuppliedSchemesFolder(), name + kSchemeExtension).GetString();
}

tstring CUserPrefsManager::GetUserSchemePath(const tstring& name)
{
    return tpath(GetUserSchemesFolder(), name + kSchemeExtension).GetString();
}

tstring CUserPrefsManager::GetUserPrefsPath()
{
    const tstring appData = ReadPrefText(L"DirectoriesAppData");
    if (appData.empty()) return {};
    return tpath(tpath(appData, L"Analysis").GetString(), L"userprefs.xml").GetString();
}

tstring CUserPrefsManager::GetDefaultPrefsPath()
{
    const tstring supplied = GetSuppliedSchemesFolder();
    return supplied.empty() ? tstring() : tpath(supplied, L"defaultprefs.xml").GetString();
}

void CUserPrefsManager::EnumerateSchemes(IColorSchemeEnumerator& enumerator)
{
    enumerator.Begin();
    ListSchemeFiles(GetSuppliedSchemesFolder(), false, enumerator);
    ListSchemeFiles(GetUserSchemesFolder(), true, enumerator);
    enumerator.End();
}

bool CUserPrefsManager::LoadSchemeFile(const tstring& path, CComponentColorScheme* component,
                                       CChannelColorScheme* channel, CRangeKeyColorScheme* rangeKey)
{
    InstallDefaults(component, channel, rangeKey);
    IChunkReader* root = nullptr;
    if (path.empty() || !OpenChunkFile(path, root) || !root) return false;
    IChunkReader* prefs = FindUserPrefs(root);
    if (prefs) LoadSchemes(prefs, component, channel, rangeKey);
    root->Release();
    return prefs != nullptr;
}

bool CUserPrefsManager::SaveSchemeFile(const tstring& path, const CComponentColorScheme* component,
                                       const CChannelColorScheme* channel, const CRangeKeyColorScheme* rangeKey)
{
    return WriteFile(path, [&](IChunkWriter* prefs) {
        for (const CColorScheme* scheme : {static_cast<const CColorScheme*>(component),
                                           static_cast<const CColorScheme*>(channel),
                                           static_cast<const CColorScheme*>(rangeKey)}) {
            if (scheme) scheme->Save(prefs);
        }
    });
}

void CUserPrefsManager::LoadUserPrefs(const tstring& path, CDelvarSession* session)
{
    if (!session) return;
    auto* channel = static_cast<CChannelColorScheme*>(session->GetIndexedColorScheme(0));
    auto* rangeKey = static_cast<CRangeKeyColorScheme*>(session->GetIndexedColorScheme(1));
    InstallDefaults(session->GetComponentColorScheme(), channel, rangeKey);
    IChunkReader* root = nullptr;
    if (path.empty() || !OpenChunkFile(path, root) || !root) return;
    if (IChunkReader* prefs = FindUserPrefs(root)) {
        tstring name;
        if (prefs->ReadTString("ColorScheme", name) && !name.empty()) {
            bool user = false;
            prefs->ReadBool("UserColorScheme", user);
            if (user)
                session->SetUserColorSchemeName(name);
            else
                session->SetColorSchemeName(name);
        }
        LoadSchemes(prefs, session->GetComponentColorScheme(), channel, rangeKey);
    }
    root->Release();
}

bool CUserPrefsManager::SaveUserPrefs(const tstring& path, CDelvarSession* session)
{
    if (!session || path.empty()) return false;
    return WriteFile(path, [session](IChunkWriter* prefs) {
        prefs->WriteTString("ColorScheme", session->GetColorSchemeName());
        if (!session->GetColorSchemeName().empty() && session->IsUserColorScheme()) prefs->WriteBool("UserColorScheme", true);
        for (const CColorScheme* scheme : {static_cast<const CColorScheme*>(session->GetComponentColorScheme()),
                                           static_cast<const CColorScheme*>(session->GetIndexedColorScheme(0)),
                                           static_cast<const CColorScheme*>(session->GetIndexedColorScheme(1))}) {
            scheme->Save(prefs);
        }
    });
}

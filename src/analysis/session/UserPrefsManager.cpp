/*
 * Finds, reads and writes the colour scheme files and the user's preferences file. Both kinds
 * share one format, a "UserPrefs" chunk with up to three colour schemes, so both go through
 * LoadPrefsFile and SavePrefsFile. The preferences file also records which scheme the session
 * uses; a callback handles that entry before the schemes are read or written. Folders come from
 * the application's preferences, with supplied files kept apart from the user's own.
 */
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
    // A folder that is not configured lists nothing.
    if (folder.empty()) return;
    tpath_list files;
    tpath(folder).FindFiles(FormatString(L"*%s", kSchemeExtension), files, false);
    for (const tpath& file : files) enumerator.Add(file.GetString(), user);
}

// The first root child "UserPrefs" of an open chunk file.
IChunkReader* FindUserPrefs(IChunkReader* root)
{
    for (IChunkReader* child = root->GetFirstChild(); child; child = root->GetNextChild()) {
        if (child->IsNamed(kUserPrefsChunk)) return child;
    }
    return nullptr;
}

// The defaults into the schemes, then the file's "UserPrefs" chunk: first
// what readMore takes of it, then the schemes. False without such a chunk
// (none is read for an empty path or a file that does not open).
bool LoadPrefsFile(const tstring& path, CComponentColorScheme* component, CChannelColorScheme* channel,
                   CRangeKeyColorScheme* rangeKey, const std::function<void(IChunkReader*)>& readMore = {})
{
    // Done before the file is touched, so the schemes hold the defaults even when the load returns
    // false.
    if (component) AddDefaultComponentColors(*component);
    if (channel) SetDefaultChannelColors(*channel);
    if (rangeKey) SetDefaultRangeKeyColors(*rangeKey);
    IChunkReader* root = nullptr;
    if (path.empty() || !OpenChunkFile(path, root) || !root) return false;
    IChunkReader* prefs = FindUserPrefs(root);
    if (prefs) {
        if (readMore) readMore(prefs);
        // The casts give the list one common type. A null scheme stays null through them and is
        // skipped, so a caller can load just the schemes it wants.
        for (CColorScheme* scheme : {static_cast<CColorScheme*>(component), static_cast<CColorScheme*>(channel),
                                     static_cast<CColorScheme*>(rangeKey)}) {
            if (scheme) scheme->Load(prefs);
        }
    }
    // Only now, because prefs is a child of this root and the schemes have just read from it. The
    // return below merely compares the pointer with null.
    root->Release();
    return prefs != nullptr;
}

// A "UserPrefs" chunk of what writeMore puts first, then the schemes; false
// when the file could not be written.
bool SavePrefsFile(const tstring& path, const CComponentColorScheme* component, const CChannelColorScheme* channel,
                   const CRangeKeyColorScheme* rangeKey, const std::function<void(IChunkWriter*)>& writeMore = {})
{
    // The folder may not exist yet when something is first saved there.
    tpath(path).CreateParentFolder();
    CXML10ChunkWriterRoot* root = nullptr;
    if (!CreateChunkFile(path, root) || !root) return false;
    IChunkWriter* prefs = root->CreateChild(kUserPrefsChunk);
    if (prefs) {
        if (writeMore) writeMore(prefs);
        for (const CColorScheme* scheme : {static_cast<const CColorScheme*>(component),
                                           static_cast<const CColorScheme*>(channel),
                                           static_cast<const CColorScheme*>(rangeKey)}) {
            if (scheme) scheme->Save(prefs);
        }
    }
    // Saved only after the callback and the schemes have put in their parts. Without the chunk
    // nothing is saved and the result is false.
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
    // An empty path stands for "not configured"; joining anyway would give the relative folder
    // "Schemes". ListSchemeFiles skips the empty one.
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
    // Begin and End enclose the whole listing, supplied files first. A name present in both
    // folders is reported twice, and the user flag tells the two apart.
    enumerator.Begin();
    ListSchemeFiles(GetSuppliedSchemesFolder(), false, enumerator);
    ListSchemeFiles(GetUserSchemesFolder(), true, enumerator);
    enumerator.End();
}

bool CUserPrefsManager::LoadSchemeFile(const tstring& path, CComponentColorScheme* component,
                                       CChannelColorScheme* channel, CRangeKeyColorScheme* rangeKey)
{
    // False means that no "UserPrefs" chunk was read; the schemes passed in have then been set to
    // the defaults all the same.
    return LoadPrefsFile(path, component, channel, rangeKey);
}

bool CUserPrefsManager::SaveSchemeFile(const tstring& path, const CComponentColorScheme* component,
                                       const CChannelColorScheme* channel, const CRangeKeyColorScheme* rangeKey)
{
    return SavePrefsFile(path, component, channel, rangeKey);
}

void CUserPrefsManager::LoadUserPrefs(const tstring& path, CDelvarSession* session)
{
    if (!session) return;
    // The casts rely on the session keeping its channel scheme at index 0 and its range key scheme
    // at index 1; SaveUserPrefs counts on the same order. The result is dropped, since a missing
    // file just leaves the defaults.
    LoadPrefsFile(path, session->GetComponentColorScheme(),
                  static_cast<CChannelColorScheme*>(session->GetIndexedColorScheme(0)),
                  static_cast<CRangeKeyColorScheme*>(session->GetIndexedColorScheme(1)), [session](IChunkReader* prefs) {
                      tstring name;
                      // Without a name the session keeps the scheme name it has.
                      if (!prefs->ReadTString("ColorScheme", name) || name.empty()) return;
                      // Stays false when the entry is missing, which is how SaveUserPrefs records
                      // a supplied scheme.
                      bool user = false;
                      prefs->ReadBool("UserColorScheme", user);
                      if (user)
                          session->SetUserColorSchemeName(name);
                      else
                          session->SetColorSchemeName(name);
                  });
}

bool CUserPrefsManager::SaveUserPrefs(const tstring& path, CDelvarSession* session)
{
    if (!session || path.empty()) return false;
    return SavePrefsFile(path, session->GetComponentColorScheme(),
                         static_cast<const CChannelColorScheme*>(session->GetIndexedColorScheme(0)),
                         static_cast<const CRangeKeyColorScheme*>(session->GetIndexedColorScheme(1)),
                         [session](IChunkWriter* prefs) {
                             // Written even when empty; loading passes over an empty name.
                             prefs->WriteTString("ColorScheme", session->GetColorSchemeName());
                             if (!session->GetColorSchemeName().empty() && session->IsUserColorScheme())
                                 prefs->WriteBool("UserColorScheme", true);
                         });
}

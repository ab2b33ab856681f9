#pragma once
// The colour-scheme files: the user's preferences file (the colours in use
// and the name of the scheme they came from), the supplied and the user's
// named scheme files (".vcs"), and the listing of the named schemes.

#include "core/tstring.h"

class CColorScheme;
class CComponentColorScheme;
class CChannelColorScheme;
class CRangeKeyColorScheme;
class CDelvarSession;

class CUserPrefsManager {
public:
    class IColorSchemeEnumerator {
    public:
        virtual void Begin() = 0;
        virtual void Add(const tstring& path, bool user) = 0;
        virtual void End() = 0;

    protected:
        ~IColorSchemeEnumerator() = default;
    };

    // Empty without a preference manager.
    static tstring GetSuppliedSchemesFolder();
    static tstring GetUserSchemesFolder();
    static tstring GetSuppliedSchemePath(const tstring& name);
    static tstring GetUserSchemePath(const tstring& name);
    // "userprefs.xml" in the user's analysis folder, and the supplied
    // "defaultprefs.xml" read when the user has none.
    static tstring GetUserPrefsPath();
    static tstring GetDefaultPrefsPath();

    // The supplied scheme files, then the user's.
    static void EnumerateSchemes(IColorSchemeEnumerator& enumerator);
    // Defaults first, then what the file's "UserPrefs" chunk holds; false
    // (the schemes at their defaults) without such a chunk.
    static bool LoadSchemeFile(const tstring& path, CComponentColorScheme* component, CChannelColorScheme* channel,
                               CRangeKeyColorScheme* rangeKey);
    // False when the file could not be written.
    static bool SaveSchemeFile(const tstring& path, const CComponentColorScheme* component,
                               const CChannelColorScheme* channel, const CRangeKeyColorScheme* rangeKey);
    // The built-in colours into the session's schemes, then the file's over them
    // (none read for an empty path or a file that does not open).
    static void LoadUserPrefs(const tstring& path, CDelvarSession* session);
    static bool SaveUserPrefs(const tstring& path, CDelvarSession* session);
};

#pragma once
// The named fonts a library draws with. The host's font manager owns them
// when there is one; without it (a control hosted by a test or a tool) the
// library keeps copies of its own, made from the same descriptions and freed
// by the library's finalisation. Constant-initialised and trivially
// destructible, so it may be a library's namespace-scope object.

#include <windows.h>

#include <map>
#include <span>
#include <string>

#include "platform/LibrarySingleton.h"
#include "platform/gdi/Font.h"

struct IFontMgr;

// The host's font manager; null without a host.
IFontMgr* GetHostFontMgr();
// The user's font of a preference, when it holds a whole font description.
bool ReadPreferenceFont(const wchar_t* preference, LOGFONTW& font);
// A plain font of a size in tenths of a point on the screen.
LOGFONTW ScreenPointFont(int tenthsOfPoint, const wchar_t* face);

class CNamedFontCache {
public:
    // The description of the library's font of that name.
    using Describe = LOGFONTW (*)(const std::string& name);

    explicit constexpr CNamedFontCache(Describe describe) noexcept : m_describe(describe) {}
    CNamedFontCache(const CNamedFontCache&) = delete;
    CNamedFontCache& operator=(const CNamedFontCache&) = delete;

    // The host's font of that name, else the library's own copy; never null
    // once a font of the description can be made.
    HFONT Get(const char* name);
    // The library's finalisation: frees the own copies.
    void Forget() noexcept { m_own.Destroy(); }
    // The same, after the fonts of those names leave the host's font manager.
    void Forget(std::span<const char* const> hostFonts);

private:
    Describe m_describe;
    platform::LibrarySingleton<std::map<std::string, platform::Font>> m_own;
};

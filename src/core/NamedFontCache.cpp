/*
 * Supplies fonts by name, preferring the host's font manager and falling back to fonts of the
 * cache's own, and reads or builds the font descriptions.
 */
#include "core/NamedFontCache.h"

#include "core/AppContext.h"
#include "core/ValueText.h"
#include "core/prefs/PrefAccess.h"
#include "interfaces/host/HostServices.h"
#include "platform/gdi/WindowDCs.h"

IFontMgr* GetHostFontMgr()
{
    IAppContext* context = GetAppContext();
    return context ? context->GetFontMgr() : nullptr;
}

// Returns false for an empty preference as well as for one that cannot be parsed.
bool ReadPreferenceFont(const wchar_t* preference, LOGFONTW& font)
{
    const tstring text = ReadPrefText(preference);
    return !text.empty() && ParseFontText(text.c_str(), font);
}

LOGFONTW ScreenPointFont(int tenthsOfPoint, const wchar_t* face)
{
    LOGFONTW font{};
    font.lfHeight = platform::ScreenFontHeight(tenthsOfPoint);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    ::lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    return font;
}

HFONT CNamedFontCache::Get(const char* name)
{
    if (IFontMgr* fonts = GetHostFontMgr()) {
        if (HFONT font = fonts->GetFont(name)) return font;
    }
    platform::Font& own = m_own.Get()[name];
    // Reached when there is no host manager or it has no such font. The description is asked for
    // only while the cached font is still null.
    if (own.IsNull()) own.CreateFontIndirect(m_describe(name));
    return own;
}

// Drops the named fonts from the host first, then the cache's own.
void CNamedFontCache::Forget(std::span<const char* const> hostFonts)
{
    if (IFontMgr* fonts = GetHostFontMgr()) {
        for (const char* name : hostFonts) fonts->RemoveFont(name);
    }
    Forget();
}

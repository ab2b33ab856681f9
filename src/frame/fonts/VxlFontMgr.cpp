/*
 * Keeps GDI fonts under names and tells observers when one is stored. SetFont, CreateFont and
 * CreateFontIndirect all end in Store, which clears the old entry, attaches the new handle and
 * then notifies; RemoveFont by itself sends nothing. A null name is treated as the empty name
 * throughout.
 */
#include "frame/fonts/VxlFontMgr.h"

#include <cstdlib>

#include "platform/gdi/WindowDCs.h"

CVxlFontMgr::~CVxlFontMgr()
{
    if (m_notifier) {
        m_notifier->Notify(this, kNotifyDestroyed);
        ReleaseNotifier(m_notifier);
    }
}

INotifier* CVxlFontMgr::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CVxlFontMgr::Store(const std::string& name, HFONT font)
{
    // Erasing first means that Attach meets a fresh, empty entry.
    RemoveFont(name.c_str());
    m_fonts[name].Attach(font);
    GetNotifier()->Notify(this, kFontsChanged);
}

void CVxlFontMgr::SetFont(const char* name, HFONT font) { Store(name ? name : "", font); }

LONG CVxlFontMgr::ScreenHeightOfPoints(int pointSizeTenths)
{
    const platform::ClientDC screen(nullptr);
    if (screen.IsNull()) return -std::abs(pointSizeTenths);
    // A point is 1/72 inch, so tenths divide by 720: at 96 dpi, 100 gives 9600 / 720 = 13 pixels.
    POINT points[2] = {{0, 0}, {0, screen.GetDeviceCaps(LOGPIXELSY) * pointSizeTenths / 720}};
    ::DPtoLP(screen, points, 2);
    return -std::abs(points[1].y - points[0].y);
}

void CVxlFontMgr::CreateFont(const char* name, int pointSizeTenths, const wchar_t* faceName)
{
    LOGFONTW font{};
    font.lfHeight = ScreenHeightOfPoints(pointSizeTenths);
    font.lfCharSet = DEFAULT_CHARSET;
    // Copies at most 31 characters; the zeroed structure supplies the terminator.
    if (faceName) std::wstring(faceName).copy(font.lfFaceName, LF_FACESIZE - 1);
    Store(name ? name : "", ::CreateFontIndirectW(&font));
}

void CVxlFontMgr::CreateFontIndirect(const char* name, const LOGFONTW* logFont)
{
    Store(name ? name : "", logFont ? ::CreateFontIndirectW(logFont) : nullptr);
}

void CVxlFontMgr::RemoveFont(const char* name)
{
    const auto found = m_fonts.find(name ? name : "");
    if (found == m_fonts.end()) return;
    m_fonts.erase(found);
}

HFONT CVxlFontMgr::GetFont(const char* name)
{
    // An unknown name stays listed without a font, as callers have always
    // seen it; a later store under it replaces the empty entry.
    return m_fonts[name ? name : ""].Handle();
}

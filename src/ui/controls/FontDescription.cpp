#include "ui/controls/FontDescription.h"

#include "platform/gdi/Font.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"

int GetLogFontPointSize(const LOGFONTW& font)
{
    const platform::ClientDC screen(nullptr);
    if (screen.IsNull()) return 0;
    platform::Font made;
    if (!made.CreateFontIndirect(font)) return 0;
    const platform::ScopedSelectObject selected(screen, made);
    TEXTMETRICW metrics{};
    if (!::GetTextMetricsW(screen, &metrics)) return 0;
    return ::MulDiv(metrics.tmHeight - metrics.tmInternalLeading, 72, screen.GetDeviceCaps(LOGPIXELSY));
}

void CFontDescription::Format(tstring& text) const
{
    text = m_font.lfFaceName;
    text += L", ";
    text += std::to_wstring(GetLogFontPointSize(m_font)).c_str();
    // Only exactly bold counts as bold; semi-bold and heavier read as regular.
    std::wstring style = m_font.lfWeight == FW_BOLD ? L"Bold" : L"Regular";
    const struct {
        BYTE set;
        const wchar_t* word;
    } extras[] = {{m_font.lfItalic, L"Italic"}, {m_font.lfUnderline, L"Underline"}, {m_font.lfStrikeOut, L"Strikeout"}};
    for (const auto& extra : extras) {
        if (!extra.set) continue;
        if (!style.empty()) style += L' ';
        style += extra.word;
    }
    text += L", ";
    text += style.c_str();
}

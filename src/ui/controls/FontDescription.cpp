#include "ui/controls/FontDescription.h"

int GetLogFontPointSize(const LOGFONTW& font)
{
    HDC screen = ::GetDC(nullptr);
    if (!screen) return 0;
    int points = 0;
    if (HFONT made = ::CreateFontIndirectW(&font)) {
        HGDIOBJ old = ::SelectObject(screen, made);
        TEXTMETRICW metrics{};
        if (::GetTextMetricsW(screen, &metrics))
            points = ::MulDiv(metrics.tmHeight - metrics.tmInternalLeading, 72, ::GetDeviceCaps(screen, LOGPIXELSY));
        ::SelectObject(screen, old);
        ::DeleteObject(made);
    }
    ::ReleaseDC(nullptr, screen);
    return points;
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

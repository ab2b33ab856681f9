#pragma once
// The common font dialog over a LOGFONT: shown modally, it starts from the
// font held and, on OK, holds the font chosen.
#include <windows.h>

#include <commdlg.h>

namespace platform {

class FontDialog {
public:
    // CF_INITTOLOGFONTSTRUCT is added: the dialog starts from the font given.
    FontDialog(const LOGFONTW& font, DWORD flags);
    virtual ~FontDialog() = default;
    FontDialog(const FontDialog&) = delete;
    FontDialog& operator=(const FontDialog&) = delete;

    // IDOK or IDCANCEL (also when the dialog could not be shown).
    INT_PTR DoModal(HWND owner);
    const LOGFONTW& GetLogFont() const { return m_font; }
    DWORD GetFlags() const { return m_flags; }

private:
    LOGFONTW m_font;
    DWORD m_flags;
};

} // namespace platform

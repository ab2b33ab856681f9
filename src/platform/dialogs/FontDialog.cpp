/*
 * Runs the system font chooser on a starting font and keeps the choice only when it is confirmed.
 */
#include "platform/dialogs/FontDialog.h"

namespace platform {

FontDialog::FontDialog(const LOGFONTW& font, DWORD flags) : m_font(font), m_flags(flags | CF_INITTOLOGFONTSTRUCT) {}

INT_PTR FontDialog::DoModal(HWND owner)
{
    // ChooseFontW writes into this copy, so cancelling leaves m_font unchanged.
    LOGFONTW working = m_font;
    CHOOSEFONTW choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = owner;
    choose.lpLogFont = &working;
    choose.Flags = m_flags;
    if (!::ChooseFontW(&choose)) return IDCANCEL;
    m_font = working;
    return IDOK;
}

} // namespace platform

#include "ui/BoldFontSelector.h"

CBoldFontSelector::CBoldFontSelector(HDC dc, bool bold) : m_dc(dc)
{
    LOGFONTW font{};
    if (!::GetObjectW(::GetCurrentObject(dc, OBJ_FONT), sizeof(font), &font)) return;
    const bool isBold = font.lfWeight == FW_BOLD;
    if (bold == isBold) return;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    if (CreateFontIndirect(font)) m_previous = ::SelectObject(dc, Handle());
}

CBoldFontSelector::~CBoldFontSelector()
{
    if (m_previous) ::SelectObject(m_dc, m_previous);
    // The created font goes with the base.
}

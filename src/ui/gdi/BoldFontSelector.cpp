/*
 * Selects a copy of the context's current font that differs only in weight.
 */
#include "ui/gdi/BoldFontSelector.h"

CBoldFontSelector::CBoldFontSelector(HDC dc, bool bold) : SelectedObject(dc)
{
    LOGFONTW font{};
    if (!::GetObjectW(::GetCurrentObject(dc, OBJ_FONT), sizeof(font), &font)) return;
    // Only exactly 700 counts as bold, so a 600 font asked for bold is replaced.
    const bool isBold = font.lfWeight == FW_BOLD;
    if (bold == isBold) return;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    CreateFontIndirect(font);
    SelectHeld();
}

/*
 * Keeps a one-pixel pen selected in a device context; SetColor releases the old pen before making
 * the next.
 */
#include "ui/gdi/PenSelector.h"

CPenSelector::CPenSelector(HDC dc, COLORREF color) : SelectedObject(dc) { SetColor(color); }

void CPenSelector::SetColor(COLORREF color)
{
    Release();
    CreatePen(PS_SOLID, 1, color);
    SelectHeld();
}

COLORREF CPenSelector::GetColor() const
{
    LOGPEN pen{};
    return GetLogPen(&pen) ? pen.lopnColor : 0;
}

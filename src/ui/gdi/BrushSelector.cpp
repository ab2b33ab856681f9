#include "ui/gdi/BrushSelector.h"

namespace {

constexpr COLORREF kNoFill = 0xFFFFFFFF;

} // namespace

CBrushSelector::CBrushSelector(HDC dc, COLORREF color) : SelectedObject(dc) { SetColor(color); }

void CBrushSelector::SetColor(COLORREF color)
{
    Release();
    // The stock null brush is held like a made one: stock objects are never
    // deleted.
    if (color == kNoFill) {
        Attach(static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)));
    } else {
        CreateSolidBrush(color);
    }
    SelectHeld();
}

COLORREF CBrushSelector::GetColor() const
{
    LOGBRUSH brush{};
    if (!GetLogBrush(&brush)) return 0;
    return brush.lbStyle == BS_NULL ? kNoFill : brush.lbColor;
}

/*
 * Paints list cells that show a colour as a framed square, for a list view's custom draw.
 * PaintSwatchCell finds the cell and its background, and DrawSwatchCell fills it and puts the
 * square on top.
 */
#include "display/editors/SwatchCell.h"

#include "platform/gdi/Brush.h"

COLORREF SwatchCellBackground(HWND list, int row)
{
    // Tested first, so a disabled list shows no selection colour.
    if (!::IsWindowEnabled(list)) return ::GetSysColor(COLOR_BTNFACE);
    const bool selected = ListView_GetItemState(list, row, LVIS_SELECTED) != 0;
    if (!selected) return ::GetSysColor(COLOR_WINDOW);
    return ::GetSysColor(::GetFocus() == list ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
}

RECT SwatchRect(const RECT& cell)
{
    const int top = cell.top + 2;
    const int bottom = cell.bottom - 2;
    // A cell up to 4 pixels high gives an empty square, not a negative side.
    const int side = bottom > top ? bottom - top : 0;
    // A cell 60 wide and 20 high gives side 16 and left (60 - 16) / 2 = 22.
    const int left = cell.left + (cell.right - cell.left - side) / 2;
    return RECT{left, top, left + side, top + side};
}

void DrawSwatchCell(HDC dc, const RECT& cell, COLORREF background, const COLORREF* swatch)
{
    platform::Brush fill(::CreateSolidBrush(background));
    ::FillRect(dc, &cell, fill);
    if (!swatch) return;
    const RECT square = SwatchRect(cell);
    platform::Brush colour(::CreateSolidBrush(*swatch));
    ::FillRect(dc, &square, colour);
    ::FrameRect(dc, &square, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

LRESULT PaintSwatchCell(const NMLVCUSTOMDRAW& draw, const COLORREF* swatch)
{
    HWND list = draw.nmcd.hdr.hwndFrom;
    const int row = static_cast<int>(draw.nmcd.dwItemSpec);
    RECT cell{};
    ListView_GetSubItemRect(list, row, draw.iSubItem, LVIR_BOUNDS, &cell);
    DrawSwatchCell(draw.nmcd.hdc, cell, SwatchCellBackground(list, row), swatch);
    // Keeps the list from drawing its own text over the cell.
    return CDRF_SKIPDEFAULT;
}

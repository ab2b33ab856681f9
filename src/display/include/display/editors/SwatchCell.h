#pragma once
// The colour cells of the editors' lists: the cell is filled as its row is
// shown (a selected row in the highlight colour while the list has the
// focus, in the face colour otherwise) and holds a square swatch of a
// colour, framed in black, centred across the cell.

#include <windows.h>
#include <commctrl.h>

// The fill of a cell of that row: COLOR_BTNFACE for a disabled list.
COLORREF SwatchCellBackground(HWND list, int row);

// The swatch square of a cell: 2 pixels inside its top and bottom.
RECT SwatchRect(const RECT& cell);

// Fills the cell and, with a colour, draws its swatch.
void DrawSwatchCell(HDC dc, const RECT& cell, COLORREF background, const COLORREF* swatch);

// Draws the cell of a list view's sub-item custom-draw record in full;
// CDRF_SKIPDEFAULT for the list.
LRESULT PaintSwatchCell(const NMLVCUSTOMDRAW& draw, const COLORREF* swatch);

/*
 * Paints flat rectangles and lines directly into a DC and gives entries of the colour scheme short
 * names. Fill puts the DC's background colour back, while Line uses the pen the caller has
 * selected.
 */
#pragma once
// Drawing helpers and colour entries shared by the report table's windows.
#include <windows.h>

#include "display/colors/ColorScheme.h"

namespace reports_table {

inline void Fill(HDC dc, const RECT& rect, COLORREF color)
{
    const COLORREF previous = ::SetBkColor(dc, color);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(dc, previous);
}

// Fills what lies outside the grid rectangle within the clip rectangle.
inline void FillOutside(HDC dc, const RECT& grid, const RECT& clip, COLORREF color)
{
    // The grid itself is never painted over, which avoids flicker. With a grid of 100 by 50 and a
    // clip of 120 by 50 only the strip from 100 to 120 is filled; the corner needs the clip to
    // reach past both edges.
    if (grid.right < clip.right) Fill(dc, RECT{grid.right, grid.top, clip.right, grid.bottom}, color);
    if (grid.bottom < clip.bottom) Fill(dc, RECT{grid.left, grid.bottom, grid.right, clip.bottom}, color);
    if (grid.right < clip.right && grid.bottom < clip.bottom)
        Fill(dc, RECT{grid.right, grid.bottom, clip.right, clip.bottom}, color);
}

inline void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    POINT points[] = {{x0, y0}, {x1, y1}};
    ::Polyline(dc, points, 2);
}

constexpr int kBackground = kCptBackground;
constexpr int kForeground = kCptForeground;
constexpr int kForeground2 = kCptForeground2;
constexpr int kDataBackground = kCptDataBackground;
constexpr int kDataForeground = kCptDataForeground;
constexpr int kDataForeground2 = kCptDataForeground2;

inline bool IsMouseMessage(UINT message) { return message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE; }

} // namespace reports_table

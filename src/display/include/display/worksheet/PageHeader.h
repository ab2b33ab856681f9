#pragma once
// The framed block at the top of a printed worksheet: logos, the sheet's
// name, the print date, the cursor and datum readings and the main and
// reference ranges. All places are in points (the page's logical units).
#include <windows.h>

#include <functional>
#include <optional>

#include "core/tstring.h"
#include "platform/gdi/Bitmap.h"

struct PageHeaderRange {
    // "[duration] name, comment".
    tstring text;
    // Draws the range's 11 x 11 point swatch with its top left at x, y.
    std::function<void(HDC dc, int x, int y)> drawSwatch;
};

struct PageHeaderValues {
    tstring sheet;            // "workbook / worksheet"
    tstring printed;          // date and time of printing
    tstring cursorTime;       // each a whole line, label and value
    tstring deltaTime;
    tstring cursorDistance;   // empty: no distance line
    tstring deltaDistance;
    std::optional<PageHeaderRange> main;
    std::optional<PageHeaderRange> reference;
    platform::Bitmap leftLogo;    // none: no logo
    platform::Bitmap rightLogo;
};

// Places the header's parts for a page width W and the context's fonts.
struct PageHeaderLayout {
    int lineHeight;   // L
    int spaceWidth;   // S
    int x0, xm, xr;   // left column, middle column, right limit
    int height;       // 7L
};

// The header's line height and columns as drawn into this context.
PageHeaderLayout MeasurePageHeader(HDC dc, int width);
// Draws the header; its height (7L). The context's state is left as found.
int DrawPageHeader(HDC dc, int width, const PageHeaderValues& values);
// Where a logo of that size is drawn: inside 88 points of width and 6L - 8
// of height, never stretched beyond that; null size when nothing fits.
RECT PlaceLogo(SIZE logo, int lineHeight, int left);

/*
 * Draws the header band of a printed worksheet: a framed box with a logo at each end and four
 * labelled values, a dividing line, and up to two range lines below it. MeasurePageHeader turns
 * the paper width and the height of the normal header font into a line height and three column
 * positions. DrawPageHeader measures with the same function before it draws, so a caller that
 * reserves layout.height gets the height that is later returned. Vertical positions are multiples
 * of half a line, so the whole band scales with the font.
 */
#include "display/worksheet/PageHeader.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/ScopedSelectObject.h"

namespace {

constexpr unsigned kIdsWorksheetLabel = 13021;
constexpr unsigned kIdsPrintDateLabel = 13022;
constexpr unsigned kIdsCursorLabel = 13024;
constexpr unsigned kIdsDatumLabel = 13025;
constexpr int kLogoWidth = 88;
constexpr int kSwatch = 11;

platform::Font HeaderFont(bool bold)
{
    LOGFONTW font{};
    // A negative height asks GDI for a character height of 10 units, leaving out the internal
    // leading that a positive value would include.
    font.lfHeight = -10;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    wcscpy_s(font.lfFaceName, L"Tahoma");
    platform::Font result;
    result.CreateFontIndirect(font);
    return result;
}

int TextWidth(HDC dc, const tstring& text)
{
    // Zeroed first, so the width is 0 if the measuring call fails.
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Draws nothing when the handle is null or is not a bitmap GetObject can describe.
void DrawLogo(HDC dc, HBITMAP logo, int lineHeight, int left)
{
    BITMAP info{};
    if (!logo || ::GetObjectW(logo, sizeof(info), &info) != sizeof(info)) return;
    const RECT place = PlaceLogo(SIZE{info.bmWidth, info.bmHeight}, lineHeight, left);
    // A very flat or narrow logo can round to nothing: 1000 by 1 scales by 0.088, and its height
    // becomes 0.
    if (place.right <= place.left || place.bottom <= place.top) return;
    platform::DC source;
    source.CreateCompatibleDC(dc);
    // Declared after the memory DC, so it is destroyed first, while that DC still exists.
    platform::ScopedSelectObject picture(source, logo);
    const int oldMode = ::SetStretchBltMode(dc, HALFTONE);
    ::StretchBlt(dc, place.left, place.top, place.right - place.left, place.bottom - place.top, source, 0, 0,
                 info.bmWidth, info.bmHeight, SRCCOPY);
    ::SetStretchBltMode(dc, oldMode);
}

// Text wider than the box ends in an ellipsis instead of running into the next column. DT_NOPREFIX
// keeps an ampersand in a name as a plain character.
void DrawLine(HDC dc, const tstring& text, int left, int top, int right, int lineHeight)
{
    RECT box{left, top, right, top + lineHeight};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_NOPREFIX | DT_LEFT | DT_TOP);
}

void DrawRange(HDC dc, const PageHeaderRange& range, const PageHeaderLayout& layout, int top)
{
    if (range.drawSwatch) range.drawSwatch(dc, layout.x0, top);
    // The text starts 13 units right of x0 whether or not a swatch was drawn, so both range lines
    // stay aligned.
    DrawLine(dc, range.text, layout.x0 + kSwatch + 2, top, layout.xr, layout.lineHeight);
}

} // namespace

// Fits a logo into 88 units by six lines less 8, keeping its proportions, and centres it in the
// box. With lineHeight 12 the room is 64; a 176 by 64 logo scales by min(0.5, 1.0) to 88 by 32,
// and y is (72 - 32 - 8) / 2 + 4 = 20, giving 20 to 52 in a box 72 high. Small logos are enlarged
// by the same rule.
RECT PlaceLogo(SIZE logo, int lineHeight, int left)
{
    const int room = 6 * lineHeight - 8;
    // The empty rectangle tells DrawLogo to skip the logo, and returning here avoids dividing by a
    // zero size.
    if (logo.cx <= 0 || logo.cy <= 0 || room <= 0) return RECT{left, 4, left, 4};
    const double s = std::min(static_cast<double>(kLogoWidth) / logo.cx, static_cast<double>(room) / logo.cy);
    const int cx = static_cast<int>(std::lround(logo.cx * s));
    const int cy = static_cast<int>(std::lround(logo.cy * s));
    const int x = left + (kLogoWidth - cx) / 2;
    const int y = (6 * lineHeight - cy - 8) / 2 + 4;
    return RECT{x, y, x + cx, y + cy};
}

PageHeaderLayout MeasurePageHeader(HDC dc, int width)
{
    platform::Font normal = HeaderFont(false);
    // Selected before any measuring, since both the line height and the width of a space depend on
    // the font in the DC.
    platform::ScopedSelectObject font(dc, normal);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    PageHeaderLayout layout{};
    layout.lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    layout.spaceWidth = TextWidth(dc, L" ");
    layout.x0 = 96;
    // The columns leave 96 units free at each side for the logos. A width of 800 gives x0 = 96, xm
    // = 400 and xr = 704.
    layout.xm = (width - 192) / 2 + 96;
    layout.xr = width - 96;
    // One line more than the six-line frame, which leaves a blank line between the header and what
    // follows.
    layout.height = 7 * layout.lineHeight;
    return layout;
}

int DrawPageHeader(HDC dc, int width, const PageHeaderValues& values)
{
    const PageHeaderLayout layout = MeasurePageHeader(dc, width);
    const int L = layout.lineHeight;
    const int S = layout.spaceWidth;
    // Saves the caller's pen, brush, colours and text settings, all of which are changed below;
    // RestoreDC puts them back at the end.
    const int saved = ::SaveDC(dc);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);

    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, 0, 0, width, 6 * L);
    ::MoveToEx(dc, layout.x0, 3 * L, nullptr);
    ::LineTo(dc, layout.xr, 3 * L);

    DrawLogo(dc, values.leftLogo.Handle(), L, 4);
    // Mirrors the left logo: the left one spans 4 to 92, this one width - 92 to width - 4.
    DrawLogo(dc, values.rightLogo.Handle(), L, width - 92);

    platform::Font bold = HeaderFont(true);
    platform::Font normal = HeaderFont(false);
    tstring sheetLabel, dateLabel, cursorLabel, datumLabel;
    sheetLabel.LoadFromResource(kIdsWorksheetLabel);
    dateLabel.LoadFromResource(kIdsPrintDateLabel);
    cursorLabel.LoadFromResource(kIdsCursorLabel);
    datumLabel.LoadFromResource(kIdsDatumLabel);
    int xv = 0, xc = 0;
    {
        platform::ScopedSelectObject font(dc, bold);
        ::TextOutW(dc, layout.x0, L / 2, sheetLabel.c_str(), static_cast<int>(sheetLabel.size()));
        ::TextOutW(dc, layout.x0, 3 * L / 2, dateLabel.c_str(), static_cast<int>(dateLabel.size()));
        ::TextOutW(dc, layout.xm, L / 2, cursorLabel.c_str(), static_cast<int>(cursorLabel.size()));
        ::TextOutW(dc, layout.xm, 3 * L / 2, datumLabel.c_str(), static_cast<int>(datumLabel.size()));
        // Must be measured while the bold font is still selected. Using the wider of the two
        // labels makes both values in a column start at the same x.
        xv = layout.x0 + std::max(TextWidth(dc, sheetLabel), TextWidth(dc, dateLabel)) + 2 * S;
        xc = layout.xm + std::max(TextWidth(dc, cursorLabel), TextWidth(dc, datumLabel)) + 2 * S;
    }
    platform::ScopedSelectObject font(dc, normal);
    DrawLine(dc, values.sheet, xv, L / 2, layout.xm - 4, L);
    DrawLine(dc, values.printed, xv, 3 * L / 2, layout.xm - 4, L);
    DrawLine(dc, values.cursorTime, xc, L / 2, layout.xr, L);
    DrawLine(dc, values.deltaTime, xc, 3 * L / 2, layout.xr, L);
    // Measured in the normal font, which is the one the times were drawn in. The wider time sets
    // the start of both distances, so they line up under each other.
    const int xd = std::max(xc + TextWidth(dc, values.cursorTime), xc + TextWidth(dc, values.deltaTime)) + 2 * S;
    if (!values.cursorDistance.empty()) DrawLine(dc, values.cursorDistance, xd, L / 2, layout.xr, L);
    if (!values.deltaDistance.empty()) DrawLine(dc, values.deltaDistance, xd, 3 * L / 2, layout.xr, L);

    // Each range is optional and has its own fixed row, so a missing main range leaves its row
    // blank and does not move the reference up.
    if (values.main) DrawRange(dc, *values.main, layout, 7 * L / 2);
    if (values.reference) DrawRange(dc, *values.reference, layout, 9 * L / 2);
    ::RestoreDC(dc, saved);
    return layout.height;
}

// The suspension histogram's key: per trace the average velocity and the
// shares of high- and low-speed movement in each direction, under the
// "Bump" and "Rebound" headings; and the value scale kept under it.
#include "histogram/suspension/SuspensionHistoControl.h"

#include <algorithm>

#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "display/colors/ColorScheme.h"
#include "histogram/histo/HistoScales.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "tdgraph/control/GraphFonts.h"

namespace {

constexpr int kBump = 12921, kRebound = 12922, kAverage = 12923, kHigh = 12924, kLow = 12925;
// Keys narrower than these show their headings beside the middle, and no
// numbers.
constexpr int kCentredHeadings = 250;
constexpr int kNumbers = 310;
// Kept free on both sides: trace names stand in the left strip, units in the right.
constexpr int kNameColumn = 80;

void Text(HDC dc, const tstring& text, RECT box, UINT align)
{
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

tstring Number(int decimals, double value)
{
    tstring text;
    text.Format(L"%.*f", decimals, value);
    return text;
}

} // namespace

int CSuspensionHistoControl::KeyRows()
{
    // Two heading rows plus the traces shown: always 3 with a tile per trace, but 6 when four
    // traces share a tile.
    return GetTileMode() == 1 ? 3 : GetTraceCount() + 2;
}

RECT CSuspensionHistoControl::CalcTileKeyRect(HDC dc, int tile)
{
    // Without traces the key is an empty rectangle, which CalcNiceScale takes as nothing to make
    // room for.
    if (GetTraceCount() <= 0) return RECT{};
    RECT key = GetTileRect(tile);
    key.right -= 1;
    // The font must be selected before measuring, since GetTextMetricsW reports on whichever font
    // the DC holds. DrawTileKey draws with the same one.
    platform::ScopedSelectObject font(dc, tdgraph::GetGraphFont(tdgraph::kGraphKeyFont));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    // Each row is the text height plus 1 pixel: a height of 15 and 6 rows make a key of 96.
    key.bottom = key.top + (metrics.tmHeight + 1) * KeyRows();
    return key;
}

void CSuspensionHistoControl::DrawTileKey(HDC dc, int tile, bool print)
{
    const int traces = GetTraceCount();
    // The statistics are empty until the first recount, and no key is drawn before then.
    if (traces <= 0 || m_statistics.empty()) return;
    const int output = print ? 1 : 0;
    const RECT key = CalcTileKeyRect(dc, tile);
    const int left = key.left, right = key.right, width = right - left;
    // Gives back exactly the row height that CalcTileKeyRect multiplied up, so drawing and hit
    // testing agree on the rows.
    const int h = (key.bottom - key.top) / KeyRows();
    if (h <= 0) return;
    {
        const platform::Brush back = platform::Brush::Solid(GetKindColor(kChnlegBackground, output));
        const RECT fill{left + 1, key.top + 1, right, key.bottom};
        ::FillRect(dc, &fill, back.Handle());
    }
    // The old mode and colour are put back at the end, so every path that gets past here must
    // reach those calls. The font restores itself.
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(dc, GetKindColor(kCptDataForeground, output));
    platform::ScopedSelectObject font(dc, tdgraph::GetGraphFont(tdgraph::kGraphKeyFont));
    // Example: a key from 0 to 400 has c0 at 80, cm at 200, c6 at 320 and u at 40, so the columns
    // start at 80, 120, 160, 200, 240 and 280 and end at 320. Pixels lost in the division by 3 go
    // to the middle column of each half.
    const int c0 = left + kNameColumn, cm = left + width / 2, c6 = right - kNameColumn, u = (cm - c0) / 3;
    const int columns[7] = {c0, c0 + u, cm - u, cm, cm + u, c6 - u, c6};
    // Headings: rebound on the left when bump is positive.
    const tstring leftHeading = LoadResourceString(m_bumpPositive ? kRebound : kBump);
    const tstring rightHeading = LoadResourceString(m_bumpPositive ? kBump : kRebound);
    const int top = key.top + 1;
    if (width < kCentredHeadings) {
        Text(dc, leftHeading, RECT{left, top, cm - 5, top + h}, DT_RIGHT);
        Text(dc, rightHeading, RECT{cm + 10, top, right, top + h}, DT_LEFT);
    } else {
        Text(dc, leftHeading, RECT{c0, top, cm, top + h}, DT_CENTER);
        Text(dc, rightHeading, RECT{cm, top, c6, top + h}, DT_CENTER);
    }
    const bool numbers = width >= kNumbers;
    if (numbers) {
        // Mirrored about the middle, so that low speeds meet at zero as they do on the axis. The
        // cells further down use the same order; change both together.
        const int titles[6] = {kAverage, kHigh, kLow, kLow, kHigh, kAverage};
        for (int c = 0; c < 6; ++c)
            Text(dc, LoadResourceString(titles[c]), RECT{columns[c], top + h, columns[c + 1], top + 2 * h}, DT_CENTER);
    }
    const bool oneTrace = GetTileMode() == 1;
    const int first = oneTrace ? tile : 0, last = oneTrace ? tile : traces - 1;
    // The trace count can run ahead of the statistics until the next recount, hence the second
    // bound.
    for (int t = first; t <= last && t < static_cast<int>(m_statistics.size()); ++t) {
        // Row 0 holds the headings and row 1 the column titles. In a shared tile trace 1 is
        // therefore drawn 3 rows down.
        const int rowTop = top + (oneTrace ? 2 : t + 2) * h;
        CChannel* channel = GetTraceChannel(t);
        ::SetTextColor(dc, GetTraceColor(t, print));
        Text(dc, GetTraceName(t), RECT{left + 10, rowTop, c0, rowTop + h}, DT_LEFT | DT_END_ELLIPSIS);
        ::SetTextColor(dc, GetKindColor(kCptDataForeground, output));
        if (t == GetActiveTrace()) {
            const platform::Brush mark = platform::Brush::Solid(GetKindColor(kCptDataForeground, output));
            const RECT box{left + 3, rowTop + 5, left + 7, rowTop + 9};
            ::FillRect(dc, &box, mark.Handle());
        }
        // Name and active mark are already drawn, so a narrow key still tells the traces apart.
        if (!numbers) continue;
        const SuspensionStats& s = m_statistics[static_cast<size_t>(t)];
        CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
        // Averages follow the channel's own number of decimals, or 1 without a descriptor; the
        // shares are fixed at 1.
        const int decimals = descriptor ? descriptor->GetDisplayDPS() : 1;
        // The left average is negated because its heading already gives the direction: -42.5 is
        // shown as 42.5.
        const tstring cells[6] = {Number(decimals, -s.negativeAverage), Number(1, s.negativeHigh),
                                  Number(1, s.negativeLow),             Number(1, s.positiveLow),
                                  Number(1, s.positiveHigh),            Number(decimals, s.positiveAverage)};
        for (int c = 0; c < 6; ++c) Text(dc, cells[c], RECT{columns[c], rowTop, columns[c + 1], rowTop + h}, DT_CENTER);
        if (channel) Text(dc, L"[" + channel->GetUnitDisplay() + L"]", RECT{c6, rowTop, right - 7, rowTop + h}, DT_RIGHT);
    }
    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, oldMode);
}

// Below the two heading rows, a row per trace (one tile per trace: the
// tile's trace); -1 for the headings and outside every key.
int CSuspensionHistoControl::HitTestKey(int x, int y)
{
    const int traces = GetTraceCount();
    // The row height depends on the font, so a hit can only be tested with a window to take a DC
    // from.
    if (traces <= 0 || !GetWindow()) return -1;
    platform::ClientDC dc(GetWindow());
    for (int tile = 0; tile < GetTileCount(); ++tile) {
        const RECT key = CalcTileKeyRect(dc, tile);
        if (!::PtInRect(&key, POINT{x, y})) continue;
        const int height = (key.bottom - key.top) / KeyRows();
        // Example: with rows 16 high, a point 40 below the key's top is in row 2, which gives
        // trace 0. At 20 the result is -1, a heading.
        const int row = height > 0 ? (y - key.top) / height - 2 : -1;
        if (row < 0) return -1;
        if (GetTileMode() == 1) return tile < traces ? tile : -1;
        return row < traces ? row : -1;
    }
    return -1;
}

// The highest bar ends below the key: the value is scaled by the tile's
// height over the height left under the key. A key as tall as its tile
// leaves no room to scale into: the value is kept.
double CSuspensionHistoControl::CalcNiceScale(int mode, double count, double percent, double time)
{
    double scale = 1;
    if (GetWindow() && GetTraceCount() > 0) {
        platform::ClientDC dc(GetWindow());
        // Tile 0 is measured on behalf of all tiles, as the scale is a single value.
        const RECT tileRect = GetTileRect(0), keyRect = CalcTileKeyRect(dc, 0);
        const double tileHeight = tileRect.bottom - tileRect.top, keyHeight = keyRect.bottom - keyRect.top;
        // Example: a tile of 300 with a key of 60 gives 300 / 240 = 1.25, so a bar that would fill
        // the tile ends below the key.
        if (tileHeight > keyHeight && keyHeight > 0) scale = tileHeight / (tileHeight - keyHeight);
    }
    // The count is raised to at least 1 before scaling, so an empty histogram still gets a usable
    // count axis.
    return HistoNiceScale(mode, std::max(count, 1.0) * scale, percent * scale, time * scale);
}

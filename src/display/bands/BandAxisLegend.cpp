/*
 * Lays out and paints a legend for a band axis, one row per band with a swatch, its limit values
 * and optionally a sample count, and turns clicks and menu choices into visibility changes. The
 * caller places m_rect's left and top; CalcLayout derives the right and bottom edges and
 * m_labelWidth. Drawing and hit testing both start from those results, so CalcLayout has to run
 * again after the bands, counts or precision change.
 */
#include "display/bands/BandAxisLegend.h"

#include <algorithm>

#include "core/tstring.h"
#include "display/bands/ManagedBandAxis.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Pen.h"

namespace {

// The menu shared by every legend of the process; it lives until the
// process ends.
HMENU SharedMenu()
{
    // Built on the first call and reused after that; the constructor calls this so that the menu
    // exists before any right click.
    static HMENU menu = [] {
        HMENU created = ::CreatePopupMenu();
        ::AppendMenuW(created, MF_STRING, CBandAxisLegend::kShowAllBands, L"Show All Bands\tAlt+PgUp");
        ::AppendMenuW(created, MF_STRING, CBandAxisLegend::kHideAllBands, L"Hide All Bands\tAlt+PgDn");
        return created;
    }();
    return menu;
}

tstring Number(int precision, float value)
{
    tstring text;
    text.Format(L"%.*f", precision, static_cast<double>(value));
    return text;
}

SIZE TextSize(HDC dc, const tstring& text)
{
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

void TextAt(HDC dc, int x, int y, const tstring& text)
{
    ::TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

} // namespace

CBandAxisLegend::CBandAxisLegend(CManagedBandAxis* axis) : m_axis(axis)
{
    SharedMenu();
}

int CBandAxisLegend::TopPad() const
{
    // With counts, 15 pixels hold the "(Samples)" heading. Otherwise 5 are enough for the topmost
    // Max label, which is centred near its row's upper edge and so sticks out above it.
    if (!m_counts.empty()) return 15;
    const int n = m_axis->GetBandCount();
    return n > 0 && m_axis->GetBand(n - 1)->GetUseMax() ? 5 : 0;
}

int CBandAxisLegend::RowTop(int band) const
{
    // Rows run upwards: with three bands, band 2 sits directly under the top pad and band 0 two
    // row heights lower.
    return m_rect.top + TopPad() + (m_axis->GetBandCount() - 1 - band) * kRowHeight;
}

void CBandAxisLegend::CalcLayout(HDC dc)
{
    m_labelWidth = 0;
    const int n = m_axis->GetBandCount();
    // Without bands the rectangle collapses to its top left corner, and drawing and hit testing
    // find nothing.
    if (n == 0) {
        m_rect.right = m_rect.left;
        m_rect.bottom = m_rect.top;
        return;
    }
    const bool lowerBorder = m_axis->GetBand(0)->GetUseMin();
    // For three bands whose top one has a Max and whose lowest has a Min, without counts, this is
    // three rows plus 5 + 5 + 4 = 14 pixels.
    m_rect.bottom = m_rect.top + n * kRowHeight + TopPad() + (lowerBorder ? 5 : 0) + 4;
    std::vector<float> values;
    for (int b = 0; b < n; ++b) {
        const CColorBand* band = m_axis->GetBand(b);
        if (m_axis->GetCentredBands()) {
            if (band->GetUseMin() && band->GetUseMax()) values.push_back((band->GetMin() + band->GetMax()) / 2);
        } else if (band->GetUseMax()) {
            values.push_back(band->GetMax());
        }
    }
    if (!m_axis->GetCentredBands() && lowerBorder) values.push_back(m_axis->GetBand(0)->GetMin());
    for (float value : values) m_labelWidth = std::max<int>(m_labelWidth, TextSize(dc, Number(m_precision, value)).cx);
    // A widest label of 30 pixels puts the swatches at 34 to 47 from the left edge and the right
    // border at 50.
    m_rect.right = m_rect.left + m_labelWidth + 20;
    if (!m_counts.empty()) {
        // The heading starts at x0 + 8 but the counts at x0 + 20, so the heading needs 12 pixels
        // less of the count column than its own width.
        int column = TextSize(dc, L"(Samples)").cx - 12;
        for (int count : m_counts) {
            tstring text;
            text.Format(L"(%d)", count);
            column = std::max<int>(column, TextSize(dc, text).cx);
        }
        m_rect.right += column + 4;
    }
}

void CBandAxisLegend::Draw(HDC dc)
{
    DrawWith(dc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)), static_cast<HPEN>(::GetStockObject(BLACK_PEN)));
}

void CBandAxisLegend::Draw(HDC dc, COLORREF background, COLORREF frame)
{
    // Both temporaries live until DrawWith returns, so the handles stay valid for the whole
    // drawing.
    DrawWith(dc, platform::Brush::Solid(background), platform::Pen::Make(PS_SOLID, 1, frame));
}

void CBandAxisLegend::DrawWith(HDC dc, HBRUSH background, HPEN frame)
{
    const int n = m_axis->GetBandCount();
    if (n < 1) return;
    platform::ScopedSelectObject pen(dc, frame);
    platform::ScopedSelectObject brush(dc, background);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    // Changed several times below, then restored at the end together with the background mode.
    const UINT oldAlign = ::GetTextAlign(dc);
    ::Rectangle(dc, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
    const int x0 = m_rect.left + m_labelWidth;
    if (!m_counts.empty()) {
        ::SetTextAlign(dc, TA_LEFT | TA_TOP);
        const tstring heading = L"(Samples)";
        TextAt(dc, x0 + 8, m_rect.top + TopPad() - TextSize(dc, heading).cy / 2 - 5, heading);
    }
    for (int b = 0; b < n; ++b) {
        const CColorBand* band = m_axis->GetBand(b);
        const int top = RowTop(b);
        // A hidden band gets no brush and is drawn hollow, as an outline. The background brush is
        // selected again after the shape, so the swatch is out of the DC when it goes out of
        // scope.
        const platform::Brush swatch(band->GetVisible() ? ::CreateSolidBrush(band->GetColor()) : nullptr);
        ::SelectObject(dc, !swatch.IsNull() ? static_cast<HGDIOBJ>(swatch) : ::GetStockObject(HOLLOW_BRUSH));
        // A band closed at both ends is a square; one with only a Max points down, and the rest
        // point up.
        if (band->GetUseMin() && band->GetUseMax()) {
            ::Rectangle(dc, x0 + 4, top + 3, x0 + 17, top + 16);
        } else if (band->GetUseMax()) {
            const POINT down[] = {{x0 + 4, top + 3}, {x0 + 4, top + 9}, {x0 + 10, top + 15}, {x0 + 16, top + 9},
                                  {x0 + 16, top + 3}};
            ::Polygon(dc, down, 5);
        } else {
            const POINT up[] = {{x0 + 4, top + 9}, {x0 + 4, top + 15}, {x0 + 16, top + 15}, {x0 + 16, top + 9},
                                {x0 + 10, top + 3}};
            ::Polygon(dc, up, 5);
        }
        ::SelectObject(dc, background);
        ::SetTextAlign(dc, TA_RIGHT | TA_TOP);
        // Centred labels stand in the middle of their row, and only for bands with both limits.
        // Otherwise the Max is written at the row's upper edge, on the border with the band above.
        if (m_axis->GetCentredBands()) {
            if (band->GetUseMin() && band->GetUseMax()) {
                const tstring text = Number(m_precision, (band->GetMin() + band->GetMax()) / 2);
                TextAt(dc, x0 + 2, top + 10 - TextSize(dc, text).cy / 2, text);
            }
        } else if (band->GetUseMax()) {
            const tstring text = Number(m_precision, band->GetMax());
            TextAt(dc, x0 + 2, top + 2 - TextSize(dc, text).cy / 2, text);
        }
        // There may be fewer counts than bands; the rows beyond them stay without one.
        if (!m_counts.empty() && b < static_cast<int>(m_counts.size())) {
            tstring text;
            text.Format(L"(%d)", m_counts[b]);
            ::SetTextAlign(dc, TA_LEFT | TA_TOP);
            TextAt(dc, x0 + 20, top + 10 - TextSize(dc, text).cy / 2, text);
        }
    }
    // The rows above write only Max values, so the lowest border is added here, under the bottom
    // row.
    if (!m_axis->GetCentredBands() && m_axis->GetBand(0)->GetUseMin()) {
        const tstring text = Number(m_precision, m_axis->GetBand(0)->GetMin());
        ::SetTextAlign(dc, TA_RIGHT | TA_TOP);
        TextAt(dc, x0 + 2, RowTop(0) + 17 - TextSize(dc, text).cy / 2, text);
    }
    ::SetTextAlign(dc, oldAlign);
    ::SetBkMode(dc, oldMode);
}

bool CBandAxisLegend::ToggleBandAt(int x, int y)
{
    const int n = m_axis->GetBandCount();
    const int x0 = m_rect.left + m_labelWidth;
    for (int b = 0; b < n; ++b) {
        const int top = RowTop(b);
        // Half open like the square that Rectangle paints, so exactly its pixels count as hits;
        // the pointed shapes share this box.
        if (x >= x0 + 4 && x < x0 + 17 && y >= top + 3 && y < top + 16) {
            CColorBand* band = m_axis->GetBand(b);
            band->SetVisible(!band->GetVisible());
            return true;
        }
    }
    return false;
}

bool CBandAxisLegend::TrackContextMenu(HWND window, int x, int y)
{
    POINT screen{x, y};
    ::ClientToScreen(window, &screen);
    // TPM_RETURNCMD gives the chosen id back instead of sending WM_COMMAND; 0 means that the menu
    // was dismissed or failed.
    const int command = static_cast<int>(
        ::TrackPopupMenu(SharedMenu(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, window, nullptr));
    if (command == 0) return false;
    // One regeneration for all bands: the band objects change with it.
    m_axis->SetAllBandsVisible(command == kShowAllBands);
    return true;
}

// Follows the number row of a US keyboard from left to right: the key before 1 gives 0, the digits
// 1 to 9 themselves, then 0, minus and plus give 10 to 12. The result is not checked against an
// axis's band count.
int BandIndexFromKey(UINT key)
{
    if (key >= '1' && key <= '9') return static_cast<int>(key - '0');
    switch (key) {
    case '0': return 10;
    case VK_OEM_MINUS: return 11;
    case VK_OEM_PLUS: return 12;
    case VK_OEM_3: return 0;
    default: return -1;
    }
}

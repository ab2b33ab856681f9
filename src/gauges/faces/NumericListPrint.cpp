// The printed copy of the numeric list: the list view does not draw into a
// printer's device context, so the component draws its header and the rows
// that fit, from the first visible row down.
#include <algorithm>
#include <vector>

#include "display/colors/ColorScheme.h"
#include "gauges/GaugeDrawing.h"
#include "gauges/NumericListGauge.h"

namespace {

constexpr int kInset = 3;
constexpr int kCellMargin = 6;
constexpr int kTitleLength = 128;

// Height of one text line in the font currently selected into dc, so the font must be selected
// first.
int LineHeight(HDC dc)
{
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

UINT AlignmentOf(int format)
{
    switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    ::MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
}

} // namespace

void CNumericListGauge::PrintFrame(HDC dc)
{
    CGauge::PrintFrame(dc);
    RECT r{};
    ::GetClientRect(GetWindow(), &r);
    ::InflateRect(&r, -kInset, -kInset);
    // The title bar's height is taken off the top, so the table starts below the caption. An area
    // left empty by this or by the inset is not printed.
    if (GetDisplayTitleBar()) r.top += GetCaptionRect().bottom - GetCaptionRect().top;
    if (!m_hook.m_hWnd || r.right <= r.left || r.bottom <= r.top) return;
    PrintTable(dc, r);
}

// Draws the header first, because that pass also collects the column widths and alignments the
// rows need. Text colour and background mode are put back at the end.
void CNumericListGauge::PrintTable(HDC dc, RECT r)
{
    platform::ScopedRectClip clip(dc, r);
    ListView list = List();
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldText = ::GetTextColor(dc);
    const int columns = ShownColumnCount();
    std::vector<int> widths(static_cast<size_t>(columns));
    std::vector<UINT> alignments(static_cast<size_t>(columns));

    // Header.
    int headerHeight = 0;
    {
        platform::ScopedSelectObject font(dc, GetGaugeFont(true));
        headerHeight = LineHeight(dc);
        CSolidPenBrush black(dc, RGB(0, 0, 0), RGB(0, 0, 0));
        ::SetTextColor(dc, RGB(0, 0, 0));
        Line(dc, r.left, r.top + headerHeight + 3, r.right, r.top + headerHeight + 3);
        int x = r.left;
        for (int column = 0; column < columns; ++column) {
            wchar_t title[kTitleLength + 1] = {};
            LVCOLUMNW record{};
            record.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            record.pszText = title;
            record.cchTextMax = kTitleLength;
            list.GetColumn(column, &record);
            const auto c = static_cast<size_t>(column);
            widths[c] = record.cx;
            // The name column is left-aligned whatever its stored format says; the others follow
            // the list.
            alignments[c] = column == kNameColumn ? DT_LEFT : AlignmentOf(record.fmt);
            RECT cell{x + kCellMargin, r.top + 2, x + record.cx - kCellMargin, r.top + headerHeight + 2};
            ::DrawTextW(dc, title, -1, &cell, alignments[c] | DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_NOPREFIX);
            Line(dc, x + record.cx - 1, r.top, x + record.cx - 1, r.top + headerHeight + 3);
            x += record.cx;
        }
    }

    // Rows.
    platform::ScopedSelectObject font(dc, GetGaugeFont(false));
    const int rowHeight = LineHeight(dc) + 1;
    // One pixel below the header rule: with r.top at 3 and a header 16 high, the rule is at 22 and
    // the rows start at 23.
    const int top = r.top + headerHeight + 4;
    {
        CColorSchemeEntryRef* frame = GetColorRef(kCptFrame);
        const COLORREF fill = frame ? frame->GetColor(1) : RGB(255, 255, 255);
        // Rectangle leaves out its right and bottom edges, hence the added one; the clip keeps the
        // fill inside r.
        CSolidPenBrush paint(dc, fill, fill, true);
        ::Rectangle(dc, r.left, top, r.right + 1, r.bottom + 1);
    }
    const int count = list.GetItemCount();
    int y = top;
    // Only whole rows are printed. Starting at 23 with rows 17 high and a bottom of 97, four rows
    // fit, as a fifth would end at 108.
    for (int row = std::max(0, list.GetTopIndex()); row < count && y + rowHeight <= r.bottom; ++row, y += rowHeight) {
        COLORREF color = GetForeColor(1);
        // Resets the colour when the row's data is gone or has no colour of its own, so nothing
        // carries over from a failed lookup.
        if (CGaugeData* data = RowData(row); !data || !data->GetColor(1, color)) color = GetForeColor(1);
        ::SetTextColor(dc, color);
        int x = r.left;
        for (int column = 0; column < columns; ++column) {
            const auto c = static_cast<size_t>(column);
            // Value cells are callbacks, so the list fetches their text through OnControlMessage
            // and ShowRowText; print and screen show the same strings.
            const tstring text = list.GetItemText(row, column);
            // The name cell gets a narrower right margin, leaving more room before its text is cut
            // with an ellipsis.
            const int right = x + widths[c] - (column == kNameColumn ? 2 : kCellMargin);
            RECT cell{x + kCellMargin, y, right, y + rowHeight};
            ::DrawTextW(dc, text.c_str(), -1, &cell, alignments[c] | DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_NOPREFIX);
            x += widths[c];
        }
    }
    ::SetTextColor(dc, oldText);
    ::SetBkMode(dc, mode);
}

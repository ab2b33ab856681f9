/*
 * Keeps the data cells of a report table, measures them into a grid and paints them, or paints a
 * message box with an icon in their place. Adding or deleting cells and setting a message mark the
 * body dirty, and LayoutCells then measures it again. If no cell spans several columns or rows,
 * the layout also builds an index by position, which lookup and painting use; otherwise they go
 * through the cell list. Painting works in content coordinates, so the same code serves the window
 * and the printer.
 */
#include "reports/table/ReportTableBody.h"

#include <algorithm>
#include <climits>

#include "ReportTableDrawing.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "reports/table/ReportTable.h"
#include "reports/table/TextMeasure.h"

using namespace reports;
using namespace reports_table;

namespace {

// Button face with each channel raised towards white.
COLORREF LightButtonFace()
{
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    platform::ClientDC screen(nullptr);
    // Displays with 256 colours or fewer keep the plain face colour.
    if (::GetDeviceCaps(screen, BITSPIXEL) <= 8) return face;
    const int channels[] = {GetRValue(face), GetGValue(face), GetBValue(face)};
    const int m = std::max({channels[0], channels[1], channels[2]});
    // The largest channel rises by d, at most to 255, and the others rise in proportion, with m /
    // 2 added for rounding. For 200, 100, 100, d is 35 and the result is 235, 118, 118. Black is
    // handled apart, as m would be a zero divisor.
    const int d = m <= 220 ? 35 : 255 - m;
    int raised[3];
    for (int i = 0; i < 3; ++i) raised[i] = m == 0 ? d : channels[i] + (d * channels[i] + m / 2) / m;
    return RGB(raised[0], raised[1], raised[2]);
}

} // namespace

CVxlReportTableBody::CVxlReportTableBody(CVxlReportTable* table)
    : CVxlReportTablePanel(table, kDataBackground, kDataForeground)
{
}

// A second cell for the same pair is accepted. FindCell then searches the list and returns the
// first one.
CRptTblBodyCell* CVxlReportTableBody::AddCell(CRptTblHeaderCell* row, CRptTblHeaderCell* column)
{
    CRptTblBodyCell* cell = m_cells.Make(this, &m_texts, row, column);
    SetDirty();
    return cell;
}

// The index counts only while it matches the cells, so a body changed since its last layout is
// searched cell by cell.
CRptTblBodyCell* CVxlReportTableBody::FindCell(CRptTblHeaderCell* row, CRptTblHeaderCell* column) const
{
    // A cell of the pair lies where its leaves meet, and there alone.
    if (m_index.IsBuilt() && !m_index.HasSharedPlaces() && !IsDirty()) {
        CRptTblBodyCell* cell = m_index.At(column->GetX(), row->GetY());
        // The leaves are compared because a header cell that is not a leaf can have the same
        // position as one; such a pair gives null.
        return cell && cell->GetRowLeaf() == row && cell->GetColumnLeaf() == column ? cell : nullptr;
    }
    for (CRptTblBodyCell* cell : m_cells.Objects())
        if (cell->GetRowLeaf() == row && cell->GetColumnLeaf() == column) return cell;
    return nullptr;
}

void CVxlReportTableBody::DeleteCells()
{
    m_grid.Clear();
    // Emptied before the cells, since the index holds plain pointers to them.
    m_index.Clear();
    m_cells.Clear();
    m_texts.Clear();
    m_messageMode = false;
    m_message.clear();
    SetDirty();
}

void CVxlReportTableBody::SetMessage(const tstring& text)
{
    // Empty text is ignored and does not end message mode; DeleteCells does that.
    if (text.empty()) return;
    m_message = text;
    m_messageMode = true;
    SetDirty();
}

// The capacity includes the closing null, the returned count does not: with room for 5, a message
// of 8 characters gives 4 characters, a null and the result 4. Outside message mode the buffer
// receives an empty string.
size_t CVxlReportTableBody::CopyMessageText(wchar_t* buffer, size_t capacity) const
{
    if (!buffer || capacity == 0) return 0;
    const size_t count = m_messageMode ? std::min(m_message.size(), capacity - 1) : 0;
    std::copy_n(m_message.c_str(), count, buffer);
    buffer[count] = L'\0';
    return count;
}

void CVxlReportTableBody::LayoutCells(HDC dc)
{
    if (!IsDirty()) return;
    // Done first because a layout in message mode or with spanning cells builds no new index, and
    // PaintCells must then not find the old one.
    m_index.Clear();
    if (m_messageMode) {
        platform::ScopedSelectObject font(dc, GetReportTableFont(false));
        // Without DT_WORDBREAK, lines end only where the text has line breaks. PaintContent draws
        // with the same font and also without word breaks, so the text fits the size measured
        // here.
        RECT rect{0, 0, 300, 0};
        m_messageSize = ::DrawTextW(dc, m_message.c_str(), -1, &rect, DT_CALCRECT) ? SIZE{rect.right, rect.bottom}
                                                                                   : SIZE{0, 0};
        m_grid.Clear();
    } else {
        // Each cell takes the place of its row and column leaves, and
        // selects only a font that differs (see CScopedCellFont).
        platform::ScopedSelectObject normal(dc, GetReportTableFont(false));
        CTextMeasurePass measuring(dc);
        // The places are kept as the cells are fitted, for the index.
        bool singles = true;
        m_places.clear();
        m_grid.Compute(m_cells.Objects(), [this, dc, &singles](CRptTblBodyCell* cell) {
            const CRptTblHeaderCell* row = cell->GetRowLeaf();
            const CRptTblHeaderCell* column = cell->GetColumnLeaf();
            // Once a spanning cell turns up this stays false and m_places stops growing. While it
            // is true there is one place for each cell passed so far, in the order of the cell
            // list, which Build depends on.
            singles = singles && column->GetSpanX() == 1 && row->GetSpanY() == 1;
            if (singles) m_places.push_back(POINT{column->GetX(), row->GetY()});
            return CReportTableGrid::Item{column->GetX(), row->GetY(), column->GetSpanX(), row->GetSpanY(),
                                          cell->GetMeasuredSize(dc)};
        });
        // Cells that span more than one column or row are drawn from the
        // list instead.
        if (singles) m_index.Build(m_cells.Objects(), m_places, m_grid.GetColumnCount(), m_grid.GetRowCount());
    }
    ClearDirty();
    // The window may not exist yet, as cells can be measured with any DC.
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

SIZE CVxlReportTableBody::MessageBoxSize() const
{
    const SIZE icon{::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON)};
    // Across, the margins lie left of the icon, between icon and text, and right of the text;
    // down, above and below the taller of the two.
    return SIZE{m_messageSize.cx + icon.cx + 3 * kMessageMargin,
                std::max(m_messageSize.cy, icon.cy) + 2 * kMessageMargin};
}

SIZE CVxlReportTableBody::GetDefaultSize() const
{
    if (m_messageMode) return MessageBoxSize();
    const SIZE size = m_grid.GetNaturalSize();
    // Leaves room for the scroll bars and the closing grid line, up to 600 by 500. A larger table
    // gets that limit and has to be scrolled.
    return SIZE{std::min<LONG>(size.cx + ::GetSystemMetrics(SM_CXVSCROLL) + 1, 600),
                std::min<LONG>(size.cy + ::GetSystemMetrics(SM_CYHSCROLL) + 1, 500)};
}

void CVxlReportTableBody::UpdateContent()
{
    const SIZE natural = m_grid.GetNaturalSize();
    // The extra pixel each way holds the closing lines that PaintContent draws at the right and
    // bottom edges.
    m_scroll.SetContentSize(m_messageMode ? MessageBoxSize() : SIZE{natural.cx + 1, natural.cy + 1});
}

// A null clip means that the DC's own clipping limits the drawing, as in printing, and the
// surroundings are then left unpainted.
void CVxlReportTableBody::PaintContent(HDC dc, const RECT* clip, int output)
{
    const COLORREF background = m_table->GetColor(kBackground, output);
    if (m_messageMode) {
        const SIZE box = MessageBoxSize();
        RECT rect{0, 0, box.cx, box.cy};
        if (clip) FillOutside(dc, rect, *clip, background);
        Fill(dc, rect, LightButtonFace());
        ::DrawEdge(dc, &rect, BDR_RAISEDOUTER, BF_FLAT | BF_RECT);
        platform::ScopedSelectObject font(dc, GetReportTableFont(false));
        HICON icon = ::LoadIconW(nullptr, IDI_EXCLAMATION);   // shared: not destroyed
        const SIZE iconSize{::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON)};
        ::DrawIconEx(dc, kMessageMargin, kMessageMargin, icon, iconSize.cx, iconSize.cy, 0, nullptr, DI_NORMAL);
        int top = kMessageMargin;
        // Text lower than the icon is centred beside it: with an icon of 32 and text of 16, it
        // moves down by 8. Taller text starts at the margin.
        if (iconSize.cy > m_messageSize.cy) top += (iconSize.cy - m_messageSize.cy) / 2;
        const int left = kMessageMargin + iconSize.cx + kMessageMargin;
        RECT text{left, top, left + m_messageSize.cx, top + m_messageSize.cy};
        ::SetTextColor(dc, RGB(0, 0, 0));
        ::SetBkColor(dc, LightButtonFace());
        ::DrawTextW(dc, m_message.c_str(), -1, &text, 0);
        return;
    }
    const SIZE size = m_grid.GetNaturalSize();
    if (clip) FillOutside(dc, RECT{0, 0, size.cx + 1, size.cy + 1}, *clip, background);
    platform::Pen pen = platform::Pen::Make(PS_SOLID, 1, m_table->GetColor(kDataForeground2, output));
    platform::ScopedSelectObject selected(dc, pen.Handle());
    platform::ScopedSelectObject normal(dc, GetReportTableFont(false));
    PaintCells(dc, clip, output);
    // These two lines close the grid at the bottom and the right, and come last so that no cell
    // covers them.
    Line(dc, 0, size.cy, size.cx, size.cy);
    Line(dc, size.cx, 0, size.cx, size.cy + 1);
}

void CVxlReportTableBody::PaintCells(HDC dc, const RECT* clip, int output)
{
    if (!m_index.IsBuilt()) {
        for (CRptTblBodyCell* cell : m_cells.Objects()) {
            // One drawing object serves all cells: Show points it at a cell, and Draw then paints
            // that cell, so the two calls belong together.
            m_drawn.Show(*cell);
            m_drawn.Draw(dc, clip, output);
        }
        return;
    }
    // Only the columns and rows that reach into the area can show; when
    // printing, the area is what the DC lets through.
    RECT area{};
    // If the clip box cannot be read, the area is made large enough to draw everything. The limits
    // are halved so that its width, INT_MAX / 2 - INT_MIN / 2, is just INT_MAX and does not
    // overflow.
    if (clip)
        area = *clip;
    else if (::GetClipBox(dc, &area) == ERROR)
        area = RECT{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
    const CReportTableGrid::Span columns = m_grid.ColumnsWithin(area.left, area.right);
    const CReportTableGrid::Span rows = m_grid.RowsWithin(area.top, area.bottom);
    // The end of a span is exclusive. Places without a cell give null and are passed over.
    for (int row = rows.first; row < rows.end; ++row)
        for (int column = columns.first; column < columns.end; ++column)
            if (CRptTblBodyCell* cell = m_index.At(column, row)) {
                m_drawn.Show(*cell);
                m_drawn.Draw(dc, clip, output);
            }
}

bool CVxlReportTableBody::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                               DWORD)
{
    if (IsMouseMessage(message) && mouse) mouse(message, wParam, lParam);
    // Windows does not focus a child window on a click by itself, and without the focus no keys
    // would arrive.
    if (message == WM_LBUTTONDOWN) ::SetFocus(hwnd);
    // Scrolling comes first; a message it handles does not reach the switch.
    if (m_scroll.ProcessMessage(message, wParam, lParam, result)) return true;
    switch (message) {
    // A message drawn in place of the table is the window's text as well,
    // which tools that read windows out find there.
    case WM_GETTEXTLENGTH:
        result = static_cast<LRESULT>(m_messageMode ? m_message.size() : 0);
        return true;
    case WM_GETTEXT:
        // For this message wParam is the size of the buffer in characters, including the closing
        // null.
        result = static_cast<LRESULT>(CopyMessageText(reinterpret_cast<wchar_t*>(lParam), wParam));
        return true;
    case WM_ERASEBKGND:
        // Claims the background as erased without painting, since PaintContent fills the
        // surroundings itself and an extra erase would flicker.
        result = 1;
        return true;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        // wParam is passed on because WM_PRINTCLIENT delivers its DC there.
        PaintScrolled(hwnd, message, wParam, m_scroll.GetOffset());
        result = 0;
        return true;
    case WM_GETDLGCODE:
        // In a dialog the arrow keys would otherwise move the focus to another control.
        result = DLGC_WANTARROWS;
        return true;
    default:
        return false;
    }
}

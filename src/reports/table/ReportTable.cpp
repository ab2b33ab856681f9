/*
 * Joins a row header, a column header and a scrolling body into one table window, and also writes
 * the table to an exporter or a printer DC. Once the parts have their cells, EndUpdate measures
 * them, lines the headers up with the body's columns and rows, and positions the child windows.
 * Scrolling the body moves the headers through a callback. The parts take their colours from one
 * list kept here, which is bound anew and repainted when the colour scheme changes.
 */
#include "reports/table/ReportTable.h"

#include <algorithm>

#include "ReportTableDrawing.h"
#include "interfaces/notify/SubjectTypes.h"
#include "platform/gdi/WindowDCs.h"
#include "reports/ReportExporters.h"

using namespace reports;
using namespace reports_table;

namespace {

void PlaceCells(const std::vector<CRptTblCell*>& cells, CReportTableGrid& grid)
{
    constexpr int pad = CReportTableGrid::kPadding;
    for (CRptTblCell* cell : cells) {
        // The last column and row are inclusive, hence the - 1: a cell at column 2 with a span of
        // 3 covers columns 2 to 4.
        const RECT frame = grid.GetCellFrame(cell->GetX(), cell->GetX() + cell->GetSpanX() - 1, cell->GetY(),
                                             cell->GetY() + cell->GetSpanY() - 1);
        cell->SetBounds(RECT{frame.left + pad, frame.top + pad, frame.right - pad, frame.bottom - pad});
    }
}

} // namespace

CVxlReportTable::CVxlReportTable()
    : m_rowHeader(this, CVxlReportTableHeader::kRows), m_columnHeader(this, CVxlReportTableHeader::kColumns), m_body(this)
{
    // One entry for each number from 0 up to and including the last, in order, so that GetColor
    // can use the number as an index.
    for (int i = 0; i <= kCptDataForeground2; ++i) m_colors.push_back(std::make_unique<CColorSchemeEntryRef>(i));
    // The handler is looked up at each message, so one assigned to the table later also gets the
    // mouse messages of all three parts.
    const auto forward = [this](UINT message, WPARAM wParam, LPARAM lParam) {
        if (mouse) mouse(message, wParam, lParam);
    };
    m_rowHeader.mouse = forward;
    m_columnHeader.mouse = forward;
    m_body.mouse = forward;
    // The headers follow the body's scrolling.
    m_body.SetOnScroll([this](POINT, POINT after) {
        m_columnHeader.SetOffset(after.x);
        m_rowHeader.SetOffset(after.y);
    });
}

CVxlReportTable::~CVxlReportTable()
{
    // Without this the scheme would go on notifying a table that no longer exists.
    if (m_scheme) m_scheme->Unsubscribe(this, kColorSchemeChanged);
}

HWND CVxlReportTable::CreateTable(HWND parent)
{
    if (!Create(parent)) return nullptr;
    m_rowHeader.Create(m_hWnd);
    m_columnHeader.Create(m_hWnd);
    m_body.Create(m_hWnd, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP);
    // The parts were created without a position; this gives them one.
    Relayout();
    return m_hWnd;
}

COLORREF CVxlReportTable::GetColor(int entry, int output) const
{
    // Numbers outside the list give 0, which is black.
    return entry >= 0 && entry < static_cast<int>(m_colors.size()) ? m_colors[entry]->GetColor(output) : 0;
}

// The scheme may be null. Otherwise it has to stay alive until it is replaced or the table is
// destroyed, because both unsubscribe from it.
void CVxlReportTable::SetColorScheme(CColorScheme* scheme)
{
    if (m_scheme) m_scheme->Unsubscribe(this, kColorSchemeChanged);
    m_scheme = scheme;
    if (m_scheme) m_scheme->Subscribe(this, kColorSchemeChanged);
    RefreshColors();
}

void CVxlReportTable::RefreshColors()
{
    for (auto& color : m_colors) color->Bind(m_scheme);
    // Windows not yet created are skipped, so a scheme can be set before CreateTable.
    for (HWND window : {m_hWnd, m_rowHeader.m_hWnd, m_columnHeader.m_hWnd, m_body.m_hWnd})
        if (window) ::InvalidateRect(window, nullptr, TRUE);
}

void CVxlReportTable::OnNotify(ISubject* subject, DWORD events)
{
    if (subject->GetTypeId() == kColorSchemeTypeId && (events & kColorSchemeChanged)) RefreshColors();
}

void CVxlReportTable::Clear()
{
    // The body goes first, because its cells refer to the header leaves that the next two calls
    // delete.
    m_body.DeleteCells();
    m_rowHeader.DeleteCells();
    m_columnHeader.DeleteCells();
}

void CVxlReportTable::SetMessage(const tstring& text) { m_body.SetMessage(text); }

void CVxlReportTable::EndUpdate()
{
    platform::ClientDC dc(m_hWnd);
    // Has to be read before the layout, since the body's LayoutCells clears its dirty flag.
    const bool dirty = m_rowHeader.IsDirty() || m_columnHeader.IsDirty() || m_body.IsDirty();
    m_rowHeader.LayoutCells(dc);
    m_columnHeader.LayoutCells(dc);
    m_body.LayoutCells(dc);
    if (dirty) {
        m_columnHeader.GetGrid().ShareColumns(m_body.GetGrid());
        m_rowHeader.GetGrid().ShareRows(m_body.GetGrid());
        // The cells are placed only after the sharing, because their frames come from the header
        // grids that the sharing adjusts.
        PlaceCells(m_rowHeader.GetPlaced(), m_rowHeader.GetGrid());
        PlaceCells(m_columnHeader.GetPlaced(), m_columnHeader.GetGrid());
    }
    Relayout();
    m_updating = false;
}

// The headers' default sizes decide the split. With a row header 80 wide and a column header 20
// high, the body starts 80 across and 20 down inside the border and takes the rest. In a window
// too small for the headers, the remaining sizes stop at 0 and do not turn negative.
void CVxlReportTable::Relayout()
{
    if (!m_hWnd) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::InflateRect(&client, -kBorder, -kBorder);
    const SIZE rows = m_rowHeader.GetDefaultSize();
    const SIZE columns = m_columnHeader.GetDefaultSize();
    const int left = client.left + rows.cx;
    const int top = client.top + columns.cy;
    ::MoveWindow(m_rowHeader.m_hWnd, client.left, top, rows.cx, std::max<int>(0, client.bottom - top), TRUE);
    ::MoveWindow(m_columnHeader.m_hWnd, left, client.top, std::max<int>(0, client.right - left), columns.cy, TRUE);
    ::MoveWindow(m_body.m_hWnd, left, top, std::max<int>(0, client.right - left), std::max<int>(0, client.bottom - top),
                 TRUE);
    m_body.UpdateContent();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

bool CVxlReportTable::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD)
{
    // The handler only watches: whatever it does, the message goes on to the switch below.
    if (IsMouseMessage(message) && mouse) mouse(message, wParam, lParam);
    switch (message) {
    case WM_SIZE:
        Relayout();
        return false;
    case WM_ERASEBKGND: {
        RECT client{};
        ::GetClientRect(hwnd, &client);
        Fill(reinterpret_cast<HDC>(wParam), client, GetColor(kBackground, kOutputScreen));
        result = 1;
        return true;
    }
    default:
        return false;
    }
}

// Walks the tree depth first, so leaves come out in the order of their parents. It appends to the
// list without clearing it, as the recursion needs, which is why the two callers clear it first.
void CVxlReportTable::Leaves(const std::vector<std::unique_ptr<CRptTblHeaderCell>>& cells, std::vector<CRptTblHeaderCell*>& out)
{
    for (const auto& cell : cells) {
        if (cell->GetChildren().empty())
            out.push_back(cell.get());
        else
            Leaves(cell->GetChildren(), out);
    }
}

void CVxlReportTable::GetRowLeafCells(std::vector<CRptTblHeaderCell*>& leaves) const
{
    leaves.clear();
    Leaves(m_rowHeader.GetTopCells(), leaves);
}

void CVxlReportTable::GetColumnLeafCells(std::vector<CRptTblHeaderCell*>& leaves) const
{
    leaves.clear();
    Leaves(m_columnHeader.GetTopCells(), leaves);
}

// Climbs from the leaf and puts each parent's text in front, so a leaf "Min" under "Speed" becomes
// "Speed / Min". The separate string is needed because Format still reads the old text while it
// writes.
tstring CVxlReportTable::HeadingOf(const CRptTblHeaderCell* leaf)
{
    tstring text;
    leaf->GetText(text);
    for (const CRptTblHeaderCell* a = leaf->GetParent(); a; a = a->GetParent()) {
        tstring own;
        a->GetText(own);
        tstring joined;
        joined.Format(L"%s / %s", own.c_str(), text.c_str());
        text = joined;
    }
    return text;
}

void CVxlReportTable::Export(IReportExporter& exporter) const
{
    std::vector<CRptTblHeaderCell*> rows, columns;
    GetRowLeafCells(rows);
    GetColumnLeafCells(columns);
    // The empty heading stands above the column of row headings.
    exporter.AddHeading(tstring());
    for (CRptTblHeaderCell* column : columns) exporter.AddHeading(HeadingOf(column));
    exporter.EndHeadings();
    for (CRptTblHeaderCell* row : rows) {
        exporter.AddRowHeading(HeadingOf(row));
        for (CRptTblHeaderCell* column : columns) {
            tstring text;
            // A pair without a cell still gives an empty value, so that later values in the row
            // stay under their own headings.
            if (CRptTblBodyCell* cell = m_body.FindCell(row, column)) cell->GetText(text);
            exporter.AddRowValue(text);
        }
        exporter.EndRow();
    }
    exporter.End();
}

// Takes sizes and scroll offsets from the windows, so it prints the section of the table now
// visible on screen, centred in the client area.
void CVxlReportTable::Print(HDC dc)
{
    RECT rowRect{}, columnRect{}, client{};
    ::GetClientRect(m_rowHeader.m_hWnd, &rowRect);
    ::GetClientRect(m_columnHeader.m_hWnd, &columnRect);
    ::GetClientRect(m_hWnd, &client);
    const SIZE total{rowRect.right + columnRect.right, columnRect.bottom + rowRect.bottom};
    const POINT origin{(client.right - total.cx) / 2, (client.bottom - total.cy) / 2};
    const POINT bodyOffset = m_body.GetOffset();
    struct Part {
        RECT place;
        POINT scroll;
        int which;
    };
    const Part parts[] = {
        {{origin.x, origin.y + columnRect.bottom, origin.x + rowRect.right, origin.y + total.cy}, {0, m_rowHeader.GetOffset()}, 0},
        {{origin.x + rowRect.right, origin.y, origin.x + total.cx, origin.y + columnRect.bottom}, {m_columnHeader.GetOffset(), 0}, 1},
        {{origin.x + rowRect.right, origin.y + columnRect.bottom, origin.x + total.cx, origin.y + total.cy}, bodyOffset, 2},
    };
    for (const Part& part : parts) {
        // Clipping can only shrink the DC's region, so each part restores the state before the
        // next one sets its own area.
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, part.place.left, part.place.top, part.place.right, part.place.bottom);
        // Shifting the window origin maps scrolled content onto its place. For a part placed at x
        // 90 and scrolled by 30, the origin becomes 0 - 90 + 30 = -60, and content x 30 lands on
        // 90. The clip is set beforehand because its rectangle is in unshifted coordinates.
        POINT window{};
        ::GetWindowOrgEx(dc, &window);
        ::SetWindowOrgEx(dc, window.x - part.place.left + part.scroll.x, window.y - part.place.top + part.scroll.y, nullptr);
        if (part.which == 0)
            m_rowHeader.PaintContent(dc, nullptr, kOutputPrint);
        else if (part.which == 1)
            m_columnHeader.PaintContent(dc, nullptr, kOutputPrint);
        else
            m_body.PaintContent(dc, nullptr, kOutputPrint);
        ::RestoreDC(dc, saved);
    }
}

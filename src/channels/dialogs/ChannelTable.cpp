/*
 * Runs the list of the channel dialog, whose columns match the shared column table index for
 * index. ShowRows sorts the rows a CBuilder has collected, inserts them under their group headers
 * and keeps a copy, which Shows compares with newer content. A click on a column header changes
 * the sort settings and has the page initialise again. Custom drawing adds bold text for
 * overridden values, colour swatches and the grey read-only area, and a drag takes the channels of
 * the selected rows.
 */
#include "channels/dialogs/ChannelTable.h"

#include <olectl.h>

#include <algorithm>
#include <map>

#include "channels/ChannelColors.h"
#include "channels/dialogs/ChannelColumns.h"
#include "channels/dialogs/ChannelPage.h"
#include "channels/views/RowNotices.h"
#include "data/Channel.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "ui/controls/VxlListViewColumn.h"
#include "platform/controls/HeaderCtrl.h"

namespace {

// The first column of channel facts, whose left edge starts the grey area.
int FirstReadOnlyColumn()
{
    // The grey area runs from this column to the right edge, so read-only columns must stay
    // together at the end of the table. The result is -1 if there are none, and nothing is painted
    // grey.
    const auto& columns = channel_columns::GetColumnTable();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i]->IsReadOnly()) return static_cast<int>(i);
    return -1;
}

void FillSolid(HDC dc, const RECT& rect, COLORREF color)
{
    platform::Brush brush;
    brush.CreateSolidBrush(color);
    ::FillRect(dc, &rect, brush);
}

} // namespace

CChannelDialog::CListView::CListView(CChannelPage* page) : m_page(page)
{
    m_ownerData.Assign(false);
    CVxlListViewColumns* columns = GetColumns();
    columns->BeginUpdate();
    for (CColumn* entry : channel_columns::GetColumnTable()) {
        auto column = std::make_unique<CVxlListViewColumn>(entry->GetTitle(), CVxlListViewColumn::kFitHeader, 0);
        column->SetUserData(entry);
        columns->AddColumn(std::move(column));
    }
    columns->EndUpdate();
    // The sort direction is kept in the column's format, where GetSortFormat reads it, so the
    // first sort column is marked here.
    if (CVxlListViewColumn* sorted = columns->GetColumn(static_cast<unsigned>(m_sortColumn)))
        sorted->SetFormat(CColumn::kSortFormat);
    ColumnClickEvent.AppendHandler(MakeEventHandler(this, &CListView::OnColumnClick));
}

void CChannelDialog::CListView::CreateHwnd()
{
    CVxlListView::CreateHwnd();
    // The groups need the window handle, which exists once the base class has created the window.
    m_groups.Attach(m_hWnd);
}

int CChannelDialog::CListView::GetSortFormat()
{
    CVxlListViewColumn* column = GetColumns()->GetColumn(static_cast<unsigned>(m_sortColumn));
    return column ? column->GetFormat() : CColumn::kSortFormat;
}

HFONT CChannelDialog::CListView::GetBoldFont()
{
    // Made at the first use and then kept. If the font cannot be read, nothing is stored and the
    // next call tries again.
    if (m_boldFont) return m_boldFont;
    LOGFONTW font{};
    HFONT tableFont = m_hWnd ? GetFont() : nullptr;
    if (!::GetObjectW(tableFont ? static_cast<HGDIOBJ>(tableFont) : ::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font))
        return nullptr;
    font.lfWeight = FW_BOLD;
    return m_boldFont.CreateFontIndirect(font);
}

void CChannelDialog::CListView::Clear()
{
    if (!m_hWnd) return;
    // The drag was started with the buffer of m_dragged, so it is cancelled before that vector is
    // emptied.
    m_drag.Cancel(m_hWnd);
    m_dragged.clear();
    m_groups.Clear();
    DeleteAllItems();
    m_shownGroups.clear();
    m_shownRows.clear();
}

void CChannelDialog::CListView::SortRows(const std::deque<CBuilder::Group>& groups, std::vector<CBuilder::Row>& rows)
{
    std::map<int, size_t> rank;
    // The size is taken before the new entry goes in, as C++17 orders an assignment, so the ranks
    // run 0, 1, 2. With ids 1, 0 in the deque, group 1 gets rank 0 and its rows come first.
    for (const CBuilder::Group& group : groups) rank[group.id] = rank.size();
    const auto& columns = channel_columns::GetColumnTable();
    const size_t sortColumn = static_cast<size_t>(m_sortColumn);
    const CColumn* sorter = sortColumn < columns.size() ? columns[sortColumn] : nullptr;
    const int format = GetSortFormat();
    // Groups keep their order whatever the sort column, and rows are sorted inside them. The
    // stable sort leaves rows with equal texts in the order they were collected.
    std::stable_sort(rows.begin(), rows.end(), [&](const CBuilder::Row& a, const CBuilder::Row& b) {
        if (a.group != b.group) return rank[a.group] < rank[b.group];
        return sorter && sorter->Compare(a.texts[sortColumn], b.texts[sortColumn], format) < 0;
    });
}

bool CChannelDialog::CListView::Shows(const std::deque<CBuilder::Group>& groups, const std::vector<CBuilder::Row>& rows) const
{
    // The order counts too. The kept rows are in sorted order, so the caller's rows must have been
    // through SortRows or they will not match.
    return m_hWnd && groups == m_shownGroups && rows == m_shownRows;
}

void CChannelDialog::CListView::ShowRows(const std::deque<CBuilder::Group>& groups, std::vector<CBuilder::Row>& rows,
                                         CChannel* select)
{
    if (!m_hWnd) return;
    // Sorts the caller's vector in place. Old rows are not removed here, so Clear has to come
    // first or the new rows are added to them.
    SortRows(groups, rows);
    m_shownGroups = groups;
    m_shownRows.clear();
    m_shownRows.reserve(rows.size());
    for (const CBuilder::Group& group : groups) m_groups.AddGroup(group.id, group.header);
    int selected = -1;
    for (CBuilder::Row& row : rows) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.pszText = row.texts[0].data();
        item.lParam = reinterpret_cast<LPARAM>(row.channel);
        const int index = m_groups.AppendItem(item, row.group);
        if (index < 0) continue;
        // Just the rows that got into the list are kept. After a failed insertion Shows reports a
        // difference for the same input.
        m_shownRows.push_back(row);
        for (size_t column = 1; column < row.texts.size(); ++column) {
            if (!row.texts[column].empty()) SetItemText(index, static_cast<int>(column), row.texts[column].c_str());
        }
        // The null test keeps a call without a channel to select from matching a row that has
        // none.
        if (row.channel == select && select) selected = index;
    }
    if (selected >= 0) SelectItem(selected);
}

CChannel* CChannelDialog::CListView::GetSelectedChannel()
{
    if (!m_hWnd) return nullptr;
    const int row = GetNextItem(-1, LVNI_SELECTED);
    return row >= 0 ? reinterpret_cast<CChannel*>(GetItemData(row)) : nullptr;
}

int CChannelDialog::CListView::FirstChannelRow()
{
    // Passes over group headers; -1 without a window.
    return m_hWnd ? m_groups.NextDataRow(0) : -1;
}

int CChannelDialog::CListView::OnColumnClick(INT_PTR, INT_PTR column, INT_PTR)
{
    const auto& table = channel_columns::GetColumnTable();
    // Colour columns cannot be sorted by, so a click on one changes nothing.
    if (column < 0 || static_cast<size_t>(column) >= table.size() || table[column]->GetKind() == CColumn::kColour)
        return 0;
    CVxlListViewColumns* columns = GetColumns();
    columns->BeginUpdate();
    if (column == m_sortColumn) {
        if (CVxlListViewColumn* sorted = columns->GetColumn(static_cast<unsigned>(column))) {
            const int format = sorted->GetFormat();
            // Swaps the two direction flags and keeps the other format bits: kSortFormat becomes
            // kReverseFormat, and the next click turns it back. A newly clicked column starts with
            // kReverseFormat.
            sorted->SetFormat(format & CColumn::kSortFormat ? (format & ~CColumn::kSortFormat) | CColumn::kReverseFormat
                                                           : (format & ~CColumn::kReverseFormat) | CColumn::kSortFormat);
        }
    } else {
        if (CVxlListViewColumn* old = columns->GetColumn(static_cast<unsigned>(m_sortColumn))) old->SetFormat(0);
        if (CVxlListViewColumn* clicked = columns->GetColumn(static_cast<unsigned>(column)))
            clicked->SetFormat(CColumn::kReverseFormat);
        m_sortColumn = static_cast<int>(column);
    }
    columns->EndUpdate();
    // Called last, because SortRows reads both m_sortColumn and the column's format.
    m_page->Initialise();
    return 0;
}

LRESULT CChannelDialog::CListView::OnCustomDraw(NMLVCUSTOMDRAW* draw)
{
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        // Asks for a notice per cell, without which the subitem case below would not run.
        // DrawHeaderRow can change the answer for the row.
        LRESULT result = CDRF_NOTIFYSUBITEMDRAW;
        m_groups.DrawHeaderRow(draw, result);
        return result;
    }
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const int row = static_cast<int>(draw->nmcd.dwItemSpec);
        auto* channel = reinterpret_cast<CChannel*>(GetItemData(row));
        const auto& table = channel_columns::GetColumnTable();
        // A row without a channel, such as a group header, has no values to style.
        if (!channel || draw->iSubItem < 0 || static_cast<size_t>(draw->iSubItem) >= table.size()) return CDRF_DODEFAULT;
        CColumn* column = table[static_cast<size_t>(draw->iSubItem)];
        if (column->GetKind() == CColumn::kColour) {
            DrawSwatch(draw, channel, column);
            return CDRF_SKIPDEFAULT;
        }
        ::SelectObject(draw->nmcd.hdc, column->IsOverridden(channel) ? GetBoldFont() : GetFont());
        // Set for every cell, since the list can carry the colour of one cell over to the next.
        draw->clrTextBk = column->IsReadOnly() ? kReadOnlyBackground : CLR_DEFAULT;
        return CDRF_NEWFONT;
    }
    case CDDS_POSTERASE:
        // Here the whole area is filled, as the rows are drawn over it afterwards.
        PaintReadOnlyArea(draw->nmcd.hdc, false);
        return 0;
    default:
        return 0;
    }
}

void CChannelDialog::CListView::DrawSwatch(NMLVCUSTOMDRAW* draw, CChannel* channel, CColumn* column)
{
    HDC dc = draw->nmcd.hdc;
    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
    RECT cell{};
    GetSubItemRect(row, draw->iSubItem, LVIR_BOUNDS, &cell);
    int background = COLOR_WINDOW;
    // The list's own drawing is skipped for this cell, so the selection colours with and without
    // focus are chosen here.
    if (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) background = ::GetFocus() == m_hWnd ? COLOR_HIGHLIGHT : COLOR_BTNFACE;
    ::FillRect(dc, &cell, ::GetSysColorBrush(background));
    RECT swatch = cell;
    const int width = cell.right - cell.left;
    // Centres the swatch in a wide cell: one 20 pixels wider than kSwatchWidth gets 10 on each
    // side. A cell narrower than kSwatchWidth keeps a margin of 2.
    const int inset = width < kSwatchWidth ? 2 : (width - kSwatchWidth) / 2;
    ::InflateRect(&swatch, -inset, -2);
    ::DrawEdge(dc, &swatch, EDGE_SUNKEN, BF_FLAT | BF_RECT);
    // A swatch has no text to set in bold, so a double black frame marks an overridden colour.
    if (column->IsOverridden(channel)) {
        platform::ScopedSelectObject pen(dc, ::GetStockObject(BLACK_PEN));
        platform::ScopedSelectObject brush(dc, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(dc, swatch.left - 1, swatch.top - 1, swatch.right + 1, swatch.bottom + 1);
        ::Rectangle(dc, swatch.left, swatch.top, swatch.right, swatch.bottom);
    }
    RECT inside = swatch;
    ::InflateRect(&inside, -2, -2);
    FillSolid(dc, inside, GetDescriptorColor(channel->GetDescriptor(), 0));
}

void CChannelDialog::CListView::PaintReadOnlyArea(HDC dc, bool outsideRows)
{
    const int first = FirstReadOnlyColumn();
    if (first < 0 || !m_hWnd) return;
    RECT client{};
    GetClientRect(&client);
    HWND header = GetHeader();
    RECT column{};
    if (!header || !platform::HeaderCtrl(header).GetItemRect(first, &column))
        return;
    // The header gives the column's place without the scrolling: with its left edge at 300 and the
    // list scrolled by 120, the grey starts at 180.
    const int scroll = ::GetScrollPos(m_hWnd, SB_HORZ);
    RECT area{column.left - scroll, client.top, client.right, client.bottom};
    if (area.left >= area.right) return;
    if (!outsideRows) {
        FillSolid(dc, area, kReadOnlyBackground);
        return;
    }
    // The rows are drawn: only the list's empty foot, and the part right of
    // the last column, are left.
    RECT headerRect{};
    if (::GetWindowRect(header, &headerRect) && ::IsWindowVisible(header)) area.top = headerRect.bottom - headerRect.top;
    const int count = GetItemCount();
    if (count > 0) {
        RECT last{};
        GetItemRect(count - 1, &last, LVIR_BOUNDS);
        // Say the grey starts at 300, the client area is 600 by 400, the header is 24 high and the
        // last row ends at 500 across and 200 down. This strip is then 500 to 600 by 24 to 200,
        // and the foot filled below is 300 to 600 by 200 to 400.
        RECT right{std::max(area.left, last.right), area.top, area.right, std::min(area.bottom, last.bottom)};
        if (right.left < right.right && right.top < right.bottom) FillSolid(dc, right, kReadOnlyBackground);
        area.top = std::max(area.top, last.bottom);
    }
    if (area.top < area.bottom) FillSolid(dc, area, kReadOnlyBackground);
}

void CChannelDialog::CListView::CollectSelection()
{
    m_dragged.clear();
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        if (auto* channel = reinterpret_cast<CChannel*>(GetItemData(row))) m_dragged.push_back(channel);
}

bool CChannelDialog::CListView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                     LRESULT& result, DWORD mapId)
{
    if (mapId != 0) return CVxlListView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
    if (DeclinesPerRowDeleteNotices(message, lParam, result)) return true;
    if (message == OCM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        switch (header->code) {
        case NM_CUSTOMDRAW:
            result = OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
            return true;
        case LVN_BEGINDRAG:
            // A drag in progress still uses m_dragged, so the selection is not collected again.
            if (m_drag.IsDragging()) break;
            CollectSelection();
            m_drag.Begin(m_hWnd, CDragCursor::kChannels, static_cast<int>(m_dragged.size()),
                         reinterpret_cast<void* const*>(m_dragged.data()));
            result = 0;
            return true;
        case LVN_ITEMCHANGING:
            // TRUE makes the list refuse the change, which lets the groups protect their rows.
            result = m_groups.RefusesChange(reinterpret_cast<NMLISTVIEW*>(header)) ? TRUE : FALSE;
            return true;
        default:
            break;
        }
    }
    if (m_drag.HandleSourceMessage(m_hWnd, message, lParam)) {
        result = 0;
        return true;
    }
    // A WM_PAINT with wParam set brings its own device context and goes to the base class instead.
    if (message == WM_PAINT && !wParam) {
        // Not every list sends the post-erase stage, and some fill their
        // background while painting: the grey of the empty part is drawn
        // once the list has painted.
        result = DefWindowProc(message, wParam, lParam);
        // The default painting has already validated the window, so a client device context is
        // used; BeginPaint would find nothing left to paint.
        platform::ClientDC dc(m_hWnd);
        PaintReadOnlyArea(dc, true);
        return true;
    }
    return CVxlListView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

#include "reports/table/ReportTable.h"

#include <algorithm>
#include <climits>

#include "interfaces/notify/SubjectTypes.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "reports/table/TextMeasure.h"
#include "reports/ReportExporters.h"
#include "reports/RptHeaderNode.h"

using namespace reports;

namespace {

void Fill(HDC dc, const RECT& rect, COLORREF color)
{
    const COLORREF previous = ::SetBkColor(dc, color);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(dc, previous);
}

// Fills what lies outside the grid rectangle within the clip rectangle.
void FillOutside(HDC dc, const RECT& grid, const RECT& clip, COLORREF color)
{
    if (grid.right < clip.right) Fill(dc, RECT{grid.right, grid.top, clip.right, grid.bottom}, color);
    if (grid.bottom < clip.bottom) Fill(dc, RECT{grid.left, grid.bottom, grid.right, clip.bottom}, color);
    if (grid.right < clip.right && grid.bottom < clip.bottom)
        Fill(dc, RECT{grid.right, grid.bottom, clip.right, clip.bottom}, color);
}

void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    POINT points[] = {{x0, y0}, {x1, y1}};
    ::Polyline(dc, points, 2);
}

// Button face with each channel raised towards white.
COLORREF LightButtonFace()
{
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    platform::ClientDC screen(nullptr);
    if (::GetDeviceCaps(screen, BITSPIXEL) <= 8) return face;
    const int channels[] = {GetRValue(face), GetGValue(face), GetBValue(face)};
    const int m = std::max({channels[0], channels[1], channels[2]});
    const int d = m <= 220 ? 35 : 255 - m;
    int raised[3];
    for (int i = 0; i < 3; ++i) raised[i] = m == 0 ? d : channels[i] + (d * channels[i] + m / 2) / m;
    return RGB(raised[0], raised[1], raised[2]);
}

constexpr int kBackground = kCptBackground;
constexpr int kForeground = kCptForeground;
constexpr int kForeground2 = kCptForeground2;
constexpr int kDataBackground = kCptDataBackground;
constexpr int kDataForeground = kCptDataForeground;
constexpr int kDataForeground2 = kCptDataForeground2;

} // namespace

// Grid.

void CReportTableGrid::Clear()
{
    m_columns.clear();
    m_rows.clear();
    UpdateStarts();
}

void CReportTableGrid::UpdateStarts()
{
    for (auto [extents, starts] : {std::pair{&m_columns, &m_columnStarts}, std::pair{&m_rows, &m_rowStarts}}) {
        starts->assign(extents->size() + 1, 0);
        for (size_t i = 0; i < extents->size(); ++i) (*starts)[i + 1] = (*starts)[i] + (*extents)[i] + kGap;
    }
}

void CReportTableGrid::Fit(std::vector<int>& axis, int first, int span, int size)
{
    const int end = first + span;
    if (static_cast<int>(axis.size()) < end) axis.resize(end, 0);
    const int needed = size + 2 * kPadding;
    if (span == 1) {
        axis[first] = std::max(axis[first], needed);
        return;
    }
    int available = (span - 1) * kGap;
    for (int i = first; i < end; ++i) available += axis[i];
    if (needed <= available) return;
    const int extra = needed - available;
    for (int i = first; i < end; ++i) axis[i] += extra / span;
    axis[end - 1] += extra % span;
}

void CReportTableGrid::FitSingle(const Item& item)
{
    // Every cell's columns and rows exist before any spanning cell is fitted.
    const auto grow = [](std::vector<int>& axis, int end) {
        if (static_cast<int>(axis.size()) < end) axis.resize(end, 0);
    };
    grow(m_columns, item.x + item.spanX);
    grow(m_rows, item.y + item.spanY);
    if (item.spanX == 1) Fit(m_columns, item.x, 1, item.size.cx);
    if (item.spanY == 1) Fit(m_rows, item.y, 1, item.size.cy);
}

void CReportTableGrid::FitSpanning(const Item& item)
{
    if (item.spanX != 1) Fit(m_columns, item.x, item.spanX, item.size.cx);
    if (item.spanY != 1) Fit(m_rows, item.y, item.spanY, item.size.cy);
}

CReportTableGrid::Span CReportTableGrid::Within(const std::vector<int>& starts, int from, int to)
{
    // Column i with its grid line covers [starts[i], starts[i + 1]).
    const int count = static_cast<int>(starts.size()) - 1;
    const int first = static_cast<int>(std::upper_bound(starts.begin() + 1, starts.end(), from) - (starts.begin() + 1));
    const int end = static_cast<int>(std::lower_bound(starts.begin(), starts.end() - 1, to) - starts.begin());
    return Span{std::min(first, count), std::max(std::min(end, count), std::min(first, count))};
}

void CReportTableGrid::Share(std::vector<int>& a, std::vector<int>& b)
{
    const size_t n = std::max(a.size(), b.size());
    a.resize(n, 0);
    b.resize(n, 0);
    for (size_t i = 0; i < n; ++i) a[i] = b[i] = std::max(a[i], b[i]);
}

void CReportTableGrid::ShareColumns(CReportTableGrid& other)
{
    Share(m_columns, other.m_columns);
    UpdateStarts();
    other.UpdateStarts();
}

void CReportTableGrid::ShareRows(CReportTableGrid& other)
{
    Share(m_rows, other.m_rows);
    UpdateStarts();
    other.UpdateStarts();
}

int CReportTableGrid::Position(const std::vector<int>& starts, int index)
{
    return starts[std::clamp<int>(index, 0, static_cast<int>(starts.size()) - 1)];
}

RECT CReportTableGrid::GetCellFrame(int firstColumn, int lastColumn, int firstRow, int lastRow) const
{
    const int last = std::min<int>(lastColumn, static_cast<int>(m_columns.size()) - 1);
    const int bottom = std::min<int>(lastRow, static_cast<int>(m_rows.size()) - 1);
    return RECT{Position(m_columnStarts, firstColumn), Position(m_rowStarts, firstRow),
                Position(m_columnStarts, last) + (last >= 0 ? m_columns[last] : 0),
                Position(m_rowStarts, bottom) + (bottom >= 0 ? m_rows[bottom] : 0)};
}

SIZE CReportTableGrid::GetNaturalSize() const
{
    return SIZE{m_columnStarts.back(), m_rowStarts.back()};
}

// Panels.

COLORREF CVxlReportTablePanel::GetDefaultBackground(int output) const { return m_table->GetColor(m_backgroundRef, output); }
COLORREF CVxlReportTablePanel::GetDefaultTextColor(int output) const { return m_table->GetColor(m_textRef, output); }

namespace {

CReportTableGrid::Item ItemOf(CRptTblCell* cell, HDC dc)
{
    return {cell->GetX(), cell->GetY(), cell->GetSpanX(), cell->GetSpanY(), cell->GetMeasuredSize(dc)};
}

void PlaceCells(const std::vector<CRptTblCell*>& cells, CReportTableGrid& grid)
{
    constexpr int pad = CReportTableGrid::kPadding;
    for (CRptTblCell* cell : cells) {
        const RECT frame = grid.GetCellFrame(cell->GetX(), cell->GetX() + cell->GetSpanX() - 1, cell->GetY(),
                                             cell->GetY() + cell->GetSpanY() - 1);
        cell->SetBounds(RECT{frame.left + pad, frame.top + pad, frame.right - pad, frame.bottom - pad});
    }
}

bool IsMouseMessage(UINT message) { return message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE; }

} // namespace

CVxlReportTableHeader::CVxlReportTableHeader(CVxlReportTable* table, int orientation)
    : CVxlReportTablePanel(table, kBackground, kForeground), m_orientation(orientation)
{
}

CRptTblHeaderCell* CVxlReportTableHeader::AddTopCell()
{
    m_cells.push_back(std::make_unique<CRptTblHeaderCell>(this, nullptr));
    SetDirty();
    return m_cells.back().get();
}

namespace {

CRptTblHeaderCell* FindIn(const std::vector<std::unique_ptr<CRptTblHeaderCell>>& cells, CRptHeaderNode* node)
{
    for (const auto& cell : cells) {
        if (cell->GetHeaderNode() == node) return cell.get();
        if (CRptTblHeaderCell* found = FindIn(cell->GetChildren(), node)) return found;
    }
    return nullptr;
}

} // namespace

CRptTblHeaderCell* CVxlReportTableHeader::FindCell(CRptHeaderNode* node) const { return FindIn(m_cells, node); }

void CVxlReportTableHeader::DeleteCells()
{
    m_placed.clear();
    m_grid.Clear();
    m_cells.clear();
    SetDirty();
}

int CVxlReportTableHeader::Place(CRptTblHeaderCell* cell, int depth, int position, int treeDepth)
{
    int leaves = 0;
    for (const auto& child : cell->GetChildren()) leaves += Place(child.get(), depth + 1, position + leaves, treeDepth);
    const int n = cell->GetChildren().empty() ? 1 : leaves;
    const int across = cell->GetChildren().empty() ? treeDepth - depth : 1;
    if (m_orientation == kColumns)
        cell->SetPosition(position, depth, n, across);
    else
        cell->SetPosition(depth, position, across, n);
    m_placed.push_back(cell);
    return n;
}

void CVxlReportTableHeader::LayoutCells(HDC dc)
{
    if (!IsDirty()) return;
    m_placed.clear();
    if (!m_table->GetBody().IsMessageMode()) {
        int depth = 0;
        for (const auto& cell : m_cells) depth = std::max(depth, cell->GetDepth());
        int position = 0;
        for (const auto& cell : m_cells) position += Place(cell.get(), 0, position, depth);
    }
    {
        // Each cell then selects only a font that differs (see CScopedCellFont).
        platform::ScopedSelectObject normal(dc, GetReportTableFont(false));
        CTextMeasurePass measuring(dc);
        m_grid.Compute(m_placed, [dc](CRptTblCell* cell) { return ItemOf(cell, dc); });
    }
    ClearDirty();
    m_table->GetBody().SetDirty();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

SIZE CVxlReportTableHeader::GetDefaultSize() const
{
    if (m_table->GetBody().IsMessageMode()) return {0, 0};
    SIZE size = m_grid.GetNaturalSize();
    if (m_orientation == kColumns)
        size.cx = std::min<LONG>(size.cx + ::GetSystemMetrics(SM_CXVSCROLL) + 1, 600);
    else
        size.cy = std::min<LONG>(size.cy + ::GetSystemMetrics(SM_CYHSCROLL) + 1, 500);
    return size;
}

void CVxlReportTableHeader::SetOffset(int offset)
{
    const int change = m_offset - offset;
    m_offset = offset;
    if (!m_hWnd || change == 0) return;
    if (m_orientation == kColumns)
        ::ScrollWindowEx(m_hWnd, change, 0, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    else
        ::ScrollWindowEx(m_hWnd, 0, change, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    ::UpdateWindow(m_hWnd);
}

void CVxlReportTableHeader::PaintContent(HDC dc, const RECT* clip, int output)
{
    if (m_table->GetBody().IsMessageMode()) {
        if (clip) Fill(dc, *clip, m_table->GetColor(kBackground, output));
        return;
    }
    const SIZE size = m_grid.GetNaturalSize();
    if (clip) FillOutside(dc, RECT{0, 0, size.cx + 1, size.cy + 1}, *clip, m_table->GetColor(kBackground, output));
    platform::Pen pen = platform::Pen::Make(PS_SOLID, 1, m_table->GetColor(kForeground2, output));
    platform::ScopedSelectObject selected(dc, pen.Handle());
    platform::ScopedSelectObject normal(dc, GetReportTableFont(false));
    for (const auto& cell : m_cells) cell->Draw(dc, clip, output);
    if (m_orientation == kColumns)
        Line(dc, size.cx, 0, size.cx, size.cy + 1);
    else
        Line(dc, 0, size.cy, size.cx + 1, size.cy);
}

bool CVxlReportTableHeader::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                                 DWORD)
{
    if (IsMouseMessage(message) && mouse) mouse(message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND:
        result = 1;
        return true;
    case WM_PAINT: {
        platform::PaintDC paint(hwnd);
        RECT client{};
        ::GetClientRect(hwnd, &client);
        const POINT origin = m_orientation == kColumns ? POINT{m_offset, 0} : POINT{0, m_offset};
        ::SetViewportOrgEx(paint, -origin.x, -origin.y, nullptr);
        ::OffsetRect(&client, origin.x, origin.y);
        PaintContent(paint, &client, kOutputScreen);
        result = 0;
        return true;
    }
    default:
        return false;
    }
}

// Body.

void CReportBodyIndex::Clear()
{
    m_cells.clear();
    m_columns = m_rows = 0;
    m_built = false;
    m_shared = false;
}

void CReportBodyIndex::Build(const std::vector<CRptTblBodyCell*>& cells, const std::vector<POINT>& places, int columns,
                             int rows)
{
    Clear();
    m_cells.assign(static_cast<size_t>(columns) * rows, nullptr);
    m_columns = columns;
    m_rows = rows;
    for (size_t i = 0; i < cells.size(); ++i) {
        const size_t place = static_cast<size_t>(places[i].y) * columns + places[i].x;
        m_shared = m_shared || m_cells[place];
        m_cells[place] = cells[i];
    }
    m_built = true;
}

CRptTblBodyCell* CReportBodyIndex::At(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows) return nullptr;
    return m_cells[static_cast<size_t>(row) * m_columns + column];
}

CVxlReportTableBody::CVxlReportTableBody(CVxlReportTable* table)
    : CVxlReportTablePanel(table, kDataBackground, kDataForeground)
{
}

CRptTblBodyCell* CVxlReportTableBody::AddCell(CRptTblHeaderCell* row, CRptTblHeaderCell* column)
{
    CRptTblBodyCell* cell = m_cells.Make(this, &m_texts, row, column);
    SetDirty();
    return cell;
}

CRptTblBodyCell* CVxlReportTableBody::FindCell(CRptTblHeaderCell* row, CRptTblHeaderCell* column) const
{
    // A cell of the pair lies where its leaves meet, and there alone.
    if (m_index.IsBuilt() && !m_index.HasSharedPlaces() && !IsDirty()) {
        CRptTblBodyCell* cell = m_index.At(column->GetX(), row->GetY());
        return cell && cell->GetRowLeaf() == row && cell->GetColumnLeaf() == column ? cell : nullptr;
    }
    for (CRptTblBodyCell* cell : m_cells.Objects())
        if (cell->GetRowLeaf() == row && cell->GetColumnLeaf() == column) return cell;
    return nullptr;
}

void CVxlReportTableBody::DeleteCells()
{
    m_grid.Clear();
    m_index.Clear();
    m_cells.Clear();
    m_texts.Clear();
    m_messageMode = false;
    m_message.clear();
    SetDirty();
}

void CVxlReportTableBody::SetMessage(const tstring& text)
{
    if (text.empty()) return;
    m_message = text;
    m_messageMode = true;
    SetDirty();
}

void CVxlReportTableBody::LayoutCells(HDC dc)
{
    if (!IsDirty()) return;
    m_index.Clear();
    if (m_messageMode) {
        platform::ScopedSelectObject font(dc, GetReportTableFont(false));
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
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

SIZE CVxlReportTableBody::MessageBoxSize() const
{
    const SIZE icon{::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON)};
    return SIZE{m_messageSize.cx + icon.cx + 3 * kMessageMargin,
                std::max(m_messageSize.cy, icon.cy) + 2 * kMessageMargin};
}

SIZE CVxlReportTableBody::GetDefaultSize() const
{
    if (m_messageMode) return MessageBoxSize();
    const SIZE size = m_grid.GetNaturalSize();
    return SIZE{std::min<LONG>(size.cx + ::GetSystemMetrics(SM_CXVSCROLL) + 1, 600),
                std::min<LONG>(size.cy + ::GetSystemMetrics(SM_CYHSCROLL) + 1, 500)};
}

void CVxlReportTableBody::UpdateContent()
{
    const SIZE natural = m_grid.GetNaturalSize();
    m_scroll.SetContentSize(m_messageMode ? MessageBoxSize() : SIZE{natural.cx + 1, natural.cy + 1});
}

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
    Line(dc, 0, size.cy, size.cx, size.cy);
    Line(dc, size.cx, 0, size.cx, size.cy + 1);
}

void CVxlReportTableBody::PaintCells(HDC dc, const RECT* clip, int output)
{
    if (!m_index.IsBuilt()) {
        for (CRptTblBodyCell* cell : m_cells.Objects()) {
            m_drawn.Show(*cell);
            m_drawn.Draw(dc, clip, output);
        }
        return;
    }
    // Only the columns and rows that reach into the area can show; when
    // printing, the area is what the DC lets through.
    RECT area{};
    if (clip)
        area = *clip;
    else if (::GetClipBox(dc, &area) == ERROR)
        area = RECT{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
    const CReportTableGrid::Span columns = m_grid.ColumnsWithin(area.left, area.right);
    const CReportTableGrid::Span rows = m_grid.RowsWithin(area.top, area.bottom);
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
    if (message == WM_LBUTTONDOWN) ::SetFocus(hwnd);
    if (m_scroll.ProcessMessage(message, wParam, lParam, result)) return true;
    switch (message) {
    case WM_ERASEBKGND:
        result = 1;
        return true;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
        const POINT offset = m_scroll.GetOffset();
        RECT client{};
        ::GetClientRect(hwnd, &client);
        ::OffsetRect(&client, offset.x, offset.y);
        if (message == WM_PRINTCLIENT || wParam) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            POINT previous{};
            ::SetViewportOrgEx(dc, -offset.x, -offset.y, &previous);
            PaintContent(dc, &client, kOutputScreen);
            ::SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
        } else {
            platform::PaintDC paint(hwnd);
            ::SetViewportOrgEx(paint, -offset.x, -offset.y, nullptr);
            PaintContent(paint, &client, kOutputScreen);
        }
        result = 0;
        return true;
    }
    case WM_GETDLGCODE:
        result = DLGC_WANTARROWS;
        return true;
    default:
        return false;
    }
}

// Table.

CVxlReportTable::CVxlReportTable()
    : m_rowHeader(this, CVxlReportTableHeader::kRows), m_columnHeader(this, CVxlReportTableHeader::kColumns), m_body(this)
{
    for (int i = 0; i <= kCptDataForeground2; ++i) m_colors.push_back(std::make_unique<CColorSchemeEntryRef>(i));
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
    if (m_scheme) m_scheme->Unsubscribe(this, 0x100);
}

HWND CVxlReportTable::CreateTable(HWND parent)
{
    if (!Create(parent)) return nullptr;
    m_rowHeader.Create(m_hWnd);
    m_columnHeader.Create(m_hWnd);
    m_body.Create(m_hWnd, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP);
    Relayout();
    return m_hWnd;
}

COLORREF CVxlReportTable::GetColor(int entry, int output) const
{
    return entry >= 0 && entry < static_cast<int>(m_colors.size()) ? m_colors[entry]->GetColor(output) : 0;
}

void CVxlReportTable::SetColorScheme(CColorScheme* scheme)
{
    if (m_scheme) m_scheme->Unsubscribe(this, 0x100);
    m_scheme = scheme;
    if (m_scheme) m_scheme->Subscribe(this, 0x100);
    RefreshColors();
}

void CVxlReportTable::RefreshColors()
{
    for (auto& color : m_colors) color->Bind(m_scheme);
    for (HWND window : {m_hWnd, m_rowHeader.m_hWnd, m_columnHeader.m_hWnd, m_body.m_hWnd})
        if (window) ::InvalidateRect(window, nullptr, TRUE);
}

void CVxlReportTable::OnNotify(ISubject* subject, DWORD events)
{
    if (subject->GetTypeId() == kColorSchemeTypeId && (events & 0x100)) RefreshColors();
}

void CVxlReportTable::Clear()
{
    m_body.DeleteCells();
    m_rowHeader.DeleteCells();
    m_columnHeader.DeleteCells();
}

void CVxlReportTable::SetMessage(const tstring& text) { m_body.SetMessage(text); }

void CVxlReportTable::EndUpdate()
{
    platform::ClientDC dc(m_hWnd);
    const bool dirty = m_rowHeader.IsDirty() || m_columnHeader.IsDirty() || m_body.IsDirty();
    m_rowHeader.LayoutCells(dc);
    m_columnHeader.LayoutCells(dc);
    m_body.LayoutCells(dc);
    if (dirty) {
        m_columnHeader.GetGrid().ShareColumns(m_body.GetGrid());
        m_rowHeader.GetGrid().ShareRows(m_body.GetGrid());
        PlaceCells(m_rowHeader.GetPlaced(), m_rowHeader.GetGrid());
        PlaceCells(m_columnHeader.GetPlaced(), m_columnHeader.GetGrid());
    }
    Relayout();
    m_updating = false;
}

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
    exporter.AddHeading(tstring());
    for (CRptTblHeaderCell* column : columns) exporter.AddHeading(HeadingOf(column));
    exporter.EndHeadings();
    for (CRptTblHeaderCell* row : rows) {
        exporter.AddRowHeading(HeadingOf(row));
        for (CRptTblHeaderCell* column : columns) {
            tstring text;
            if (CRptTblBodyCell* cell = m_body.FindCell(row, column)) cell->GetText(text);
            exporter.AddRowValue(text);
        }
        exporter.EndRow();
    }
    exporter.End();
}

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
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, part.place.left, part.place.top, part.place.right, part.place.bottom);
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

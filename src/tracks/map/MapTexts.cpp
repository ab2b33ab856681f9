/*
 * Lays out and draws the text parts of the map: keys along the four edges, boxed note lines, and
 * labels. Update, steered by dirty flags, measures text in the map's label font and stores the
 * sizes that Draw later uses. Each key first builds its rectangle at the origin;
 * CTMKeysRoot::Update then moves it into place through SetPosition and records how wide a strip
 * each edge needs, which DeflateRect takes off the map area. A new key title, key edge or item
 * text sets a measure flag and asks the map for a layout, so an Update must run before the next
 * Draw shows it correctly.
 */
#include "tracks/map/MapTexts.h"

#include <algorithm>

#include "core/TextConversion.h"
#include "display/bands/BandAxisLegend.h"
#include "display/bands/ColorBand.h"
#include "display/bands/ManagedBandAxis.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tracks/map/TrackMap.h"

namespace {

// DT_NOPREFIX keeps an ampersand as a plain character. Both formats need it, or the measured width
// would differ from the drawn one.
constexpr UINT kTextFormat = DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
// Measuring asks for the whole text: an ellipsis would shorten it to the
// empty rectangle it starts from.
constexpr UINT kMeasureFormat = DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT;

// While this is null, DrawBox still leaves room for a line's symbol but paints nothing there.
constinit NoteSymbolPainter g_symbolPainter = nullptr;

HFONT LabelFont(CTMRenderTreeNode& node)
{
    CTrackMap* map = node.GetMap();
    return map ? map->GetLabelFont() : nullptr;
}

// The size of one line of text in the label font.
SIZE MeasureText(HDC dc, HFONT font, const tstring& text)
{
    platform::ScopedSelectObject fontIn(dc, font);
    RECT rect{0, 0, 0, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, kMeasureFormat);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// Text wider than the rectangle ends in an ellipsis. The former text colour and background mode
// are put back, so callers can draw several texts in a row on one device context.
void DrawText(HDC dc, HFONT font, const tstring& text, RECT rect, COLORREF color)
{
    platform::ScopedSelectObject fontIn(dc, font);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(dc, color);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, kTextFormat);
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, oldMode);
}

// Black on white is the fallback for a node that belongs to no map; see Background for the other
// half.
COLORREF Foreground(CTMRenderTreeNode& node, int printing)
{
    CTrackMap* map = node.GetMap();
    return map ? map->GetForegroundColor(printing) : RGB(0, 0, 0);
}

COLORREF Background(CTMRenderTreeNode& node, int printing)
{
    CTrackMap* map = node.GetMap();
    return map ? map->GetBackgroundColor(printing) : RGB(255, 255, 255);
}

} // namespace

// Children update first, because the stacking below reads the rectangles they have just built.
// Each edge has its own running offset that starts at m_gap and grows by the key's size plus
// m_gap. With a gap of 5, two keys on edge 0 that are 20 and 30 high get y 5 and 30, and the next
// would get 65.
void CTMKeysRoot::Update(DWORD flags, const RECT& rect, HDC dc)
{
    CTMIDNodeContainer::Update(flags, rect, dc);
    if (!(flags & kTMDirtyLayout)) return;
    // The strips are rebuilt from zero on each layout, so one left by a key that was removed or
    // hidden does not linger.
    m_left = m_right = m_top = m_bottom = 0;
    int left = m_gap, right = m_gap, top = m_gap, bottom = m_gap;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    for (CTMRenderTreeNode* child : GetChildren()) {
        auto* key = dynamic_cast<CTMKey*>(child);
        // Hidden keys use no space, and children that are not keys are left where they are.
        if (!key || !key->IsVisible()) continue;
        const RECT& r = key->GetRect();
        const int w = r.right - r.left;
        const int h = r.bottom - r.top;
        const SIZE e = key->GetExtent();
        switch (key->GetEdge()) {
        case 0:
            key->SetPosition(POINT{m_gap, left});
            left += h + m_gap;
            // Keys on one edge are stacked along it, so the strip is as wide as the largest extent
            // among them, not their sum.
            m_left = std::max<int>(m_left, e.cx);
            break;
        case 2:
            key->SetPosition(POINT{top, m_gap});
            top += w + m_gap;
            m_top = std::max<int>(m_top, e.cy);
            break;
        case 3:
            key->SetPosition(POINT{bottom, height - h - m_gap});
            bottom += w + m_gap;
            m_bottom = std::max<int>(m_bottom, e.cy);
            break;
        // Any edge other than 0, 2 and 3 means the right side. In a map 400 wide with a gap of 5,
        // a key 60 wide starts at x 335.
        default:
            key->SetPosition(POINT{width - w - m_gap, right});
            right += h + m_gap;
            m_right = std::max<int>(m_right, e.cx);
            break;
        }
    }
}

void CTMKeysRoot::OnChildrenChanged()
{
    MarkDirty(kTMDirtyLayout);
}

// The strips come from the last layout, so call this only after Update has run for the current
// one.
void CTMKeysRoot::DeflateRect(RECT& rect) const
{
    rect.left += m_left;
    rect.right -= m_right;
    rect.top += m_top;
    rect.bottom -= m_bottom;
}

void CTMKey::Update(DWORD flags, const RECT& rect, HDC dc)
{
    CTMIDNodeContainer::Update(flags, rect, dc);
    if (flags & kTMDirtyMeasure) m_titleNeedsMeasure = true;
    // The title is measured only in a layout or measure pass. m_titleNeedsMeasure survives other
    // passes, so a change is not lost in between.
    if ((flags & (kTMDirtyLayout | kTMDirtyMeasure)) && m_titleNeedsMeasure && !m_title.empty()) {
        m_titleSize = MeasureText(dc, LabelFont(*this), m_title);
        m_titleNeedsMeasure = false;
    }
}

void CTMKey::Draw(const RECT& rect, HDC dc, int printing)
{
    CTMIDNodeContainer::Draw(rect, dc, printing);
    if (m_title.empty()) return;
    RECT title{m_rect.left, m_rect.top, m_rect.left + m_titleSize.cx, m_rect.top + m_titleSize.cy};
    DrawText(dc, LabelFont(*this), m_title, title, Foreground(*this, printing));
}

// Moves the whole rectangle so its top left corner lands on the point; the size stays as Update
// set it.
void CTMKey::SetPosition(POINT point)
{
    ::OffsetRect(&m_rect, point.x - m_rect.left, point.y - m_rect.top);
}

void CTMKey::SetTitle(const tstring& title)
{
    if (title == m_title) return;
    m_title = title;
    // Update skips empty titles, so the old size must be cleared here or the key would keep space
    // for a title it no longer has.
    if (m_title.empty()) m_titleSize = SIZE{};
    MarkMeasure();
}

void CTMKey::SetEdge(int edge)
{
    if (edge == m_edge) return;
    m_edge = edge;
    MarkMeasure();
}

std::string CTMKey::GetTitleUtf8() const
{
    return ToUtf8(m_title);
}

// The layout flag alone is enough: the next Update measures because m_titleNeedsMeasure is set,
// and CTMKeysRoot then places the keys again.
void CTMKey::MarkMeasure()
{
    m_titleNeedsMeasure = true;
    MarkDirty(kTMDirtyLayout);
}

CTMColorAxisKey::CTMColorAxisKey(std::string id) : CTMKey(std::move(id))
{
    // Edge 1 takes the default case in CTMKeysRoot::Update, the right side.
    m_edge = 1;
}

CTMColorAxisKey::~CTMColorAxisKey()
{
    delete m_legend;
}

// The key owns the legend but not the group. Only a CManagedBandAxis gets a legend; with any other
// group, or null, m_legend stays null and the key draws nothing and takes no clicks.
void CTMColorAxisKey::SetBandGroup(CColorBandGroup* group)
{
    if (group == m_group) return;
    m_group = group;
    delete m_legend;
    m_legend = nullptr;
    if (auto* axis = dynamic_cast<CManagedBandAxis*>(group)) m_legend = new CBandAxisLegend(axis);
    m_needsMeasure = true;
    MarkMeasure();
}

void CTMColorAxisKey::SetPrecision(int precision)
{
    if (precision == m_precision) return;
    m_precision = precision;
    m_needsMeasure = true;
}

void CTMColorAxisKey::Update(DWORD flags, const RECT& rect, HDC dc)
{
    CTMKey::Update(flags, rect, dc);
    if (flags & kTMDirtyMeasure) m_needsMeasure = true;
    if (!(flags & (kTMDirtyLayout | kTMDirtyMeasure))) return;
    if (m_needsMeasure) {
        m_extent = SIZE{};
        if (m_group && m_legend) {
            m_legend->SetPrecision(m_precision);
            RECT& legend = m_legend->Rect();
            ::OffsetRect(&legend, -legend.left, -legend.top);
            platform::ScopedSelectObject fontIn(dc, LabelFont(*this));
            m_legend->CalcLayout(dc);
            m_extent = SIZE{legend.right - legend.left, legend.bottom - legend.top};
        }
        m_needsMeasure = false;
    }
    // The title sits above the legend and the wider of the two sets the width. A title of 80 by
    // 16, a gap of 4 and a legend of 60 by 100 give a key of 80 by 120.
    m_rect = RECT{0, 0, std::max<LONG>(m_extent.cx, m_titleSize.cx), m_titleSize.cy + m_titleGap + m_extent.cy};
}

// Aligns the legend with the key's right side, below the title. In the 80 by 120 key it starts 20
// from the left and 20 from the top. The key may have moved since the last call, so drawing and
// hit tests call this before they use the legend's rectangle.
void CTMColorAxisKey::PlaceLegend()
{
    if (!m_legend) return;
    RECT& legend = m_legend->Rect();
    ::OffsetRect(&legend, m_rect.right - m_extent.cx - legend.left, m_rect.top + m_titleSize.cy + m_titleGap - legend.top);
}

void CTMColorAxisKey::Draw(const RECT& rect, HDC dc, int printing)
{
    if (!m_group || !m_legend) return;
    CTMKey::Draw(rect, dc, printing);
    PlaceLegend();
    platform::ScopedSelectObject fontIn(dc, LabelFont(*this));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(dc, Foreground(*this, printing));
    // The legend draws as on any plain device context.
    const int oldGraphics = ::SetGraphicsMode(dc, GM_COMPATIBLE);
    m_legend->Draw(dc, Background(*this, printing), Foreground(*this, printing));
    // SetGraphicsMode returns zero on failure; there is then no former mode to restore.
    if (oldGraphics) ::SetGraphicsMode(dc, oldGraphics);
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, oldMode);
}

bool CTMColorAxisKey::OnLButtonDown(POINT client, POINT, CTMRenderTreeNode**, int*, INT_PTR*)
{
    if (!m_group || !m_legend) return false;
    PlaceLegend();
    return m_legend->ToggleBandAt(client.x, client.y);
}

// A click inside the legend counts as handled whatever the user picks from the menu; one outside
// is left for other nodes.
bool CTMColorAxisKey::OnContextMenu(POINT client, POINT)
{
    if (!m_legend) return false;
    PlaceLegend();
    if (!::PtInRect(&m_legend->Rect(), client)) return false;
    CTrackMap* map = GetMap();
    m_legend->TrackContextMenu(map ? map->GetHwnd() : nullptr, client.x, client.y);
    return true;
}

void CTMColorAxisKey::ShowAllBands()
{
    // All at once: a managed axis makes its bands anew on every change, so
    // the list must not be walked while it changes.
    if (m_group) m_group->SetBandVisibilities(std::vector<bool>(m_group->GetBands().size(), true));
}

// Hands over all flags in one call for the same reason as ShowAllBands.
void CTMColorAxisKey::HideAllBands()
{
    if (m_group) m_group->SetBandVisibilities(std::vector<bool>(m_group->GetBands().size(), false));
}

bool CTMColorAxisKey::HitTest(POINT client)
{
    if (!m_group || !m_legend) return false;
    PlaceLegend();
    return ::PtInRect(&m_legend->Rect(), client) != FALSE;
}

void SetNoteSymbolPainter(NoteSymbolPainter painter)
{
    g_symbolPainter = painter;
}

// The owner is told only of a real change. Its OnTextChanged decides what has to be laid out
// again.
void CTMNoteLine::SetText(const tstring& value)
{
    if (value == text) return;
    text = value;
    needsMeasure = true;
    owner->OnTextChanged();
}

void CTMNoteRender::Update(DWORD flags, const RECT& rect, HDC dc)
{
    CTMIDNode::Update(flags, rect, dc);
    if (flags & kTMDirtyMeasure) {
        for (const auto& line : m_lines) line->needsMeasure = true;
    }
}

// Replaces the first line only; lines added through AddLine keep their text.
void CTMNoteRender::SetText(const tstring& text)
{
    if (m_lines.empty()) m_lines.push_back(std::make_unique<CTMNoteLine>(this));
    m_lines.front()->SetText(text);
}

// The note keeps ownership. The pointer stays valid as more lines are added, because the vector
// holds pointers and not the lines themselves.
CTMNoteLine* CTMNoteRender::AddLine()
{
    m_lines.push_back(std::make_unique<CTMNoteLine>(this));
    OnTextChanged();
    return m_lines.back().get();
}

// Stacks the lines: the width is that of the widest line, the height is the sum. Empty lines take
// no space. With an inner margin of 2, a text 50 wide needs 52, and a symbol adds kSymbolSize plus
// 2 more.
void CTMNoteRender::Measure(SIZE& size, HDC dc)
{
    size = SIZE{};
    HFONT font = LabelFont(*this);
    for (const auto& line : m_lines) {
        if (line->text.empty()) continue;
        if (line->needsMeasure) {
            line->size = MeasureText(dc, font, line->text);
            line->needsMeasure = false;
        }
        LONG w = line->size.cx + m_innerMargin;
        LONG h = line->size.cy;
        if (line->hasSymbol) {
            w += kSymbolSize + m_innerMargin;
            h = std::max<LONG>(h, kSymbolSize);
        }
        size.cx = std::max(size.cx, w);
        size.cy += h;
    }
}

bool CTMNoteRender::DrawBox(HDC dc, const RECT& rect, int printing)
{
    if (m_lines.empty()) return false;
    const COLORREF background = Background(*this, printing);
    const COLORREF foreground = Foreground(*this, printing);
    platform::Brush fill = platform::Brush::Solid(background);
    ::FillRect(dc, &rect, fill.Handle());
    HFONT font = LabelFont(*this);
    int y = rect.top;
    for (const auto& line : m_lines) {
        if (line->text.empty()) continue;
        int x = rect.left;
        if (line->hasSymbol) {
            if (g_symbolPainter) g_symbolPainter(dc, line->symbol, POINT{x, y}, printing != 0);
            x += kSymbolSize + m_innerMargin;
        }
        DrawText(dc, font, line->text, RECT{x, y, x + line->size.cx, y + line->size.cy},
                 line->hasColor ? line->color : foreground);
        y += line->size.cy;
    }
    platform::Pen pen = platform::Pen::Make(PS_SOLID, 1, foreground);
    platform::ScopedSelectObject penIn(dc, pen.Handle());
    // The right and bottom of a rectangle are exclusive, so this frame runs one pixel outside the
    // filled box on all four sides. The last point repeats the first to close it.
    const POINT frame[] = {{rect.left - 1, rect.top - 1}, {rect.right, rect.top - 1}, {rect.right, rect.bottom},
                           {rect.left - 1, rect.bottom}, {rect.left - 1, rect.top - 1}};
    ::Polyline(dc, frame, 5);
    return true;
}

void CTMCustomKeyItem::Update(DWORD flags, const RECT& rect, HDC dc)
{
    CTMNoteRender::Update(flags, rect, dc);
    if (!(flags & kTMDirtyLayout)) return;
    SIZE size{};
    Measure(size, dc);
    // Built at the origin with the item's own height; CTMCustomKey places it and gives it the row
    // height later.
    m_rect = RECT{0, 0, size.cx, size.cy};
}

void CTMCustomKeyItem::Draw(const RECT&, HDC dc, int printing)
{
    DrawBox(dc, m_rect, printing);
}

// The item has no layout of its own to request, so the change goes to the key that holds it.
// Without a key as parent nothing happens.
void CTMCustomKeyItem::OnTextChanged()
{
    if (auto* key = dynamic_cast<CTMKey*>(m_parent)) key->MarkMeasure();
}

void CTMCustomKeyItem::SetPlace(POINT topLeft, int rowHeight)
{
    m_rect = RECT{topLeft.x, topLeft.y, topLeft.x + (m_rect.right - m_rect.left), topLeft.y + rowHeight};
}

// Flows the items into rows under the title and returns the total size; they move only if apply is
// set. In a width of 100, three items 40 wide end at 41, at 82 and, as 123 is too far, at 41 in a
// second row, so size.cx is 82.
void CTMCustomKey::LayoutItems(SIZE& size, const RECT& rect, bool apply)
{
    size = m_titleSize;
    std::vector<CTMCustomKeyItem*> items;
    for (CTMRenderTreeNode* child : GetChildren()) {
        if (auto* item = dynamic_cast<CTMCustomKeyItem*>(child)) items.push_back(item);
    }
    if (items.empty()) return;
    int rowHeight = 0;
    // All rows share the height of the tallest item.
    for (CTMCustomKeyItem* item : items) rowHeight = std::max<int>(rowHeight, item->GetRect().bottom - item->GetRect().top);
    // The one pixel at the start and between items is for the frame that DrawBox draws outside
    // each box; neighbours share that line.
    int x = 1;
    int y = m_titleSize.cy + m_titleGap + 1;
    bool rowStart = true;
    const int width = rect.right - rect.left;
    for (CTMCustomKeyItem* item : items) {
        const int w = item->GetRect().right - item->GetRect().left;
        if (!rowStart) x += 1;
        int end = x + w;
        // The first item of a row is placed even if it is too wide, so no row stays empty.
        if (end > width && !rowStart) {
            x = 1;
            y += rowHeight + 1;
            end = 1 + w;
        }
        if (apply) item->SetPlace(POINT{rect.left + x, rect.top + y}, rowHeight);
        size.cx = std::max<LONG>(size.cx, end);
        x = end;
        rowStart = false;
    }
    size.cy = y + rowHeight;
}

void CTMCustomKey::Update(DWORD flags, const RECT& rect, HDC dc)
{
    CTMKey::Update(flags, rect, dc);
    if (!(flags & (kTMDirtyLayout | kTMDirtyMeasure))) return;
    // Measures only, against the full map rectangle. The items can be placed once SetPosition
    // knows where the key goes.
    LayoutItems(m_extent, rect, false);
    m_rect = RECT{0, 0, m_extent.cx, m_extent.cy};
}

void CTMCustomKey::SetPosition(POINT point)
{
    CTMKey::SetPosition(point);
    // Runs the flow again with the key's own width. In the example that is 82: the second item
    // just fits and the third wraps as before.
    LayoutItems(m_extent, m_rect, true);
}

void CTMCustomKey::Draw(const RECT& rect, HDC dc, int printing)
{
    // Without items the title is not drawn either.
    if (m_children.empty()) return;
    CTMKey::Draw(rect, dc, printing);
}

void CTMLabel::SetText(const tstring& text)
{
    if (text == m_text) return;
    m_text = text;
    m_needsMeasure = true;
}

void CTMLabel::Update(DWORD flags, const RECT& rect, HDC dc)
{
    CTMIDNode::Update(flags, rect, dc);
    if (flags & kTMDirtyMeasure) m_needsMeasure = true;
    if (!(flags & (kTMDirtyLayout | kTMDirtyMeasure))) return;
    if (m_text.empty()) return;
    if (m_needsMeasure) {
        m_size = MeasureText(dc, LabelFont(*this), m_text);
        m_needsMeasure = false;
    }
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    // The offset counts inward from the chosen corner. For corner 1 in a map 300 wide, a text 80
    // wide with an x offset of 10 starts at 210.
    switch (m_corner) {
    case 1:
        m_position = POINT{width - (m_size.cx + m_offset.x), m_offset.y};
        break;
    case 3:
        m_position = POINT{m_offset.x, height - (m_offset.y + m_size.cy)};
        break;
    default:
        m_position = m_offset;
        break;
    }
}

void CTMLabel::Draw(const RECT&, HDC dc, int printing)
{
    // A new text stays hidden until a layout or measure pass has sized it, since m_size still
    // belongs to the old one.
    if (m_needsMeasure || m_text.empty()) return;
    DrawText(dc, LabelFont(*this), m_text,
             RECT{m_position.x, m_position.y, m_position.x + m_size.cx, m_position.y + m_size.cy},
             Foreground(*this, printing));
}

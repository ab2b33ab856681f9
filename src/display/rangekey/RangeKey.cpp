/*
 * Shows the main, reference and overlay ranges of a control as a two-column strip of colour
 * swatches and texts. Three port references report changed range lists to OnDataPortChanged, which
 * puts the ranges into items: index 0 for main, 1 for reference, 2 and up for overlays. The items
 * watch their ranges for destruction, while the key watches two colour schemes, one for the strip
 * itself and one for the items. Paint stores each drawn cell in its item, and OnDoubleClick uses
 * these rectangles to find the item hit.
 */
#include "display/rangekey/RangeKey.h"

#include <algorithm>
#include <utility>

#include "core/TextConversion.h"
#include "core/notifier/ObserverEvents.h"
#include "data/DataSource.h"
#include "data/DataLayer.h"
#include "data/DetailChannel.h"
#include "data/markers/Range.h"
#include "data/markers/RangeList.h"
#include "display/ports/DataPort.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/WindowDCs.h"

namespace {

constexpr DWORD kWatchScheme = kColorSchemeChanged | kNotifyDestroyed;
constexpr int kTextIndent = 13;

HFONT g_swatchFont = nullptr;          // shared by every item
HFONT g_textFont = nullptr;
HFONT g_inactiveTextFont = nullptr;
// Made by the first CRangeKey and shared by them all; it stands for an overlay without a range.
CRangeKeyItem* g_defaultItem = nullptr;

HFONT MakeTextFont(bool struckOut)
{
    LOGFONTW font{};
    font.lfHeight = -11;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FF_SWISS;
    font.lfStrikeOut = struckOut ? TRUE : FALSE;
    lstrcpyW(font.lfFaceName, L"Tahoma");
    return CreateFontIndirectW(&font);
}

// Counts from 0 through the digits and on into the letters: 0 gives 1, 8 gives 9, 9 gives a and 10
// gives b.
std::string OverlayLabel(int c)
{
    if (c < 9) return std::string(1, static_cast<char>('1' + c));
    return std::string(1, static_cast<char>('a' + (c - 9)));
}

// Selects a GDI object into a device context for a scope.
class CSelected {
public:
    CSelected(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(SelectObject(dc, object)) {}
    ~CSelected() { SelectObject(m_dc, m_old); }
    CSelected(const CSelected&) = delete;
    CSelected& operator=(const CSelected&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

} // namespace

// ---- CFGBGColorSchemeEntryRef ----

void CRangeKeyItem::CFGBGColorSchemeEntryRef::Bind(const CColorScheme* scheme)
{
    // The base class binds first, because the contrast colours below are worked out from the newly
    // bound colours.
    CColorSchemeEntryRef::Bind(scheme);
    for (int output = 0; output < 2; ++output)
        m_text[output] = scheme ? GetContrastColor(GetColor(output)) : RGB(255, 255, 255);
}

void CRangeKeyItem::CFGBGColorSchemeEntryRef::SetIndex(int index)
{
    CColorSchemeEntryRef::SetIndex(index);
    // The contrast colours of the old entry no longer fit; white stands in until the next Bind,
    // which therefore has to follow SetIndex.
    m_text[0] = m_text[1] = RGB(255, 255, 255);
}

// ---- CRangeKeyItem ----

CRangeKeyItem::CRangeKeyItem(CRangeKey* key, CRange* range, int kind)
    : RECT{0, 0, 0, 0}, m_key(key), m_kind(kind), m_label(kind == kMain ? "M" : kind == kReference ? "O" : "1"),
      m_color(new CFGBGColorSchemeEntryRef(kind))
{
    SetRange(range);
}

CRangeKeyItem::~CRangeKeyItem()
{
    // Ends the subscription, so the range does not notify a deleted item.
    SetRange(nullptr);
    delete m_color;
}

// Moves the subscription from the old range to the new one and reads the comment text once.
// Setting the same range again reads the comment anew; a missing source, layer or channel leaves
// it empty.
void CRangeKeyItem::SetRange(CRange* range)
{
    if (m_range) m_range->Unsubscribe(this, 0);
    m_range = range;
    m_comment.clear();
    if (!m_range) return;
    m_range->Subscribe(this, kNotifyDestroyed);
    CDataSource* source = m_range->GetDataSource();
    CDataLayer* details = source ? source->GetDetailsLayer() : nullptr;
    if (auto* comment = details ? dynamic_cast<CDetailChannel*>(details->FindChannel(CQualifiedName(L"Short Comment")))
                                : nullptr)
        comment->FormatValue(m_comment);
}

void CRangeKeyItem::OnNotify(ISubject* subject, DWORD events)
{
    // The range is going: it takes its observers with it.
    if (subject && subject->GetTypeId() == kRangeSubjectType && (events & kNotifyDestroyed) &&
        subject == static_cast<ISubject*>(m_range)) {
        m_range = nullptr;
        m_comment.clear();
    }
}

int CRangeKeyItem::GetIndex() const
{
    // The default item has no key and reports -1.
    return m_key ? m_key->IndexOf(this) : -1;
}

void CRangeKeyItem::UpdateColors(const CColorScheme* scheme)
{
    if (m_kind == kOverlay && scheme) {
        // Overlays share the entries from 2 up and start over when these run out. With 6 entries,
        // items 2 to 5 take entries 2 to 5 and item 6 takes (6 - 2) % 4 + 2 = 2 again. With 3 or
        // fewer entries the last one is used. The default item's index of -1 is raised to 2.
        const int i = std::max(GetIndex(), 2);
        const int n = scheme->GetEntryCount();
        m_color->SetIndex(n > 3 ? (i - 2) % (n - 2) + 2 : n - 1);
    }
    m_color->Bind(scheme);
}

tstring CRangeKeyItem::GetEntryText() const
{
    if (!m_range) return {};
    tstring text;
    text.Format(L"[%s] %s, %s", m_range->FormatDuration().c_str(), m_range->GetLabelText(true).c_str(),
                m_comment.c_str());
    return text;
}

// The output number picks the fill and its matching text colour together. The text is drawn
// transparently so that the fill shows behind the label, and the device context gets its former
// settings back.
void CRangeKeyItem::DrawSwatch(HDC dc, const RECT& rect, int output)
{
    FillRect(dc, &rect, platform::Brush::Solid(GetColor(output)));
    const tstring label = FromUtf8(m_label);
    CSelected font(dc, GetSwatchFont());
    const COLORREF oldText = SetTextColor(dc, GetTextColor(output));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldBack = GetBkColor(dc);
    RECT area = rect;
    DrawTextW(dc, label.c_str(), -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    SetBkColor(dc, oldBack);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldText);
}

// An inactive entry has no swatch and is struck out, but keeps the indent so that the texts of a
// column line up.
void CRangeKeyItem::DrawEntry(HDC dc, const RECT& rect, bool active)
{
    if (active) {
        // Centres the swatch in the cell: with a cell from 0 to 15 and a swatch 11 high, top is
        // (15 + 1 - 11) / 2 + 1 = 3.
        const int top = rect.top + (rect.bottom - rect.top + 1 - GetSwatchHeight()) / 2 + 1;
        DrawSwatch(dc, RECT{rect.left, top, rect.left + GetSwatchWidth(), top + GetSwatchHeight()}, 0);
    }
    RECT text = rect;
    text.left += kTextIndent;
    CSelected font(dc, active ? GetTextFont() : GetInactiveTextFont());
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldText = SetTextColor(dc, m_key ? m_key->GetTextColor() : RGB(0, 0, 0));
    const tstring entry = GetEntryText();
    DrawTextW(dc, entry.c_str(), -1, &text, DT_SINGLELINE | DT_END_ELLIPSIS | DT_LEFT | DT_TOP | DT_NOPREFIX);
    SetTextColor(dc, oldText);
    SetBkMode(dc, oldMode);
}

HFONT CRangeKeyItem::GetSwatchFont()
{
    if (!g_swatchFont) {
        LOGFONTW font{};
        font.lfHeight = platform::ScreenFontHeight(80);
        lstrcpyW(font.lfFaceName, L"Arial");
        g_swatchFont = CreateFontIndirectW(&font);
    }
    return g_swatchFont;
}

HFONT CRangeKeyItem::GetTextFont()
{
    if (!g_textFont) g_textFont = MakeTextFont(false);
    return g_textFont;
}

HFONT CRangeKeyItem::GetInactiveTextFont()
{
    if (!g_inactiveTextFont) g_inactiveTextFont = MakeTextFont(true);
    return g_inactiveTextFont;
}

void CRangeKeyItem::DeleteFonts()
{
    // Each global is set to null as its font is taken out, so a later getter makes a new font
    // instead of returning a dead handle.
    for (HFONT* font : {&g_swatchFont, &g_textFont, &g_inactiveTextFont}) {
        const platform::Font released(std::exchange(*font, nullptr));
    }
}

CRangeKeyItem* CRangeKeyItem::GetDefaultItem()
{
    return g_defaultItem;
}

// Pointers handed out by GetDefaultItem or FindRangeKeyItem end here. The null lets the next
// CRangeKey make a new item.
void CRangeKeyItem::DeleteDefaultItem()
{
    delete g_defaultItem;
    g_defaultItem = nullptr;
}

// ---- CRangeKey ----

CRangeKey::CRangeKey()
{
    if (!g_defaultItem) g_defaultItem = new CRangeKeyItem(nullptr, nullptr, CRangeKeyItem::kOverlay);
    // The order is fixed: the port handling addresses main as 0, reference as 1 and overlays from
    // 2. ShowOverlays empties items but does not erase them, so these three positions remain.
    for (int kind : {CRangeKeyItem::kMain, CRangeKeyItem::kReference, CRangeKeyItem::kOverlay})
        m_items.push_back(std::make_unique<CRangeKeyItem>(this, nullptr, kind));
    for (int kind : {kCptDataBackground, kCptDataForeground, kCptDataForeground2})
        m_colors.push_back(std::make_unique<CColorSchemeEntryRef>(kind));
}

CRangeKey::~CRangeKey()
{
    // Schemes and ports are let go while the items and colours still exist, because both calls
    // update them.
    SetColorSchemes(nullptr, nullptr);
    UnbindDataPorts();
    m_items.clear();
    m_colors.clear();
    if (m_hWnd) DestroyWindow();
}

void CRangeKey::BindDataPorts(IControl* source)
{
    if (!source) return;
    UnbindDataPorts();
    const tstring name = source->GetName();
    CDataPortRef** refs[] = {&m_mainRef, &m_referenceRef, &m_overlayRef};
    const char* ports[] = {"Main", "Reference", "Overlay"};
    // Each member is set before Connect, which can call OnDataPortChanged before it returns; that
    // method finds the port through the members. If Connect fails, the reference stays unbound
    // with its names.
    for (int i = 0; i < 3; ++i) {
        *refs[i] = new CDataPortRef(name, ports[i], kRangeListPort);
        (*refs[i])->Connect(source->GetContainer(), this);
    }
}

void CRangeKey::UnbindDataPorts()
{
    for (CDataPortRef** ref : {&m_mainRef, &m_referenceRef, &m_overlayRef}) {
        if (!*ref) continue;
        (*ref)->Disconnect(this);
        // Disconnect has already taken this key off the observer list, so deleting the reference
        // does not call back into it.
        delete *ref;
        *ref = nullptr;
    }
    // No notice of the unbinding reaches the key, so the ranges are cleared by hand.
    for (CRangeKeyItem* item : Items()) item->SetRange(nullptr);
}

// Matters to the entries after the first; Paint draws the first one as active in any case.
void CRangeKey::SetActive(bool active)
{
    if (active == m_active) return;
    m_active = active;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Null means no scheme. The schemes are not owned, only watched for changes and destruction, and
// an unchanged one is left alone, so calling again with the same pair costs no repaint.
void CRangeKey::SetColorSchemes(CColorScheme* component, CColorScheme* rangeKey)
{
    bool changed = false;
    if (component != m_componentScheme) {
        if (m_componentScheme) m_componentScheme->Unsubscribe(this, 0);
        m_componentScheme = component;
        if (m_componentScheme) m_componentScheme->Subscribe(this, kWatchScheme);
        BindColorRefs();
        changed = true;
    }
    if (rangeKey != m_rangeKeyScheme) {
        if (m_rangeKeyScheme) m_rangeKeyScheme->Unsubscribe(this, 0);
        m_rangeKeyScheme = rangeKey;
        if (m_rangeKeyScheme) m_rangeKeyScheme->Subscribe(this, kWatchScheme);
        UpdateItemColors();
        changed = true;
    }
    if (changed) InvalidateStrip();
}

CRangeKeyItem* CRangeKey::FindRangeKeyItem(int kind, CRange* range) const
{
    // An overlay without a range is the shared default item, even if the key has overlay items.
    // For the other kinds a null range matches the first item of the kind, empty or not.
    if (kind == CRangeKeyItem::kOverlay && !range) return g_defaultItem;
    for (CRangeKeyItem* item : Items()) {
        if (item->GetKind() == kind && (!range || item->GetRange() == range)) return item;
    }
    return nullptr;
}

CRangeKeyItem* CRangeKey::FindItemForRange(CRange* range) const
{
    // A null range would otherwise match the first empty item.
    if (!range) return nullptr;
    for (CRangeKeyItem* item : Items()) {
        if (item->GetRange() == range) return item;
    }
    return nullptr;
}

CRangeKeyItem* CRangeKey::GetItem(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[index].get() : nullptr;
}

int CRangeKey::IndexOf(const CRangeKeyItem* item) const
{
    auto found = std::find_if(m_items.begin(), m_items.end(),
                              [item](const std::unique_ptr<CRangeKeyItem>& listed) { return listed.get() == item; });
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

HWND CRangeKey::Create()
{
    HWND window = CVxlCustom::Create();
    BindColorRefs();
    UpdateItemColors();
    return window;
}

void CRangeKey::BindColorRefs()
{
    for (const std::unique_ptr<CColorSchemeEntryRef>& color : m_colors) color->Bind(m_componentScheme);
}

void CRangeKey::UpdateItemColors()
{
    for (CRangeKeyItem* item : Items()) item->UpdateColors(m_rangeKeyScheme);
    if (g_defaultItem) g_defaultItem->UpdateColors(m_rangeKeyScheme);
}

void CRangeKey::InvalidateStrip()
{
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// A port of another type and a port without a value both give null, which the callers treat as no
// ranges.
CRangeList* CRangeKey::RangeListOf(CDataPort* port)
{
    auto* list = dynamic_cast<CRLDataPort*>(port);
    CRangeList* ranges = nullptr;
    if (!list || !list->GetValue(&ranges)) return nullptr;
    return ranges;
}

void CRangeKey::OnDataPortChanged(void*, CDataPort* port, int flags)
{
    if (!port || (flags & kPortValueChanged) == 0) return;
    bool handled = false;
    // One port may serve several references, so the search goes on after a match. Main and
    // reference show only the first range of their lists.
    const std::pair<CDataPortRef*, int> singles[] = {{m_mainRef, 0}, {m_referenceRef, 1}};
    for (const auto& [ref, index] : singles) {
        if (!ref || ref->GetPort() != port) continue;
        CRangeList* ranges = RangeListOf(port);
        m_items[index]->SetRange(ranges ? ranges->GetFirst() : nullptr);
        handled = true;
    }
    if (m_overlayRef && m_overlayRef->GetPort() == port) {
        ShowOverlays(RangeListOf(port));
        handled = true;
    }
    if (handled) InvalidateStrip();
}

// Keeps overlays in place as the list changes, so each retains its label and colour. If items 2 to
// 4 hold A, B and C and the new list is A, C, D, then B's item is emptied and D takes it with
// label 2, while A and C stay as they are. A null list empties all overlay items.
void CRangeKey::ShowOverlays(CRangeList* overlays)
{
    for (size_t i = 2; i < m_items.size(); ++i) {
        if (!overlays || !overlays->Contains(m_items[i]->GetRange())) m_items[i]->SetRange(nullptr);
    }
    if (!overlays) return;
    for (CRange* range : *overlays) {
        const auto shown = std::find_if(m_items.begin() + 2, m_items.end(),
                                        [range](const auto& item) { return item->GetRange() == range; });
        // Also passes over a range that the list holds twice, so it gets one item.
        if (shown != m_items.end()) continue;
        auto free = std::find_if(m_items.begin() + 2, m_items.end(),
                                 [](const auto& item) { return item->GetRange() == nullptr; });
        CRangeKeyItem* item = nullptr;
        if (free != m_items.end()) {
            item = free->get();
        } else {
            // The vector may move its pointers as it grows, but the items themselves stay where
            // they are, so item pointers held elsewhere remain valid.
            item = m_items.emplace_back(std::make_unique<CRangeKeyItem>(this, nullptr, CRangeKeyItem::kOverlay)).get();
        }
        item->SetRange(range);
        // Colour and label depend on the item's index, so the item has to be in the list by now.
        // Index 2 gets label 1, index 11 gets label a.
        item->UpdateColors(m_rangeKeyScheme);
        item->SetLabel(OverlayLabel(item->GetIndex() - 2));
    }
}

void CRangeKey::OnNotify(ISubject* subject, DWORD events)
{
    if (!subject || subject->GetTypeId() != kColorSchemeTypeId || (events & kWatchScheme) == 0) return;
    if (m_componentScheme && subject == static_cast<ISubject*>(m_componentScheme)) {
        // Forgotten before the colours are bound again, so nothing reads from a scheme that is
        // going away.
        if (events & kNotifyDestroyed) m_componentScheme = nullptr;
        BindColorRefs();
        InvalidateStrip();
        return;
    }
    if (m_rangeKeyScheme && subject == static_cast<ISubject*>(m_rangeKeyScheme)) {
        if (events & kNotifyDestroyed) m_rangeKeyScheme = nullptr;
        UpdateItemColors();
        InvalidateStrip();
        // The listener is told after the items have their new colours, and once per item, so
        // several overlays bring several overlay calls.
        for (CRangeKeyItem* item : Items()) {
            if (m_listener) {
                if (item->GetKind() == CRangeKeyItem::kMain) m_listener->OnMainColorChanged();
                else if (item->GetKind() == CRangeKeyItem::kReference) m_listener->OnReferenceColorChanged();
                else m_listener->OnOverlayColorChanged();
            }
            InvalidateStrip();
        }
    }
}

void CRangeKey::Paint(HDC dc, const RECT& client)
{
    RECT r = client;
    {
        // The stock DC pen and brush take their colours from the device context, so no GDI object
        // has to be made or deleted.
        CSelected pen(dc, GetStockObject(DC_PEN));
        CSelected brush(dc, GetStockObject(DC_BRUSH));
        const COLORREF oldPen = SetDCPenColor(dc, GetOutlineColor());
        const COLORREF oldBrush = SetDCBrushColor(dc, GetBackgroundColor());
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        SetDCPenColor(dc, oldPen);
        SetDCBrushColor(dc, oldBrush);
    }
    // Keeps the entries inside the outline just drawn.
    InflateRect(&r, -1, -1);
    TEXTMETRICW metrics{};
    {
        CSelected font(dc, GetStockObject(DEFAULT_GUI_FONT));
        GetTextMetricsW(dc, &metrics);
    }
    const int h = std::max(CRangeKeyItem::GetSwatchHeight(), static_cast<int>(metrics.tmHeight));
    const int half = (r.right - r.left) / 2;
    int top = r.top;
    // Even items go left and odd ones right. In a client 202 wide, r runs from 1 to 201 and half
    // is 100, so the left cell spans 2 to 102 and the right one 102 to 201. An empty item is not
    // drawn but keeps its place, so the others do not move.
    for (int i = 0; i < GetItemCount(); ++i) {
        if (i % 2 == 0 && i > 0) top += h + 1;
        RECT cell{};
        if (i % 2 == 0)
            cell = RECT{r.left + 1, top, r.left + 1 + half, top + h};
        else
            cell = RECT{r.left + half + 1, top, r.right, top + h};
        CRangeKeyItem* item = m_items[i].get();
        if (!item->GetRange()) continue;
        // Remembered for OnDoubleClick, which can use the item itself as a RECT.
        static_cast<RECT&>(*item) = cell;
        item->DrawEntry(dc, cell, i == 0 || m_active);
    }
}

void CRangeKey::OnDoubleClick(POINT point)
{
    for (CRangeKeyItem* item : Items()) {
        // An emptied item may still carry the rectangle of its last drawing, so items without a
        // range are passed over.
        if (!item->GetRange() || !PtInRect(item, point)) continue;
        m_itemEvent.Fire(reinterpret_cast<INT_PTR>(this), reinterpret_cast<INT_PTR>(item), 0);
        return;
    }
}

bool CRangeKey::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD mapId)
{
    if (mapId == 0) {
        switch (message) {
        case WM_ERASEBKGND:
            // Paint fills the whole client area, so erasing it first would only add flicker.
            result = 1;
            return true;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(hwnd, &paint);
            RECT client{};
            ::GetClientRect(hwnd, &client);
            Paint(dc, client);
            EndPaint(hwnd, &paint);
            result = 0;
            return true;
        }
        case WM_LBUTTONDBLCLK:
            // The casts to short keep the sign of the coordinates: without them -1 would become
            // 65535.
            OnDoubleClick(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            result = 0;
            return true;
        default:
            break;
        }
    }
    return CVxlCustom::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

/*
 * Draws a bar of tabs with optional scroll and close buttons and turns clicks into notifications
 * to the parent. UpdateLayout measures the tabs; GetItemRect and GetButtonRect derive places from
 * those widths and the client area, and painting and hit testing both use them, so what is drawn
 * is what can be clicked. Scrolling goes by whole tabs: m_firstVisible is the index of the
 * leftmost one shown. m_selected is -1 when no tab is selected. Selection runs through SetCurSel,
 * where the parent may refuse; the close button only notifies the parent and removes nothing
 * itself.
 */
#include "platform/tabs/DotNetTabBar.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kButtonSize = 15;
constexpr int kTextPadding = 6;
constexpr int kImageSize = 16;
constexpr int kImageGap = 3;
constexpr int kLeftMargin = 2;

const wchar_t* ToolTipText(DotNetTabBar::Part part)
{
    switch (part) {
    case DotNetTabBar::Part::ScrollLeft: return L"Scroll Left";
    case DotNetTabBar::Part::ScrollRight: return L"Scroll Right";
    case DotNetTabBar::Part::Close: return L"Close";
    default: return nullptr;
    }
}

// Makes a new font on each call. The caller has to delete it, after selecting it out of the device
// context.
HFONT BarFont(bool bold)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    if (bold) metrics.lfMessageFont.lfWeight = FW_BOLD;
    return ::CreateFontIndirectW(&metrics.lfMessageFont);
}

} // namespace

WindowClassInfo DotNetTabBar::GetWndClassInfo()
{
    WindowClassInfo info;
    info.name = L"VxlDotNetTabBar";
    // The buttons sit at the right edge, so any change of size redraws the whole bar. CS_DBLCLKS
    // makes the second of two quick presses arrive as WM_LBUTTONDBLCLK, which is handled like a
    // plain press.
    info.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    info.background = COLOR_WINDOW + 1;
    info.cursor = IDC_ARROW;
    return info;
}

DotNetTabBar::~DotNetTabBar()
{
    // Done while the members still exist, because the WM_DESTROY handler clears them.
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

HWND DotNetTabBar::CreateBar(HWND parent, DWORD style)
{
    HWND made = Create(parent, nullptr, nullptr, style, 0, 0);
    if (made && (style & kToolTips)) {
        m_toolTips = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, made, nullptr, nullptr, nullptr);
        UpdateToolTips();
    }
    return made;
}

// The pointer leads into m_items and holds only until tabs are inserted or deleted.
const std::wstring* DotNetTabBar::GetItemText(int index) const
{
    if (index < 0 || index >= GetItemCount()) return nullptr;
    return &m_items[static_cast<size_t>(index)].text;
}

int DotNetTabBar::InsertItem(int index, const wchar_t* text, int image)
{
    // An index out of range is moved to the nearest end: -1 inserts at the front, and one too
    // large appends.
    index = std::clamp(index, 0, GetItemCount());
    m_items.insert(m_items.begin() + index, Item{text ? text : L"", image, 0});
    // Keeps the same tab selected when it moves along: with tab 2 selected, an insert at 1 makes
    // it tab 3.
    if (m_selected >= index) ++m_selected;
    UpdateLayout();
    // The first tab is selected at once, with the usual notifications, so the parent can refuse
    // this too.
    if (GetItemCount() == 1) SetCurSel(0);
    return index;
}

bool DotNetTabBar::DeleteItem(int index)
{
    if (index < 0 || index >= GetItemCount()) return false;
    m_items.erase(m_items.begin() + index);
    // With three tabs and tab 2 selected, deleting tab 0 or tab 2 gives 1. Deleting a selected tab
    // 1 keeps 1, so the next tab takes its place. Deleting the only tab gives -1. The parent is
    // not notified of any of this.
    if (m_selected > index || m_selected >= GetItemCount()) --m_selected;
    // The inner max keeps the upper limit at 0 for an empty bar, as clamp needs limits in order.
    m_firstVisible = std::clamp(m_firstVisible, 0, std::max(0, GetItemCount() - 1));
    UpdateLayout();
    return true;
}

void DotNetTabBar::DeleteAllItems()
{
    m_items.clear();
    m_selected = -1;
    m_firstVisible = 0;
    UpdateLayout();
}

bool DotNetTabBar::SetItemText(int index, const wchar_t* text)
{
    if (index < 0 || index >= GetItemCount()) return false;
    m_items[static_cast<size_t>(index)].text = text ? text : L"";
    return true;
}

// Returns the selection in force afterwards, so a caller learns of a refusal or a bad index by
// comparing it with the one it asked for.
int DotNetTabBar::SetCurSel(int index)
{
    if (index < 0 || index >= GetItemCount() || index == m_selected) return m_selected;
    // An answer of 1 from the parent refuses the change. Without a window Notify gives 0, and the
    // selection goes ahead.
    if (Notify(kSelChanging, m_selected, index) == 1) return m_selected;
    const int old = m_selected;
    m_selected = index;
    EnsureVisible(index);
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    Notify(kSelChanged, old, index);
    return m_selected;
}

// The message is sent, not posted, so the parent has answered by the time this returns. The
// structure lives on the stack, and the parent must not keep its address.
LRESULT DotNetTabBar::Notify(UINT code, int oldItem, int newItem)
{
    if (!m_hWnd) return 0;
    TabBarChange change{};
    change.header.hwndFrom = m_hWnd;
    change.header.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    change.header.code = code;
    change.oldItem = oldItem;
    change.newItem = newItem;
    return ::SendMessageW(::GetParent(m_hWnd), WM_NOTIFY, change.header.idFrom, reinterpret_cast<LPARAM>(&change));
}

void DotNetTabBar::UpdateLayout()
{
    if (!m_hWnd) return;
    HDC dc = ::GetDC(m_hWnd);
    HFONT bold = BarFont(true);   // the widest form: tabs keep their width when selected
    HGDIOBJ old = ::SelectObject(dc, bold);
    for (Item& item : m_items) {
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, item.text.c_str(), static_cast<int>(item.text.size()), &extent);
        // A text 40 pixels wide takes 40 + 12 = 52, or 71 with an image.
        item.width = extent.cx + 2 * kTextPadding + (item.image >= 0 ? kImageSize + kImageGap : 0);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bold);
    ::ReleaseDC(m_hWnd, dc);
    UpdateToolTips();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// The room left for tabs: in a bar 300 wide with both kinds of button it ends at 300 - 17 - 32 =
// 251. These sums have to stay in step with GetButtonRect.
int DotNetTabBar::TabsRight() const
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const DWORD style = GetStyle();
    int right = client.right;
    if (style & kCloseButton) right -= kButtonSize + 2;
    if (style & kScrollButtons) right -= 2 * kButtonSize + 2;
    return right;
}

// Places the buttons from the right edge inwards. In a bar 300 wide with both styles, Close spans
// 284 to 299, ScrollRight 267 to 282 and ScrollLeft 252 to 267. A button the style leaves out gets
// an empty rectangle, which callers take to mean that it is not there.
RECT DotNetTabBar::GetButtonRect(Part button) const
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const DWORD style = GetStyle();
    const int top = (client.bottom - kButtonSize) / 2;
    int right = client.right - 1;
    if (style & kCloseButton) {
        if (button == Part::Close) return RECT{right - kButtonSize, top, right, top + kButtonSize};
        right -= kButtonSize + 2;
    }
    if (style & kScrollButtons) {
        if (button == Part::ScrollRight) return RECT{right - kButtonSize, top, right, top + kButtonSize};
        right -= kButtonSize;
        if (button == Part::ScrollLeft) return RECT{right - kButtonSize, top, right, top + kButtonSize};
    }
    return RECT{};
}

RECT DotNetTabBar::GetItemRect(int index) const
{
    if (!m_hWnd || index < m_firstVisible || index >= GetItemCount()) return RECT{};
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const bool below = (GetStyle() & kBelowPages) != 0;
    int left = kLeftMargin;
    for (int i = m_firstVisible; i < index; ++i) left += m_items[static_cast<size_t>(i)].width;
    // The last tab that fits only in part is cut off where the buttons begin. With tab 1 first and
    // widths 50, 60 and 70, tab 2 runs from 2 + 60 = 62 to 132 if there is room.
    const int right = std::min(left + m_items[static_cast<size_t>(index)].width, TabsRight());
    // No room is left for this tab, nor for those after it, which lets callers stop at the first
    // empty rectangle.
    if (left >= right) return RECT{};
    // The gap of 2 pixels lies on the side away from the pages, so a tab touches the line drawn
    // along their edge.
    return below ? RECT{left, 0, right, client.bottom - 2} : RECT{left, 2, right, client.bottom};
}

DotNetTabBar::Part DotNetTabBar::HitTestPart(POINT client, int* item) const
{
    if (item) *item = -1;
    for (Part button : {Part::Close, Part::ScrollLeft, Part::ScrollRight}) {
        RECT place = GetButtonRect(button);
        // No point lies in an empty rectangle, so buttons that are not there are passed over.
        if (::PtInRect(&place, client)) return button;
    }
    for (int i = m_firstVisible; i < GetItemCount(); ++i) {
        RECT place = GetItemRect(i);
        if (::IsRectEmpty(&place)) break;
        if (::PtInRect(&place, client)) {
            if (item) *item = i;
            return Part::Tab;
        }
    }
    return Part::Nothing;
}

int DotNetTabBar::HitTest(POINT client) const
{
    int item = -1;
    HitTestPart(client, &item);
    return item;
}

void DotNetTabBar::Scroll(int by)
{
    // Moves by tabs, not pixels, and can go on until the last tab stands alone at the left.
    const int first = std::clamp(m_firstVisible + by, 0, std::max(0, GetItemCount() - 1));
    if (first == m_firstVisible) return;
    m_firstVisible = first;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Changes m_firstVisible without repainting; SetCurSel redraws the bar afterwards.
void DotNetTabBar::EnsureVisible(int index)
{
    if (!m_hWnd || index < 0) return;
    if (index < m_firstVisible) {
        m_firstVisible = index;
        return;
    }
    // Moves the first visible tab on until the tab fits whole.
    while (m_firstVisible < index) {
        // Adds up the widths from the first visible tab to the wanted one. With tabs of 100 and
        // room up to 251, tab 2 needs 302, so tab 0 is scrolled off and 202 fits. A tab wider than
        // the bar ends up first.
        int right = kLeftMargin;
        for (int i = m_firstVisible; i <= index; ++i) right += m_items[static_cast<size_t>(i)].width;
        if (right <= TabsRight()) break;
        ++m_firstVisible;
    }
}

void DotNetTabBar::OnLeftDown(POINT client)
{
    int item = -1;
    const Part part = HitTestPart(client, &item);
    switch (part) {
    case Part::Tab: SetCurSel(item); break;
    case Part::ScrollLeft: Scroll(-1); break;
    case Part::ScrollRight: Scroll(1); break;
    case Part::Close:
        // Tabs and arrows act on the press, but Close waits for the release. The capture brings
        // that release here even when the mouse has left the bar.
        m_pressed = Part::Close;
        ::SetCapture(m_hWnd);
        break;
    default: break;
    }
}

void DotNetTabBar::OnLeftUp(POINT client)
{
    if (m_pressed != Part::Close) return;
    m_pressed = Part::Nothing;
    ::ReleaseCapture();
    // Letting go anywhere else calls the close off.
    if (HitTestPart(client) == Part::Close) Notify(kClose, m_selected, m_selected);
}

void DotNetTabBar::UpdateToolTips()
{
    if (!m_toolTips) return;
    for (Part button : {Part::ScrollLeft, Part::ScrollRight, Part::Close}) {
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = m_hWnd;
        tool.uId = static_cast<UINT_PTR>(button);
        ::SendMessageW(m_toolTips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        tool.rect = GetButtonRect(button);
        // A button that is not shown has its old tool removed and gets no new one.
        if (::IsRectEmpty(&tool.rect)) continue;
        // The tool tip control watches the bar's mouse messages itself, so nothing here has to
        // relay them.
        tool.uFlags = TTF_SUBCLASS;
        tool.lpszText = const_cast<wchar_t*>(ToolTipText(button));
        ::SendMessageW(m_toolTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void DotNetTabBar::DrawTab(HDC dc, int index, const RECT& place)
{
    const Item& item = m_items[static_cast<size_t>(index)];
    const bool selected = index == m_selected;
    const bool below = (GetStyle() & kBelowPages) != 0;
    if (selected) {
        ::FillRect(dc, &place, ::GetSysColorBrush(COLOR_WINDOW));
        HPEN edge = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW));
        HGDIOBJ old = ::SelectObject(dc, edge);
        const int outer = below ? place.bottom - 1 : place.top;
        const int inner = below ? place.top : place.bottom;
        // Three sides only: the side towards the pages stays open, so the selected tab seems to
        // join the page.
        POINT outline[] = {{place.left, inner}, {place.left, outer}, {place.right - 1, outer}, {place.right - 1, inner}};
        ::Polyline(dc, outline, 4);
        ::SelectObject(dc, old);
        ::DeleteObject(edge);
    } else if (index + 1 != m_selected) {
        // The tab just before the selected one gets no separator, as the outline already marks
        // that edge.
        HPEN separator = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_3DSHADOW));
        HGDIOBJ old = ::SelectObject(dc, separator);
        ::MoveToEx(dc, place.right - 1, place.top + 3, nullptr);
        ::LineTo(dc, place.right - 1, place.bottom - 3);
        ::SelectObject(dc, old);
        ::DeleteObject(separator);
    }
    RECT text = place;
    text.left += kTextPadding;
    if (item.image >= 0 && !m_images.IsNull()) {
        m_images.Draw(dc, item.image, text.left, (place.top + place.bottom - kImageSize) / 2, ILD_TRANSPARENT);
        text.left += kImageSize + kImageGap;
    }
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    // UpdateLayout measured the text in bold, so turning bold on selection does not need a wider
    // tab.
    HFONT font = BarFont(selected && (GetStyle() & kBoldSelected));
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
                DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
}

void DotNetTabBar::Paint(HDC dc)
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    const bool below = (GetStyle() & kBelowPages) != 0;
    // The line goes in before the tabs, because the fill of the selected tab has to cover its part
    // of it.
    RECT line = below ? RECT{0, 0, client.right, 1} : RECT{0, client.bottom - 1, client.right, client.bottom};
    ::FillRect(dc, &line, ::GetSysColorBrush(COLOR_3DDKSHADOW));
    for (int i = m_firstVisible; i < GetItemCount(); ++i) {
        RECT place = GetItemRect(i);
        if (::IsRectEmpty(&place)) break;
        DrawTab(dc, i, place);
    }
    const struct {
        Part part;
        UINT type;
        UINT state;
    } buttons[] = {{Part::ScrollLeft, DFC_SCROLL, DFCS_SCROLLLEFT},
                   {Part::ScrollRight, DFC_SCROLL, DFCS_SCROLLRIGHT},
                   {Part::Close, DFC_CAPTION, DFCS_CAPTIONCLOSE}};
    for (const auto& button : buttons) {
        RECT place = GetButtonRect(button.part);
        if (!::IsRectEmpty(&place)) ::DrawFrameControl(dc, &place, button.type, button.state | DFCS_FLAT);
    }
}

bool DotNetTabBar::ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0) return false;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = ::BeginPaint(m_hWnd, &paint);
        Paint(dc);
        ::EndPaint(m_hWnd, &paint);
        result = 0;
        return true;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased without drawing. Paint fills the whole client area
        // anyway, and erasing first would flicker.
        result = 1;
        return true;
    case WM_SIZE:
        // The buttons move with the right edge, and their tool tip areas have to follow.
        UpdateToolTips();
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnLeftDown(PointFromLParam(lParam));
        result = 0;
        return true;
    case WM_LBUTTONUP:
        OnLeftUp(PointFromLParam(lParam));
        result = 0;
        return true;
    case WM_DESTROY:
        // The items belong to the window: a new window starts empty. The
        // tool tips are the bar's owned popup and go with it.
        m_items.clear();
        m_selected = -1;
        m_firstVisible = 0;
        m_pressed = Part::Nothing;
        // The handle is dropped so that UpdateToolTips does not use a window that has gone.
        m_toolTips = nullptr;
        return false;
    default:
        return false;
    }
}

} // namespace platform

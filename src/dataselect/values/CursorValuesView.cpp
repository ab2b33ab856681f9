#include "dataselect/values/CursorValuesView.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "core/tstring.h"
#include "dataselect/values/CursorValuesControl.h"
#include "interfaces/window/AppMessages.h"
#include "platform/controls/ToolBarCtrl.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/controls/VxlToolBarButton.h"

namespace {

constexpr int kListId = 101;
constexpr DWORD kListMap = 1;
constexpr int kLabelWidth = 128;
constexpr int kDataWidth = 46;
// A value's room beside its text: the cell's margin on the right, and as
// much on the left.
constexpr int kValueMargins = 6;
// The label column gives the data columns its width down to this.
constexpr int kNarrowestLabel = 64;
// The delta box: the header item less 8 pixels each side and 2 above and
// below, its rightmost 16 pixels.
constexpr int kBoxInsetX = 8;
constexpr int kBoxInsetY = 2;
constexpr int kBoxWidth = 16;

tstring DeltaText(bool pressed)
{
    const tstring delta = L"\x0394";
    return pressed ? tstring(L"[" + delta + L"]") : delta;
}

} // namespace

CCursorValuesView::CCursorValuesView(CCursorValuesControl* owner)
    : m_owner(owner), m_toolBar(new CVxlToolBar()), m_listHook(this, kListMap)
{
    SetLabel(L"Values");
    // The view modes' and the datum measure's three choices each, kept
    // exclusive by the control.
    for (int id : {1815, 1816, 1817, 13945, 13946, 13947})
        if (CVxlAction* action = m_owner->GetActions()->FindAction(id))
            m_toolBar->AddButton(std::make_unique<CVxlToolBarButton>(action, id == 13945, false));
    // "Show Track" only where there is a track to show.
    if (CVxlAction* track = m_owner->GetActions()->FindAction(13948); track && m_owner->GetTrackGraph())
        m_toolBar->AddButton(std::make_unique<CVxlToolBarButton>(track, true, false));
    AddChild(m_toolBar);
}

CCursorValuesView::~CCursorValuesView()
{
    if (m_drag.IsDragging() && m_list) m_drag.Cancel(m_list);
    m_listHook.UnsubclassWindow();
    if (m_hWnd) DestroyWindow();
}

bool CCursorValuesView::CreateIn(HWND parent)
{
    SetParentHwnd(parent);
    return Create() != nullptr;
}

LRESULT CCursorValuesView::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT result = CVxlView::OnCreate(message, wParam, lParam, handled);
    if (result == -1) return result;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(m_hWnd, GWLP_HINSTANCE));
    m_list = ::CreateWindowExW(0, WC_LISTVIEWW, L"",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL |
                                   LVS_SHOWSELALWAYS,
                               0, 0, 10, 10, m_hWnd, reinterpret_cast<HMENU>(kListId), instance, nullptr);
    ::SendMessageW(m_list, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), 0);
    m_list.SetExtendedListViewStyle(LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    m_header = m_list.GetHeader();
    // Attached first, the filter comes after the view's own hook: drags see
    // every message, the list only the clicks made on it.
    m_listClicks.Attach(m_list);
    m_listHook.SubclassWindow(m_list);
    Layout();
    m_owner->SetDirty();
    return result;
}

bool CCursorValuesView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                             DWORD mapId)
{
    if (mapId == kListMap) return OnListMessage(hwnd, message, wParam, lParam, result);
    if (mapId == 0) {
        switch (message) {
        case kMsgRedrawValues:
            m_owner->OnRedrawPosted();
            result = 0;
            return true;
        case WM_SIZE:
            CVxlView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
            Layout();
            return true;
        case WM_COMMAND:
            // The tool bar's buttons are the control's actions.
            if (lParam && m_toolBar->m_hWnd && reinterpret_cast<HWND>(lParam) == m_toolBar->m_hWnd &&
                m_owner->GetActions()->FindAction(LOWORD(wParam))) {
                m_owner->ExecuteAction(LOWORD(wParam));
                result = 0;
                return true;
            }
            break;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header && header->hwndFrom == m_list) {
                result = OnNotify(header);
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return CVxlView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

void CCursorValuesView::Layout()
{
    if (!m_hWnd || !m_list) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    int top = 0;
    if (platform::ToolBarCtrl bar = m_toolBar->m_hWnd) {
        // The bar does not size itself: it is made as high as its rows of
        // buttons reach at the view's width.
        RECT shown{};
        ::GetWindowRect(bar, &shown);
        ::MoveWindow(bar, 0, 0, client.right, shown.bottom - shown.top, FALSE);
        const int buttons = bar.GetButtonCount();
        for (int i = 0; i < buttons; ++i) {
            RECT button{};
            if (bar.GetItemRect(i, &button))
                top = std::max<int>(top, button.bottom);
        }
        ::MoveWindow(bar, 0, 0, client.right, top, TRUE);
    }
    ::MoveWindow(m_list, 0, top, client.right, std::max<LONG>(0, client.bottom - top), TRUE);
}

void CCursorValuesView::Rebuild()
{
    if (!m_list) return;
    ::SendMessageW(m_list, WM_SETREDRAW, FALSE, 0);
    while (m_list.DeleteColumn(0)) {
    }
    const auto& columns = m_owner->GetColumns();
    const std::vector<int>& widths = m_owner->GetWidths(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        const CursorValuesColumn& column = columns[i];
        int width = column.kind == CursorValuesColumn::kLabel ? kLabelWidth : kDataWidth;
        if (i < widths.size()) width = widths[i];
        tstring title = column.IsData() ? DeltaText(false) : column.title;
        LVCOLUMNW item{};
        item.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        item.fmt = i == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
        item.cx = width;
        item.pszText = title.data();
        m_list.InsertColumn(static_cast<int>(i), &item);
    }
    m_list.SetItemCount(static_cast<int>(m_owner->GetRows().size()), LVSICF_NOSCROLL);
    UpdateHeaders();
    ::SendMessageW(m_list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(m_list, nullptr, TRUE);
}

void CCursorValuesView::UpdateHeaders()
{
    if (!m_list) return;
    const auto& columns = m_owner->GetColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        if (!columns[i].IsData()) continue;
        tstring title = DeltaText(static_cast<int>(i) == m_owner->GetReferenceColumn());
        LVCOLUMNW item{};
        item.mask = LVCF_TEXT;
        item.pszText = title.data();
        m_list.SetColumn(static_cast<int>(i), &item);
    }
}

void CCursorValuesView::ReloadItems()
{
    if (!m_list) return;
    m_list.SetItemCount(static_cast<int>(m_owner->GetRows().size()), LVSICF_NOSCROLL);
    ::InvalidateRect(m_list, nullptr, TRUE);
}

void CCursorValuesView::InvalidateValues()
{
    if (!m_list) return;
    // The values change with the cursor, the column headers do not: during
    // playback only the rows below them are painted again each tick.
    RECT below{};
    ::GetClientRect(m_list, &below);
    RECT headerRect{};
    if (m_header && ::GetWindowRect(m_header, &headerRect)) below.top = headerRect.bottom - headerRect.top;
    ::InvalidateRect(m_list, &below, FALSE);
}

void CCursorValuesView::PaintNow()
{
    if (m_list) ::UpdateWindow(m_list);
}

// The widths only grow until the columns are made anew, so that they do not
// move with the cursor; the label column gives up what the values take
// beyond the list's width.
void CCursorValuesView::FitDataColumns(HDC dc)
{
    if (!m_list || !dc || !m_owner->IsAutoFit()) return;
    const auto& columns = m_owner->GetColumns();
    const auto& rows = m_owner->GetRows();
    const int first = std::max(0, m_list.GetTopIndex());
    const int last = std::min(static_cast<int>(rows.size()), first + m_list.GetCountPerPage() + 1);
    int grown = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (!columns[i].IsData()) continue;
        const int column = static_cast<int>(i);
        const int shown = m_list.GetColumnWidth(column);
        int needed = shown;
        for (int item = first; item < last; ++item) {
            if (rows[static_cast<size_t>(item)].kind == CursorValuesRow::kRangeInfo) continue;
            const tstring text = m_owner->GetCellText(item, column);
            SIZE extent{};
            if (!text.empty() && ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent))
                needed = std::max<int>(needed, extent.cx + kValueMargins);
        }
        if (needed <= shown) continue;
        m_list.SetColumnWidth(column, needed);
        grown += needed - shown;
    }
    if (grown == 0 || columns.empty() || columns.front().IsData()) return;
    RECT client{};
    ::GetClientRect(m_list, &client);
    // The window was made as wide as the columns and a scroll bar: room for
    // the bar is kept while it is not shown, so that rows added later do not
    // cut the columns.
    int room = client.right - client.left;
    if (!(::GetWindowLongW(m_list, GWL_STYLE) & WS_VSCROLL)) room -= ::GetSystemMetrics(SM_CXVSCROLL);
    int total = 0;
    for (size_t i = 0; i < columns.size(); ++i) total += m_list.GetColumnWidth(static_cast<int>(i));
    const int label = m_list.GetColumnWidth(0);
    const int over = total - room;
    if (over > 0 && label > kNarrowestLabel) m_list.SetColumnWidth(0, std::max(kNarrowestLabel, label - over));
}

std::vector<int> CCursorValuesView::GetColumnWidths() const
{
    std::vector<int> widths;
    if (!m_list) return widths;
    for (size_t i = 0; i < m_owner->GetColumns().size(); ++i)
        widths.push_back(m_list.GetColumnWidth(static_cast<int>(i)));
    return widths;
}

RECT CCursorValuesView::GetDeltaBox(int column) const
{
    RECT box{};
    const auto& columns = m_owner->GetColumns();
    if (!m_list || column < 0 || column >= static_cast<int>(columns.size()) ||
        !columns[static_cast<size_t>(column)].IsData())
        return box;
    RECT item{};
    if (!m_header || !m_header.GetItemRect(column, &item)) return box;
    ::InflateRect(&item, -kBoxInsetX, -kBoxInsetY);
    box = item;
    box.left = std::max(item.left, item.right - kBoxWidth);
    return box;
}

void CCursorValuesView::OnColumnClick(int column)
{
    const RECT box = GetDeltaBox(column);
    if (!m_header || ::IsRectEmpty(&box)) return;
    const DWORD at = ::GetMessagePos();
    POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    ::ScreenToClient(m_header, &point);
    if (::PtInRect(&box, point)) m_owner->ToggleReferenceColumn(column);
}

LRESULT CCursorValuesView::OnNotify(NMHDR* header)
{
    switch (header->code) {
    case LVN_GETDISPINFOW: {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
        if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0) {
            const tstring text = m_owner->GetCellText(info->item.iItem, info->item.iSubItem);
            lstrcpynW(info->item.pszText, text.c_str(), info->item.cchTextMax);
        }
        return 0;
    }
    case LVN_ITEMACTIVATE:
        m_owner->ActivateRow(reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
        return 0;
    case NM_CLICK:
        OnClick(reinterpret_cast<NMITEMACTIVATE*>(header));
        return 0;
    case NM_RCLICK: {
        const auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
        POINT screen = click->ptAction;
        ::ClientToScreen(m_list, &screen);
        m_owner->ShowChannelMenu(click->iItem, screen);
        return 1;
    }
    case LVN_GETINFOTIPW: {
        auto* tip = reinterpret_cast<NMLVGETINFOTIPW*>(header);
        const auto& rows = m_owner->GetRows();
        if (tip->pszText && tip->cchTextMax > 0 && tip->iItem >= 0 && tip->iItem < static_cast<int>(rows.size()))
            lstrcpynW(tip->pszText, rows[static_cast<size_t>(tip->iItem)].description.c_str(), tip->cchTextMax);
        return 0;
    }
    case LVN_BEGINDRAG:
        OnBeginDrag(reinterpret_cast<NMLISTVIEW*>(header)->iItem);
        return 0;
    case LVN_COLUMNCLICK:
        OnColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
        return 0;
    case NM_CUSTOMDRAW:
        return OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
    default:
        return 0;
    }
}

// Every row is drawn here; a stale row (past the rows now known) is left
// to the list.
LRESULT CCursorValuesView::OnCustomDraw(NMLVCUSTOMDRAW* draw)
{
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        ++m_paints;
        FitDataColumns(draw->nmcd.hdc);
        ReadPaintGeometry();
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        const auto item = static_cast<int>(draw->nmcd.dwItemSpec);
        if (item < 0 || item >= static_cast<int>(m_owner->GetRows().size()) ||
            m_geometry.lefts.size() != m_owner->GetColumns().size())
            return CDRF_DODEFAULT;
        const bool focused = m_geometry.listFocused &&
                             (m_list.GetItemState(item, LVIS_FOCUSED) & LVIS_FOCUSED);
        DrawItem(draw->nmcd.hdc, item, focused);
        return CDRF_SKIPDEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

// A click on a group's expand box opens or closes it; on a trace row it
// makes the trace its pane's active one.
void CCursorValuesView::OnClick(const NMITEMACTIVATE* click)
{
    const int item = click->iItem;
    const RECT box = GetExpandBox(item);
    if (!::IsRectEmpty(&box) && ::PtInRect(&box, click->ptAction)) {
        m_owner->ToggleCollapsed(item);
        ::UpdateWindow(m_list);
        return;
    }
    if (m_owner->GetRowTrace(item)) m_owner->ActivateTrace(item);
}

void CCursorValuesView::OnBeginDrag(int item)
{
    if (m_drag.IsDragging()) return;
    m_dragChannel = m_owner->GetRowChannel(item);
    if (!m_dragChannel) return;
    if (!m_drag.Begin(m_list, CDragCursor::kChannels, 1, reinterpret_cast<void* const*>(&m_dragChannel))) {
        m_dragChannel = nullptr;
        return;
    }
    const DWORD moved = ::GetMessagePos();
    m_drag.DragTo(m_list, POINT{static_cast<short>(LOWORD(moved)), static_cast<short>(HIWORD(moved))});
}

// While a channel is dragged the list's mouse messages are the drag's;
// only windows of this process are asked to take it.
bool CCursorValuesView::OnListMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (m_drag.HandleSourceMessage(list, message, lParam)) {
        if (!m_drag.IsDragging()) m_dragChannel = nullptr;
        result = 0;
        return true;
    }
    if (message == WM_ERASEBKGND) {
        if (PaintListBackground(reinterpret_cast<HDC>(wParam))) {
            result = 1;
            return true;
        }
    }
    return false;
}

/*
 * Draws the header items of a list's port columns, each with the swatch of its kind or, failing
 * that, the port's title. SetOwnerDrawn records and flags these columns; the hook on the list
 * window then receives their WM_DRAWITEM messages and hands them to DrawItem. The theme handle is
 * opened when first needed and closed on a theme change or destruction. A message that is not
 * fully handled returns false.
 */
#include "dataselect/DSCtrlListHeader.h"

#include <commctrl.h>
#include <uxtheme.h>

#include "dataselect/DSCtrlRangePanel.h"
#include "display/rangekey/RangeKey.h"
#include "platform/controls/HeaderCtrl.h"
#include "platform/controls/ListViewCtrl.h"
#include "ui/theme/VxlTheme.h"

namespace {

constexpr int kHeaderItemPart = 1;         // HP_HEADERITEM
constexpr int kHeaderItemNormal = 1;       // HIS_NORMAL

} // namespace

CDSCtrlListHeader::CDSCtrlListHeader(CDSCtrlRangePanel* panel, HWND list)
    : m_panel(panel), m_list(list), m_theme(std::make_unique<CVxlTheme>())
{
    // The list is hooked, not the header, because a header sends WM_DRAWITEM to its parent window.
    if (m_list) m_listHook.SubclassWindow(m_list);
}

CDSCtrlListHeader::~CDSCtrlListHeader()
{
    // The hook comes off first, so no message arrives while the members are being destroyed.
    m_listHook.UnsubclassWindow();
    CloseTheme();
}

void CDSCtrlListHeader::CloseTheme()
{
    if (m_headerTheme) m_theme->CloseThemeData(static_cast<HTHEME>(m_headerTheme));
    m_headerTheme = nullptr;
}

HWND CDSCtrlListHeader::Header() const
{
    return m_list ? platform::ListViewCtrl(m_list).GetHeader() : nullptr;
}

void CDSCtrlListHeader::SetOwnerDrawn(int first, int count)
{
    // DrawItem needs these two values to turn a header item's index into a port kind.
    m_first = first;
    m_count = count;
    platform::HeaderCtrl header(Header());
    for (int i = first; header.m_hWnd && i < first + count; ++i) {
        HDITEMW item = {};
        // The format is read before the flag is added, so the item's alignment and other format
        // bits are kept.
        item.mask = HDI_FORMAT;
        header.GetItem(i, &item);
        item.fmt |= HDF_OWNERDRAW;
        header.SetItem(i, &item);
    }
}

bool CDSCtrlListHeader::ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result, DWORD)
{
    switch (message) {
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (!item || item->hwndItem != Header() || !DrawItem(item)) return false;
        result = TRUE;
        return true;
    }
    case WM_THEMECHANGED:
        // Reopened at the next header drawing; the list handles it too.
        CloseTheme();
        return false;
    default:
        return false;
    }
}

// The port columns' items show the swatch of their kind; without a range key
// their title is drawn instead.
bool CDSCtrlListHeader::DrawItem(const DRAWITEMSTRUCT* item)
{
    // With m_first 2 and m_count 3, item 4 is kind 2 and is drawn, while item 5 gives 3 and is
    // refused.
    const int kind = static_cast<int>(item->itemID) - m_first;
    if (kind < 0 || kind >= m_count) return false;
    RECT rect = item->rcItem;
    if (m_theme->IsThemed()) {
        if (!m_headerTheme) m_headerTheme = m_theme->OpenThemeData(item->hwndItem, L"Header");
        // If the theme could not be opened, the background is skipped, the content is still drawn,
        // and the next drawing tries again.
        if (m_headerTheme)
            m_theme->DrawThemeBackground(static_cast<HTHEME>(m_headerTheme), item->hDC, kHeaderItemPart, kHeaderItemNormal,
                                         &rect, nullptr);
    }
    CRangeKeyItem* keyItem = m_panel->FindRangeKeyItem(kind, nullptr);
    if (!keyItem) {
        const CDSCtrlDataPort* port = m_panel->GetDataPort(kind);
        const tstring title = port ? port->GetTitle() : tstring();
        const int mode = SetBkMode(item->hDC, TRANSPARENT);
        DrawTextW(item->hDC, title.c_str(), -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        SetBkMode(item->hDC, mode);
        return true;
    }
    InflateRect(&rect, -4, -3);
    rect.bottom -= 1;
    const int width = CRangeKeyItem::GetSwatchWidth();
    // Centres the swatch in the shrunken rectangle. From 4 to 36 with a width of 15, the left edge
    // is 20 - 8 = 12 and the right edge 27.
    rect.left = (rect.left + rect.right) / 2 - (width + 1) / 2;
    rect.right = rect.left + width;
    keyItem->DrawSwatch(item->hDC, rect, 0);
    return true;
}

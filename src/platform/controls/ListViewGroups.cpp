/*
 * Shows list view items under group headers in one of two ways. When the control offers its own
 * group view, groups and items are handed to it. Otherwise headers become ordinary rows, which are
 * remembered by index, painted here and kept from being selected. Attach picks the way, and
 * AddGroup has to name a group before AppendItem can put items in it. The remembered indices stay
 * right only while rows are appended through AppendItem and are not sorted, inserted or deleted
 * elsewhere.
 */
#include "platform/controls/ListViewGroups.h"

#include <algorithm>

#include "platform/gdi/ScopedSelectObject.h"

namespace platform {

namespace {

constexpr COLORREF kHeaderText = RGB(0, 51, 153);
constexpr COLORREF kHeaderRule = RGB(166, 202, 240);
constexpr int kHeaderIndent = 6;
constexpr int kRuleGap = 6;

} // namespace

void ListViewGroups::Attach(HWND list)
{
    m_list = list;
    Clear();
    if (!m_list) return;
    ::SendMessageW(m_list, LVM_ENABLEGROUPVIEW, TRUE, 0);
    // A control without group view answers 0 here, which turns on the header rows for everything
    // that follows.
    m_native = ::SendMessageW(m_list, LVM_ISGROUPVIEWENABLED, 0, 0) != 0;
}

// Forgets the groups and header rows but deletes no items. The caller empties the list as well, or
// old header rows would count as data.
void ListViewGroups::Clear()
{
    if (m_list && m_native) ::SendMessageW(m_list, LVM_REMOVEALLGROUPS, 0, 0);
    m_groups.clear();
    m_headerRows.clear();
    m_lastGroup = -1;
}

void ListViewGroups::AddGroup(int id, const std::wstring& header)
{
    // Kept in both modes, because AppendItem looks the id up here before it inserts anything.
    m_groups.push_back(Group{id, header});
    if (!m_list || !m_native) return;
    std::wstring text = header;
    wchar_t footer[1] = {L'\0'};
    LVGROUP group{};
    group.cbSize = sizeof(group);
    group.mask = LVGF_HEADER | LVGF_FOOTER | LVGF_GROUPID;
    group.pszHeader = text.data();
    group.pszFooter = footer;
    group.iGroupId = id;
    ::SendMessageW(m_list, LVM_INSERTGROUP, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&group));
}

// Returns the new item's row, or -1 for an unknown group or a failed insert. With header rows,
// items must come group by group, since returning to an earlier group writes its header again. In
// an empty list, two items of group 1 and one of group 2 give header 0, items 1 and 2, header 3,
// item 4.
int ListViewGroups::AppendItem(LVITEMW item, int groupId)
{
    if (!m_list) return -1;
    const auto group = std::find_if(m_groups.begin(), m_groups.end(), [groupId](const Group& g) { return g.id == groupId; });
    if (group == m_groups.end()) return -1;
    item.iItem = static_cast<int>(::SendMessageW(m_list, LVM_GETITEMCOUNT, 0, 0));
    item.iSubItem = 0;
    if (m_native) {
        item.mask |= LVIF_GROUPID;
        item.iGroupId = groupId;
        return static_cast<int>(::SendMessageW(m_list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    }
    item.mask &= ~LVIF_GROUPID;
    if (groupId != m_lastGroup) {
        LVITEMW header{};
        header.mask = LVIF_TEXT | LVIF_PARAM;
        header.iItem = item.iItem;
        header.pszText = group->header.data();
        const int row = static_cast<int>(::SendMessageW(m_list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&header)));
        if (row < 0) return -1;
        // Appending at the end keeps the indices ascending, which the binary search in IsHeaderRow
        // needs.
        m_headerRows.push_back(row);
        m_lastGroup = groupId;
        item.iItem = row + 1;
    }
    return static_cast<int>(::SendMessageW(m_list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

bool ListViewGroups::IsHeaderRow(int row) const
{
    return std::binary_search(m_headerRows.begin(), m_headerRows.end(), row);
}

// Finds the first data row at or after from, or -1. With headers at 0 and 3 in five rows, 3 gives
// 4 and 5 gives -1.
int ListViewGroups::NextDataRow(int from) const
{
    if (!m_list) return -1;
    const int count = static_cast<int>(::SendMessageW(m_list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = std::max(from, 0); row < count; ++row)
        if (!IsHeaderRow(row)) return row;
    return -1;
}

HFONT ListViewGroups::HeaderFont()
{
    // Made from the list's font at first use and then kept.
    if (m_headerFont) return m_headerFont;
    auto listFont = reinterpret_cast<HFONT>(::SendMessageW(m_list, WM_GETFONT, 0, 0));
    LOGFONTW font{};
    if (!::GetObjectW(listFont ? static_cast<HGDIOBJ>(listFont) : ::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font))
        return nullptr;
    font.lfWeight = FW_BOLD;
    return m_headerFont.CreateFontIndirect(font);
}

// Expects a draw notification for an item, as dwItemSpec is read as a row. When it returns false,
// result is untouched and the control draws the row itself.
bool ListViewGroups::DrawHeaderRow(const NMLVCUSTOMDRAW* draw, LRESULT& result)
{
    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
    if (m_native || !IsHeaderRow(row)) return false;
    HDC dc = draw->nmcd.hdc;
    RECT bounds{};
    // LVM_GETITEMRECT reads the wanted part of the item from left before it fills the rectangle.
    bounds.left = LVIR_BOUNDS;
    ::SendMessageW(m_list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds));
    RECT client{};
    ::GetClientRect(m_list, &client);
    // The header spans the whole client width, even where the columns end earlier.
    bounds.left = client.left;
    bounds.right = std::max(bounds.right, client.right);
    COLORREF background = static_cast<COLORREF>(::SendMessageW(m_list, LVM_GETBKCOLOR, 0, 0));
    if (background == CLR_NONE) background = ::GetSysColor(COLOR_WINDOW);
    const COLORREF oldBack = ::SetBkColor(dc, background);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &bounds, nullptr, 0, nullptr);
    ::SetBkColor(dc, oldBack);

    wchar_t text[256] = {};
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = 256;
    ::SendMessageW(m_list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    RECT textRect = bounds;
    textRect.left += kHeaderIndent;
    int textRight = textRect.left;
    {
        ScopedSelectObject font(dc, HeaderFont());
        const COLORREF oldText = ::SetTextColor(dc, kHeaderText);
        const int oldMode = ::SetBkMode(dc, TRANSPARENT);
        // Measured apart, because DT_CALCRECT changes the rectangle while the drawing needs the
        // full width to place its ellipsis.
        RECT measured = textRect;
        ::DrawTextW(dc, text, -1, &measured, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_CALCRECT);
        ::DrawTextW(dc, text, -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        textRight = measured.right;
        ::SetBkMode(dc, oldMode);
        ::SetTextColor(dc, oldText);
    }
    const int ruleY = (bounds.top + bounds.bottom) / 2;
    // In a row from 0 to 300, text ending at 100 gets a rule from 106 to 294; text ending at 290
    // leaves no room for one.
    if (textRight + kRuleGap < bounds.right - kRuleGap) {
        RECT rule{textRight + kRuleGap, ruleY, bounds.right - kRuleGap, ruleY + 1};
        const COLORREF oldRule = ::SetBkColor(dc, kHeaderRule);
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rule, nullptr, 0, nullptr);
        ::SetBkColor(dc, oldRule);
    }
    result = CDRF_SKIPDEFAULT;
    return true;
}

// True means the change is to be stopped. Only a newly gained selection counts, so deselecting a
// header still passes.
bool ListViewGroups::RefusesChange(const NMLISTVIEW* change) const
{
    if (m_native || !(change->uChanged & LVIF_STATE) || !IsHeaderRow(change->iItem)) return false;
    // The focus may rest on a header (the arrow keys pass over it); only
    // selecting it is refused.
    return (change->uNewState & ~change->uOldState & LVIS_SELECTED) != 0;
}

} // namespace platform

// The data-select panel's tree of rows shown in its list: the rows' texts,
// the cells each column draws, and the user's clicks on them.
#include "dataselect/DSCtrlRangePanel.h"

#include <commctrl.h>

#include "dataselect/DSCtrlFilter.h"
#include "dataselect/DSCtrlRow.h"
#include "dataselect/DSCtrlTreeRowNode.h"
#include "dataselect/DataSelectControl.h"
#include "platform/controls/ListViewCtrl.h"

namespace {

void SetSubItem(HWND list, int item, int subItem, const tstring& text)
{
    platform::ListViewCtrl(list).SetItemText(item, subItem, text.c_str());
}

} // namespace

// The tree and the list ----------------------------------------------------

void CDSCtrlRangePanel::RebuildTree()
{
    if (!m_root) m_root = std::make_unique<CTreeRowNode>(L"root", nullptr, nullptr);
    // The existing tree is marked stale, filled again from the rows and then pruned, rather than
    // built from nothing, so a node that stays keeps its address and can still be remembered.
    // m_items may point at pruned nodes afterwards, so RefreshList has to follow before the items
    // are used.
    m_root->SetFlags(CTreeRowNode::kStale, true);
    for (const auto& row : m_rows) row->Populate(m_root.get());
    m_root->Prune();
    m_root->SetFlags(0, false);
    if (m_remembered && !m_root->Contains(m_remembered)) m_remembered = nullptr;
}

void CDSCtrlRangePanel::RefreshList()
{
    // The index of a list item is its index in m_items; GetListNode relies on that, so the two are
    // always filled together. The items are collected even when there is no window.
    m_items.clear();
    if (m_root) m_root->CollectVisible(m_items, m_showDisabled);
    if (!m_list) return;
    // Deleting and selecting items sends LVN_ITEMCHANGED at once. The flag makes
    // OnSelectionChanged ignore it, or the refresh would overwrite the node it is about to select
    // again.
    m_refreshing = true;
    platform::ListViewCtrl list(m_list);
    SendMessageW(m_list, WM_SETREDRAW, FALSE, 0);
    list.DeleteAllItems();
    for (size_t i = 0; i < m_items.size(); ++i) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
        item.iItem = static_cast<int>(i);
        item.iImage = -1;
        item.lParam = reinterpret_cast<LPARAM>(m_items[i]);
        item.pszText = const_cast<wchar_t*>(m_items[i]->GetShownName().c_str());
        list.InsertItem(&item);
    }
    // The cells' texts are set once, by the repaint below.
    list.EnsureVisible(0, false);
    auto remembered = std::find(m_items.begin(), m_items.end(), m_remembered);
    if (m_remembered && remembered != m_items.end()) SelectListItem(static_cast<int>(remembered - m_items.begin()));
    SendMessageW(m_list, WM_SETREDRAW, TRUE, 0);
    m_refreshing = false;
    RepaintList();
}

void CDSCtrlRangePanel::UpdateItemTexts()
{
    if (!m_list) return;
    for (size_t i = 0; i < m_items.size(); ++i)
        for (size_t c = 1; c < m_columns.size(); ++c)
            SetSubItem(m_list, static_cast<int>(i), static_cast<int>(c), m_columns[c]->GetCellText(m_items[i]));
}

void CDSCtrlRangePanel::RepaintList()
{
    if (!m_list) return;
    UpdateItemTexts();
    InvalidateRect(m_list, nullptr, FALSE);
    if (HWND header = platform::ListViewCtrl(m_list).GetHeader())
        InvalidateRect(header, nullptr, FALSE);
}

void CDSCtrlRangePanel::SelectListItem(int item)
{
    if (!m_list || item < 0) return;
    platform::ListViewCtrl list(m_list);
    // Outside a refresh this change comes back through OnSelectionChanged, which remembers the
    // node and tells the control.
    list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(item, false);
}

CTreeRowNode* CDSCtrlRangePanel::GetListNode(int item) const
{
    return item >= 0 && item < static_cast<int>(m_items.size()) ? m_items[item] : nullptr;
}

CDSCtrlRow* CDSCtrlRangePanel::GetListRow(int item) const
{
    CTreeRowNode* node = GetListNode(item);
    return node ? node->GetRow() : nullptr;
}

CTreeRowNode* CDSCtrlRangePanel::GetSelectedNode() const
{
    if (!m_list) return nullptr;
    // With nothing selected the list returns -1, which GetListNode turns into null.
    return GetListNode(platform::ListViewCtrl(m_list).GetNextItem(-1, LVNI_SELECTED));
}

void CDSCtrlRangePanel::SetShowDisabled(bool show)
{
    if (m_showDisabled == show) return;
    m_showDisabled = show;
    RefreshList();
}

bool CDSCtrlRangePanel::CanApplyFilter() const
{
    CTreeRowNode* node = GetSelectedNode();
    if (!node) return false;
    std::vector<CDSCtrlSelectionRow*> rows;
    node->CollectSelectionRows(rows);
    // A filter applies to one log, so a node that covers several selection rows, or none, does not
    // qualify.
    return rows.size() == 1;
}

void CDSCtrlRangePanel::ApplyFilter(CDSCtrlFilter* filter)
{
    CTreeRowNode* node = GetSelectedNode();
    if (!filter || !node) return;
    std::vector<CDSCtrlSelectionRow*> rows;
    node->CollectSelectionRows(rows);
    // The test of CanApplyFilter is made again here, so a call without that check changes nothing
    // when the selection does not fit.
    if (rows.size() != 1) return;
    rows.front()->ApplyFilter(filter);
    RebuildTree();
    RefreshList();
}

void CDSCtrlRangePanel::OnSelectionChanged()
{
    if (m_refreshing) return;
    m_remembered = GetSelectedNode();
    if (m_control) m_control->OnPanelSelectionChanged(this, m_remembered);
}

LRESULT CDSCtrlRangePanel::OnCustomDraw(NMLVCUSTOMDRAW* draw)
{
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        // The list reports single rows only if this first stage asks for them. Each row is then
        // drawn whole at its prepaint stage, and CDRF_SKIPDEFAULT keeps the list from painting
        // over it.
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        break;
    default:
        return CDRF_DODEFAULT;
    }
    const int item = static_cast<int>(draw->nmcd.dwItemSpec);
    CTreeRowNode* node = GetListNode(item);
    if (!node) return CDRF_DODEFAULT;
    DSCtrlDrawContext context;
    context.dc = draw->nmcd.hdc;
    context.item = item;
    context.list = m_list;
    const platform::ListViewCtrl list(m_list);
    // The state is read from the list because, with LVS_SHOWSELALWAYS, the state in the draw
    // structure can report rows as selected that are not.
    context.state = list.GetItemState(item, LVIS_SELECTED | LVIS_FOCUSED);
    context.hasFocus = ListHasFocus();
    RECT bounds = {};
    list.GetItemRect(item, &bounds, LVIR_BOUNDS);
    for (size_t c = 0; c < m_columns.size(); ++c) {
        RECT cell = {};
        list.GetSubItemRect(item, static_cast<int>(c), LVIR_BOUNDS, &cell);
        if (c == 0) {
            // The first subitem's bounds are the whole row's.
            cell.right = cell.left + list.GetColumnWidth(0);
        }
        context.cell = cell;
        node->DrawCell(context, m_columns[c].get());
    }
    // The focus frame spans the whole row and comes last, or the cells would cover it.
    if (context.state & LVIS_FOCUSED) DrawFocusRect(context.dc, &bounds);
    return CDRF_SKIPDEFAULT;
}

void CDSCtrlRangePanel::OnClick(POINT point)
{
    LVHITTESTINFO hit = {};
    hit.pt = point;
    platform::ListViewCtrl(m_list).SubItemHitTest(&hit);
    CTreeRowNode* node = GetListNode(hit.iItem);
    // A click beside the rows gives item -1 and so no node.
    if (!node || hit.iSubItem < 0 || hit.iSubItem >= static_cast<int>(m_columns.size())) return;
    if (node->ClickCell(point, m_columns[hit.iSubItem].get())) {
        // Remembered before the refresh, so that RefreshList selects this node again in the
        // rebuilt list.
        m_remembered = node;
        RecomputeFastest();
        RefreshList();
    }
    // The refresh may have moved the node, for example when rows above it appear or vanish, so its
    // index is looked up again instead of taken from the hit test.
    const int item = static_cast<int>(std::find(m_items.begin(), m_items.end(), node) - m_items.begin());
    SelectListItem(item);
    SetFocus(m_list);
}

/*
 * Shows channels as a tree in which named blocks are bold folders and the channels are leaves
 * carrying their channel pointer as item data. The builder keeps a stack of the open blocks and
 * creates a folder only when a channel below it is shown, so blocks without a match leave no
 * trace. SortFolders orders the contents of the folders after the build. Selection, lookup and
 * dragging read the channel back from the item data, and the bold state is what tells a folder
 * from a channel.
 */
#include "channels/views/ChannelTreeView.h"

#include <olectl.h>

#include <algorithm>

#include "channels/views/ChannelOrder.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelFilter.h"

CChannelTreeView::CBuilder::CBuilder(CChannelTreeView* tree, CChannelFilter* filter) : m_tree(tree), m_filter(filter)
{
    // Level 0 is the tree's root and is never popped, so a channel outside any named block still
    // has a parent.
    m_levels.emplace_back(tstring(), TVI_ROOT);
}

// Creates missing folders from the outside in: the parent is asked for first, which creates its
// own parents in turn. The handle is stored in the level, so further channels of the block reuse
// it.
HTREEITEM CChannelTreeView::CBuilder::GetLevelItem(int level)
{
    if (level <= 0) return m_levels.front().second;
    auto& entry = m_levels[static_cast<size_t>(level)];
    if (!entry.second) {
        HTREEITEM parent = GetLevelItem(level - 1);
        entry.second = m_tree->InsertItem(entry.first.c_str(), -1, -1, parent, TVI_FIRST);
        m_tree->SetItemState(entry.second, TVIS_BOLD, TVIS_BOLD);
    }
    return entry.second;
}

int CChannelTreeView::CBuilder::EnterBlock(CChannelBlock* block)
{
    // An unnamed block opens no level, and its channels land in the enclosing folder. LeaveBlock
    // makes the same test, which keeps pushes and pops paired.
    if (!block->GetName().empty()) m_levels.emplace_back(block->GetName(), nullptr);
    // Logged order: the block's channels in the order they were added.
    return kVisitContents | kVisitSortedByIndex;
}

void CChannelTreeView::CBuilder::VisitChannel(CChannel* channel)
{
    if (!channel->IsEnabled() || (m_filter && !m_filter->Accepts(channel))) return;
    tstring name;
    channel->GetId().GetName(name);
    HTREEITEM parent = GetLevelItem(static_cast<int>(m_levels.size()) - 1);
    m_tree->InsertItem(name.c_str(), 0, 0, parent, TVI_LAST, reinterpret_cast<LPARAM>(channel));
}

void CChannelTreeView::CBuilder::VisitStringDetail(CChannel* channel)
{
    if (m_includeStringDetails) VisitChannel(channel);
}

void CChannelTreeView::CBuilder::VisitNumericDetail(CChannel* channel)
{
    VisitChannel(channel);
}

int CChannelTreeView::CBuilder::LeaveBlock(CChannelBlock* block)
{
    if (block->GetName().empty()) return 0;
    // Expanded on leaving, when its children are in place; expanding an item without children does
    // nothing. No handle means nothing in the block was shown.
    if (HTREEITEM folder = m_levels.back().second) m_tree->Expand(folder, TVE_EXPAND);
    m_levels.pop_back();
    return 0;
}

CChannelTreeView::CChannelTreeView()
{
    m_trackSelect.Assign(false);
}

void CChannelTreeView::RefreshSelection()
{
    m_selection.clear();
    if (!m_hWnd) return;
    HTREEITEM caret = GetSelectedItem();
    if (auto* channel = caret ? reinterpret_cast<CChannel*>(GetItemData(caret)) : nullptr) m_selection.push_back(channel);
}

CChannel* CChannelTreeView::GetSelectedChannel()
{
    RefreshSelection();
    return m_selection.empty() ? nullptr : m_selection.front();
}

bool CChannelTreeView::SelectChannel(CChannel* channel)
{
    // Otherwise a null would match the first item that carries no channel.
    if (!channel) return true;
    if (!m_hWnd) return false;
    // Depth first: an item's children before its next sibling.
    std::vector<HTREEITEM> pending;
    for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item)) pending.push_back(item);
    // The stack is popped from its end, so siblings go in reversed: roots A and B are stored as B,
    // A, and A comes out first.
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        HTREEITEM item = pending.back();
        pending.pop_back();
        if (reinterpret_cast<CChannel*>(GetItemData(item)) == channel) {
            SelectItem(item);
            EnsureVisible(item);
            return true;
        }
        std::vector<HTREEITEM> children;
        for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) children.push_back(child);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return false;
}

void CChannelTreeView::SelectFirstLeafIfNone()
{
    if (!m_hWnd || GetSelectedChannel()) return;
    HTREEITEM item = GetRootItem();
    if (!item) return;
    while (HTREEITEM child = GetChildItem(item)) item = child;
    SelectItem(item);
    EnsureVisible(item);
}

CChannel* CChannelTreeView::GetOnlyChannel()
{
    if (!m_hWnd) return nullptr;
    CChannel* only = nullptr;
    // Depth first; folders only hold channels, so a second item that is not
    // a folder is a second channel.
    std::vector<HTREEITEM> pending;
    for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item)) pending.push_back(item);
    // The visiting order does not matter for counting, so siblings are not reversed here.
    while (!pending.empty()) {
        HTREEITEM item = pending.back();
        pending.pop_back();
        if (IsFolder(item)) {
            for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) pending.push_back(child);
            continue;
        }
        if (only) return nullptr;
        only = reinterpret_cast<CChannel*>(GetItemData(item));
    }
    return only;
}

bool CChannelTreeView::IsFolder(HTREEITEM item)
{
    return (GetItemState(item, TVIS_BOLD) & TVIS_BOLD) != 0;
}

// The top-level items keep their places; only what lies inside folders is sorted.
void CChannelTreeView::SortFolders(int sortMode)
{
    if (!m_hWnd) return;
    for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item))
        if (IsFolder(item)) SortBelow(item, sortMode);
}

void CChannelTreeView::SortBelow(HTREEITEM folder, int sortMode)
{
    if (!GetChildItem(folder)) return;
    SortChildren(folder, &CompareChannelItems, sortMode);
    for (HTREEITEM child = GetChildItem(folder); child; child = GetNextSiblingItem(child))
        if (IsFolder(child)) SortBelow(child, sortMode);
}

void CChannelTreeView::BeginDrag(HTREEITEM item)
{
    // The dragged item becomes the selected one first, because RefreshSelection reads the channel
    // from there.
    if (item) SelectItem(item);
    RefreshSelection();
    m_drag.Begin(m_hWnd, CDragCursor::kChannels, static_cast<int>(m_selection.size()),
                 reinterpret_cast<void* const*>(m_selection.data()));
}

bool CChannelTreeView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                            DWORD mapId)
{
    if (mapId == 0) {
        if (message == OCM_NOTIFY && platform::NotifyHeader(lParam)->code == TVN_BEGINDRAGW && !m_drag.IsDragging()) {
            BeginDrag(reinterpret_cast<const NMTREEVIEWW*>(lParam)->itemNew.hItem);
            result = 0;
            return true;
        }
        if (m_drag.HandleSourceMessage(m_hWnd, message, lParam)) {
            result = 0;
            return true;
        }
        // Not consumed: the base class still gets the focus message.
        if (message == WM_SETFOCUS) SelectFirstLeafIfNone();
    }
    return CVxlTree::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

/*
 * Reads real tree and list controls through window messages and turns what they show into plain
 * values that tests can compare. A tree is copied whole into nested nodes, which the lookup
 * helpers then search without the control; list helpers ask the control on each call. Bold text is
 * what marks a tree item as a folder.
 */
#pragma once
// What the view and dialog tests read back of real controls: tree items
// with their folders, list rows and cells.

#include <windows.h>
#include <commctrl.h>

#include <set>
#include <string>
#include <vector>

#include "ControlText.h"

struct TreeNode {
    std::wstring text;
    bool bold = false;
    std::vector<TreeNode> children;
};

inline std::wstring TreeText(HWND tree, HTREEITEM item)
{
    // Room for 255 characters and the terminator; longer item texts come back cut.
    wchar_t text[256] = {};
    TVITEMW query{};
    query.mask = TVIF_TEXT | TVIF_STATE;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = 256;
    ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    return text;
}

inline std::vector<TreeNode> TreeNodes(HWND tree, HTREEITEM parent = TVI_ROOT)
{
    std::vector<TreeNode> nodes;
    // The root is not a real item, so its first child is asked for with TVGN_ROOT and no handle;
    // other parents need TVGN_CHILD with theirs.
    const UINT first = parent == TVI_ROOT ? TVGN_ROOT : TVGN_CHILD;
    auto item = reinterpret_cast<HTREEITEM>(
        ::SendMessageW(tree, TVM_GETNEXTITEM, first, parent == TVI_ROOT ? 0 : reinterpret_cast<LPARAM>(parent)));
    for (; item; item = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        TreeNode node;
        node.text = TreeText(tree, item);
        node.bold = (::SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_BOLD) & TVIS_BOLD) != 0;
        node.children = TreeNodes(tree, item);
        nodes.push_back(node);
    }
    return nodes;
}

// Looks at the given level only, not into children. The result points into the caller's vector and
// is valid only while that stays unchanged.
inline const TreeNode* FindNode(const std::vector<TreeNode>& nodes, const std::wstring& text)
{
    for (const TreeNode& node : nodes)
        if (node.text == text) return &node;
    return nullptr;
}

inline std::vector<std::wstring> Texts(const std::vector<TreeNode>& nodes)
{
    std::vector<std::wstring> texts;
    for (const TreeNode& node : nodes) texts.push_back(node.text);
    return texts;
}

// The channel names anywhere in the tree (items that are not folders).
inline void CollectLeaves(const std::vector<TreeNode>& nodes, std::set<std::wstring>& leaves)
{
    // Folders are skipped by name but still searched. A channel listed in several folders appears
    // once, as the set drops duplicates.
    for (const TreeNode& node : nodes) {
        if (!node.bold) leaves.insert(node.text);
        CollectLeaves(node.children, leaves);
    }
}

inline int RowCount(HWND list)
{
    return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

inline int RowOf(HWND list, const std::wstring& text)
{
    // The first row whose first column is exactly this text; -1 if none is.
    for (int row = 0; row < RowCount(list); ++row)
        if (ListCellText(list, row, 0) == text) return row;
    return -1;
}

inline int RowImage(HWND list, int row)
{
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    ::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.iImage;
}

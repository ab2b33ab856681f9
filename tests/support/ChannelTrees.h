#pragma once
// Lists and channel trees as a user reads and clicks them from a second
// thread: the row that starts with a text, the row count, and a real click
// on a node of a channel tree.

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "ModalDialogs.h"

namespace modal {

// The row of a list view whose first cell starts with the text, or -1.
inline int RowStartingWith(HWND list, const std::wstring& text)
{
    const int count = list ? static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
    for (int row = 0; row < count; ++row) {
        if (ListText(list, row, 0).rfind(text, 0) == 0) return row;
    }
    return -1;
}

// The first node, depth first, whose text starts with the text (each node
// on the way expanded), or none.
inline HTREEITEM NodeStartingWith(HWND tree, HTREEITEM first, const std::wstring& text)
{
    for (HTREEITEM item = first; item;
         item = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        if (TreeItemText(tree, item).rfind(text, 0) == 0) return item;
        ::SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
        auto* child = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        if (HTREEITEM found = NodeStartingWith(tree, child, text)) return found;
    }
    return nullptr;
}

// A real click on the first node of a channel tree that starts with the
// text; false when there is none.
inline bool ClickNode(HWND tree, const std::wstring& text)
{
    auto* root = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    HTREEITEM node = tree ? NodeStartingWith(tree, root, text) : nullptr;
    if (!node) return false;
    ::SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(node));
    RECT r{};
    *reinterpret_cast<HTREEITEM*>(&r) = node;
    if (!::SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r))) return false;
    ClickAt(tree, POINT{r.left + 4, (r.top + r.bottom) / 2});
    return WaitUntil([&] { return ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0) == reinterpret_cast<LRESULT>(node); });
}

inline int RowCount(HWND list)
{
    return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

// Add... of a page clicked and the channel picked in the channel select
// dialog that opens (closed when the channel is not there); whether it was.
inline bool AddThroughSelectDialog(HWND page, const wchar_t* channel)
{
    Click(Button(page, L"&Add..."));
    HWND select = WaitForDialog(L"Select Channel");
    HWND tree = nullptr;
    // The dialog shown in its place and its tree filled before the click.
    WaitUntil([&] {
        return select && ::IsWindowVisible(select) && (tree = FindWindowOf(select, L"VxlTree")) != nullptr &&
               ::IsWindowVisible(tree) && ::SendMessageW(tree, TVM_GETCOUNT, 0, 0) > 0;
    });
    const bool picked = ClickNode(tree, channel);
    // Gone before the caller goes on: a next Add... would find this
    // dialog still shown and pick in it.
    if (picked)
        Click(Button(select, L"&OK"));
    else if (select)
        ::PostMessageW(select, WM_COMMAND, IDCANCEL, 0);
    if (select && !WaitGone(select)) {
        ::PostMessageW(select, WM_COMMAND, IDCANCEL, 0);
        WaitGone(select);
    }
    return picked;
}

} // namespace modal

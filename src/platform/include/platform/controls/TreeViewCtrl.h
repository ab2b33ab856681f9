/*
 * Wraps tree view messages in typed calls, with items named by the HTREEITEM handles the control
 * gives out. Deleting an item ends its handle and those of its descendants. The navigation calls
 * reduce to GetNextItem and the selection calls to Select, each with a TVGN_ code. Text and item
 * data, and changes of state, pass as a TVITEMW through GetItem or SetItem, where the mask says
 * which fields count.
 */
#pragma once
// Typed wrapper over the common controls' tree view.

#include <windows.h>
#include <commctrl.h>
#include <cwchar>
#include <string>

#include "platform/window/Window.h"

namespace platform {

template <class TBase>
class TreeViewCtrlT : public TBase {
public:
    TreeViewCtrlT(HWND hwnd = nullptr) : TBase(hwnd) {}
    static const wchar_t* GetWndClassName() { return WC_TREEVIEWW; }

    HTREEITEM InsertItem(const TVINSERTSTRUCTW* item)
    {
        return SendAs<HTREEITEM>(this->m_hWnd, TVM_INSERTITEMW, 0, item);
    }
    // A parent of nullptr or TVI_ROOT makes a top-level item; after is a sibling's handle or
    // TVI_FIRST, TVI_LAST or TVI_SORT. Returns null when the insertion fails.
    HTREEITEM InsertItem(const wchar_t* text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after,
                         LPARAM data = 0)
    {
        TVINSERTSTRUCTW insert{};
        insert.hParent = parent;
        insert.hInsertAfter = after;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        insert.item.pszText = const_cast<wchar_t*>(text);
        insert.item.iImage = image;
        // Shown while the item is selected; pass the same index as image for an icon that should
        // not change.
        insert.item.iSelectedImage = selectedImage;
        insert.item.lParam = data;
        return InsertItem(&insert);
    }
    bool DeleteItem(HTREEITEM item) { return SendAs<bool>(this->m_hWnd, TVM_DELETEITEM, 0, item); }
    // TVI_ROOT stands for the invisible root above the top-level items, so deleting it empties the
    // tree in one call.
    bool DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    UINT GetCount() const { return SendAs<UINT>(this->m_hWnd, TVM_GETCOUNT); }

    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const
    {
        return SendAs<HTREEITEM>(this->m_hWnd, TVM_GETNEXTITEM, code, item);
    }
    // This is the first top-level item; GetNextSiblingItem leads from it to the others.
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    bool Select(HTREEITEM item, UINT code) { return SendAs<bool>(this->m_hWnd, TVM_SELECTITEM, code, item); }
    // A null item clears the selection.
    bool SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
    bool SelectDropTarget(HTREEITEM item) { return Select(item, TVGN_DROPHILITE); }
    // Expands collapsed parents or scrolls as needed. The control answers true only when it
    // scrolled without expanding anything, so false does not mean failure.
    bool EnsureVisible(HTREEITEM item) { return SendAs<bool>(this->m_hWnd, TVM_ENSUREVISIBLE, 0, item); }
    bool Expand(HTREEITEM item, UINT action = TVE_EXPAND)
    {
        return SendAs<bool>(this->m_hWnd, TVM_EXPAND, action, item);
    }

    bool GetItem(TVITEMW* item) const { return SendAs<bool>(this->m_hWnd, TVM_GETITEMW, 0, item); }
    bool SetItem(const TVITEMW* item) { return SendAs<bool>(this->m_hWnd, TVM_SETITEMW, 0, item); }
    std::wstring GetItemText(HTREEITEM item) const
    {
        // The control has no length query: grow until the text fits.
        for (size_t capacity = 256;; capacity *= 4) {
            std::wstring text(capacity, L'\0');
            TVITEMW query{};
            query.mask = TVIF_TEXT;
            query.hItem = item;
            query.pszText = text.data();
            query.cchTextMax = static_cast<int>(capacity);
            if (!GetItem(&query)) return {};
            text.resize(wcsnlen(text.c_str(), capacity));
            // Text that fills the buffer up to its terminator may have been cut, so it is read
            // again: with 256 characters, a size of 254 is returned, while 255 leads to a try with
            // 1024. The capacity of 65536 ends the loop whatever the size.
            if (text.size() + 1 < capacity || capacity >= 65536) return text;
        }
    }
    bool SetItemText(HTREEITEM item, const wchar_t* text)
    {
        TVITEMW change{};
        change.mask = TVIF_TEXT;
        change.hItem = item;
        change.pszText = const_cast<wchar_t*>(text);
        return SetItem(&change);
    }
    UINT GetItemState(HTREEITEM item, UINT mask) const
    {
        return SendAs<UINT>(this->m_hWnd, TVM_GETITEMSTATE, item, mask);
    }
    // Bits outside mask keep their value: state 0 with mask TVIS_BOLD removes bold and leaves the
    // item's expansion and selection alone.
    bool SetItemState(HTREEITEM item, UINT state, UINT mask)
    {
        TVITEMW change{};
        change.mask = TVIF_STATE;
        change.hItem = item;
        change.state = state;
        change.stateMask = mask;
        return SetItem(&change);
    }
    // As 0 also stands for an item that could not be read, it does not prove that the item exists.
    LPARAM GetItemData(HTREEITEM item) const
    {
        TVITEMW query{};
        query.mask = TVIF_PARAM;
        query.hItem = item;
        return GetItem(&query) ? query.lParam : 0;
    }
    bool SetItemData(HTREEITEM item, LPARAM data)
    {
        TVITEMW change{};
        change.mask = TVIF_PARAM;
        change.hItem = item;
        change.lParam = data;
        return SetItem(&change);
    }
    // The message has no parameter left for the item, so its handle goes in through the start of
    // rect and the control writes the rectangle over it. On false, as for an item under a
    // collapsed parent, rect holds no usable coordinates.
    bool GetItemRect(HTREEITEM item, RECT* rect, bool textOnly) const
    {
        *reinterpret_cast<HTREEITEM*>(rect) = item;
        return SendAs<bool>(this->m_hWnd, TVM_GETITEMRECT, textOnly, rect);
    }
    // The caller puts a client position in info->pt; the result is null when no item is there, and
    // info->flags tells which part was hit.
    HTREEITEM HitTest(TVHITTESTINFO* info) const { return SendAs<HTREEITEM>(this->m_hWnd, TVM_HITTEST, 0, info); }

    HIMAGELIST GetImageList(int type = TVSIL_NORMAL) const
    {
        return SendAs<HIMAGELIST>(this->m_hWnd, TVM_GETIMAGELIST, type);
    }
    // Returns the list set before, which the caller owns again.
    HIMAGELIST SetImageList(HIMAGELIST list, int type = TVSIL_NORMAL)
    {
        return SendAs<HIMAGELIST>(this->m_hWnd, TVM_SETIMAGELIST, type, list);
    }
    // Null unless a label is being edited.
    HWND GetEditControl() const { return SendAs<HWND>(this->m_hWnd, TVM_GETEDITCONTROL); }
    // The label's edit box, or none when the edit was refused.
    HWND EditLabel(HTREEITEM item) { return SendAs<HWND>(this->m_hWnd, TVM_EDITLABELW, 0, item); }
    // With cancel true the typed text is dropped; with false it is kept as if the user had
    // finished the edit.
    bool EndEditLabelNow(bool cancel) { return SendAs<bool>(this->m_hWnd, TVM_ENDEDITLABELNOW, cancel); }
    // Orders the children of sort->hParent; the callback gets the item data of two items, followed
    // by sort->lParam.
    bool SortChildrenCB(const TVSORTCB* sort, bool recurse = false)
    {
        return SendAs<bool>(this->m_hWnd, TVM_SORTCHILDRENCB, recurse, sort);
    }
    UINT SetScrollTime(UINT milliseconds) { return SendAs<UINT>(this->m_hWnd, TVM_SETSCROLLTIME, milliseconds); }
};

using TreeViewCtrl = TreeViewCtrlT<Window>;

} // namespace platform

/*
 * Turns list view messages into typed calls on the handle the base class holds; rows, text and
 * selection live in the control and nothing is cached here. Calls that take an item or column
 * structure rely on its mask to say which fields count, while the calls that take plain values
 * build the structure themselves. Rows go by index, which inserting, deleting and sorting can
 * change, so the item data is the steadier key for a row.
 */
#pragma once
// Typed wrapper over the common controls' list view.

#include <windows.h>
#include <commctrl.h>
#include <string>

#include "platform/window/Window.h"

namespace platform {

template <class TBase>
class ListViewCtrlT : public TBase {
public:
    ListViewCtrlT(HWND hwnd = nullptr) : TBase(hwnd) {}
    static const wchar_t* GetWndClassName() { return WC_LISTVIEWW; }

    int GetItemCount() const { return SendAs<int>(this->m_hWnd, LVM_GETITEMCOUNT); }
    // For an LVS_OWNERDATA list this sets the number of virtual rows, and flags holds LVSICF_
    // values. For an ordinary list it only reserves memory and adds no row.
    bool SetItemCount(int count, DWORD flags = 0) { return SendAs<bool>(this->m_hWnd, LVM_SETITEMCOUNT, count, flags); }
    int InsertItem(const LVITEMW* item) { return SendAs<int>(this->m_hWnd, LVM_INSERTITEMW, 0, item); }
    // Returns the new row's index, or -1 on failure; in a sorted list it can differ from the index
    // asked for.
    int InsertItem(int index, const wchar_t* text, LPARAM data = 0)
    {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = index;
        // LVITEMW serves both reading and writing, so pszText is not const; an insertion only
        // reads the text.
        item.pszText = const_cast<wchar_t*>(text);
        item.lParam = data;
        return InsertItem(&item);
    }
    bool DeleteItem(int index) { return SendAs<bool>(this->m_hWnd, LVM_DELETEITEM, index); }
    bool DeleteAllItems() { return SendAs<bool>(this->m_hWnd, LVM_DELETEALLITEMS); }
    bool GetItem(LVITEMW* item) const { return SendAs<bool>(this->m_hWnd, LVM_GETITEMW, 0, item); }
    bool SetItem(const LVITEMW* item) { return SendAs<bool>(this->m_hWnd, LVM_SETITEMW, 0, item); }
    std::wstring GetItemText(int index, int subItem) const
    {
        // The answer is the length copied: grow until the text fits.
        for (size_t capacity = 256;; capacity *= 4) {
            std::wstring text(capacity, L'\0');
            LVITEMW query{};
            query.iSubItem = subItem;
            query.pszText = text.data();
            query.cchTextMax = static_cast<int>(capacity);
            const int length = SendAs<int>(this->m_hWnd, LVM_GETITEMTEXTW, index, &query);
            if (length < 0) return {};
            // A length that fills the buffer up to its terminator may belong to a cut text, so the
            // text is read again: with 256 characters, a length of 254 is returned (255 < 256),
            // but 255 leads to another try with 1024. At 65536 the loop ends and returns whatever
            // fitted.
            if (static_cast<size_t>(length) + 1 < capacity || capacity >= 65536) {
                text.resize(static_cast<size_t>(length));
                return text;
            }
        }
    }
    bool SetItemText(int index, int subItem, const wchar_t* text)
    {
        LVITEMW change{};
        change.iSubItem = subItem;
        change.pszText = const_cast<wchar_t*>(text);
        return SendAs<bool>(this->m_hWnd, LVM_SETITEMTEXTW, index, &change);
    }
    // A result of 0 means either that the item could not be read or that its data is 0.
    LPARAM GetItemData(int index) const
    {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = index;
        return GetItem(&item) ? item.lParam : 0;
    }
    bool SetItemData(int index, LPARAM data)
    {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = index;
        item.lParam = data;
        return SetItem(&item);
    }
    UINT GetItemState(int index, UINT mask) const { return SendAs<UINT>(this->m_hWnd, LVM_GETITEMSTATE, index, mask); }
    // Only the bits in mask change: state 0 with mask LVIS_SELECTED deselects the row and leaves
    // its focus alone. An index of -1 applies the change to every item.
    bool SetItemState(int index, UINT state, UINT mask)
    {
        LVITEMW change{};
        change.state = state;
        change.stateMask = mask;
        return SendAs<bool>(this->m_hWnd, LVM_SETITEMSTATE, index, &change);
    }
    // The search leaves out start itself, so -1 begins at the first item, and passing each result
    // back in walks the matches until -1 comes back.
    int GetNextItem(int start, UINT flags) const { return SendAs<int>(this->m_hWnd, LVM_GETNEXTITEM, start, flags); }
    UINT GetSelectedCount() const { return SendAs<UINT>(this->m_hWnd, LVM_GETSELECTEDCOUNT); }
    bool EnsureVisible(int index, bool partialOk)
    {
        return SendAs<bool>(this->m_hWnd, LVM_ENSUREVISIBLE, index, partialOk);
    }
    bool GetItemRect(int index, RECT* rect, UINT code) const
    {
        // The control reads the wanted part (an LVIR_ code) from left before it overwrites the
        // rectangle, so this must come before the send.
        rect->left = static_cast<LONG>(code);
        return SendAs<bool>(this->m_hWnd, LVM_GETITEMRECT, index, rect);
    }
    bool GetSubItemRect(int index, int subItem, UINT code, RECT* rect) const
    {
        // On input, top carries the one-based subitem index and left the LVIR_ code; the control
        // then replaces both with coordinates.
        rect->top = subItem;
        rect->left = static_cast<LONG>(code);
        return SendAs<bool>(this->m_hWnd, LVM_GETSUBITEMRECT, index, rect);
    }
    bool GetItemPosition(int index, POINT* point) const
    {
        return SendAs<bool>(this->m_hWnd, LVM_GETITEMPOSITION, index, point);
    }
    int HitTest(LVHITTESTINFO* info) const { return SendAs<int>(this->m_hWnd, LVM_HITTEST, 0, info); }
    int SubItemHitTest(LVHITTESTINFO* info) const { return SendAs<int>(this->m_hWnd, LVM_SUBITEMHITTEST, 0, info); }
    int FindItem(const LVFINDINFOW* find, int start = -1) const
    {
        return SendAs<int>(this->m_hWnd, LVM_FINDITEMW, start, find);
    }

    int InsertColumn(int index, const LVCOLUMNW* column)
    {
        return SendAs<int>(this->m_hWnd, LVM_INSERTCOLUMNW, index, column);
    }
    bool DeleteColumn(int index) { return SendAs<bool>(this->m_hWnd, LVM_DELETECOLUMN, index); }
    bool GetColumn(int index, LVCOLUMNW* column) const
    {
        return SendAs<bool>(this->m_hWnd, LVM_GETCOLUMNW, index, column);
    }
    bool SetColumn(int index, const LVCOLUMNW* column)
    {
        return SendAs<bool>(this->m_hWnd, LVM_SETCOLUMNW, index, column);
    }
    int GetColumnWidth(int index) const { return SendAs<int>(this->m_hWnd, LVM_GETCOLUMNWIDTH, index); }
    bool SetColumnWidth(int index, int width)
    {
        // The width travels in the low 16 bits, so LVSCW_AUTOSIZE (-1) goes out as 0xFFFF.
        return SendAs<bool>(this->m_hWnd, LVM_SETCOLUMNWIDTH, index, MAKELPARAM(width, 0));
    }
    HWND GetHeader() const { return SendAs<HWND>(this->m_hWnd, LVM_GETHEADER); }
    int GetStringWidth(const wchar_t* text) const { return SendAs<int>(this->m_hWnd, LVM_GETSTRINGWIDTHW, 0, text); }

    DWORD GetExtendedListViewStyle() const { return SendAs<DWORD>(this->m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE); }
    DWORD SetExtendedListViewStyle(DWORD style, DWORD mask = 0)
    {
        // The message takes the mask first, the reverse of this method's parameters. A mask of 0
        // makes style the whole new set; otherwise bits outside the mask stay as they were.
        return SendAs<DWORD>(this->m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, mask, style);
    }
    HIMAGELIST GetImageList(int type) const { return SendAs<HIMAGELIST>(this->m_hWnd, LVM_GETIMAGELIST, type); }
    // Returns the list set before, which the caller owns again.
    HIMAGELIST SetImageList(HIMAGELIST list, int type)
    {
        return SendAs<HIMAGELIST>(this->m_hWnd, LVM_SETIMAGELIST, type, list);
    }
    bool SetBkColor(COLORREF color) { return SendAs<bool>(this->m_hWnd, LVM_SETBKCOLOR, 0, color); }
    bool SetTextColor(COLORREF color) { return SendAs<bool>(this->m_hWnd, LVM_SETTEXTCOLOR, 0, color); }
    bool SetTextBkColor(COLORREF color) { return SendAs<bool>(this->m_hWnd, LVM_SETTEXTBKCOLOR, 0, color); }
    UINT GetCallbackMask() const { return SendAs<UINT>(this->m_hWnd, LVM_GETCALLBACKMASK); }
    bool SetCallbackMask(UINT mask) { return SendAs<bool>(this->m_hWnd, LVM_SETCALLBACKMASK, mask); }

    int GetTopIndex() const { return SendAs<int>(this->m_hWnd, LVM_GETTOPINDEX); }
    int GetCountPerPage() const { return SendAs<int>(this->m_hWnd, LVM_GETCOUNTPERPAGE); }
    bool Scroll(int dx, int dy) { return SendAs<bool>(this->m_hWnd, LVM_SCROLL, dx, dy); }
    bool Update(int index) { return SendAs<bool>(this->m_hWnd, LVM_UPDATE, index); }
    bool Arrange(UINT code) { return SendAs<bool>(this->m_hWnd, LVM_ARRANGE, code); }
    // The callback gets the item data of the two rows, with data as its third argument, so rows
    // need distinct item data to be told apart.
    bool SortItems(PFNLVCOMPARE compare, LPARAM data)
    {
        return SendAs<bool>(this->m_hWnd, LVM_SORTITEMS, data, reinterpret_cast<LPARAM>(compare));
    }
    // Here the callback gets the two rows' current indices instead, so it can look up their text
    // in the list.
    bool SortItemsEx(PFNLVCOMPARE compare, LPARAM data)
    {
        return SendAs<bool>(this->m_hWnd, LVM_SORTITEMSEX, data, reinterpret_cast<LPARAM>(compare));
    }
    // Returns 1 when the setting changed, 0 when it was already so, and -1 on failure; 0 is
    // therefore no error.
    int EnableGroupView(bool enable) { return SendAs<int>(this->m_hWnd, LVM_ENABLEGROUPVIEW, enable); }
    int InsertGroup(int index, const LVGROUP* group)
    {
        return SendAs<int>(this->m_hWnd, LVM_INSERTGROUP, index, group);
    }
    void RemoveAllGroups() { SendAs<void>(this->m_hWnd, LVM_REMOVEALLGROUPS); }
};

using ListViewCtrl = ListViewCtrlT<Window>;

} // namespace platform

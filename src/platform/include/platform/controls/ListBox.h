/*
 * Wraps list box messages in typed calls on the window handle the base class holds. The template
 * adds no state of its own, so answers come from the control itself. Items are known by zero-based
 * index, and inserting or deleting one shifts the items after it, so a stored index does not
 * survive such changes.
 */
#pragma once
// Typed wrapper over the system list box.

#include <windows.h>
#include <string>

#include "platform/window/Window.h"

namespace platform {

template <class TBase>
class ListBoxT : public TBase {
public:
    ListBoxT(HWND hwnd = nullptr) : TBase(hwnd) {}
    static const wchar_t* GetWndClassName() { return L"LISTBOX"; }

    int GetCount() const { return SendAs<int>(this->m_hWnd, LB_GETCOUNT); }
    // With LBS_SORT the item lands in sorted order, so use the returned index rather than assume
    // the end.
    int AddString(const wchar_t* text) { return SendAs<int>(this->m_hWnd, LB_ADDSTRING, 0, text); }
    int InsertString(int index, const wchar_t* text) { return SendAs<int>(this->m_hWnd, LB_INSERTSTRING, index, text); }
    int DeleteString(int index) { return SendAs<int>(this->m_hWnd, LB_DELETESTRING, index); }
    void ResetContent() { SendAs<void>(this->m_hWnd, LB_RESETCONTENT); }
    int GetCurSel() const { return SendAs<int>(this->m_hWnd, LB_GETCURSEL); }
    // An index of -1 clears the selection, and the control then answers LB_ERR although nothing
    // failed.
    int SetCurSel(int index) { return SendAs<int>(this->m_hWnd, LB_SETCURSEL, index); }
    DWORD_PTR GetItemData(int index) const { return SendAs<DWORD_PTR>(this->m_hWnd, LB_GETITEMDATA, index); }
    bool SetItemData(int index, DWORD_PTR data)
    {
        return SendAs<int>(this->m_hWnd, LB_SETITEMDATA, index, data) != LB_ERR;
    }
    // The search begins after startAfter and wraps round to the top; -1 starts at the first item.
    // The text matches as a prefix, ignoring case.
    int FindString(int startAfter, const wchar_t* text) const
    {
        return SendAs<int>(this->m_hWnd, LB_FINDSTRING, startAfter, text);
    }
    int FindStringExact(int startAfter, const wchar_t* text) const
    {
        return SendAs<int>(this->m_hWnd, LB_FINDSTRINGEXACT, startAfter, text);
    }
    int GetTextLen(int index) const { return SendAs<int>(this->m_hWnd, LB_GETTEXTLEN, index); }
    // The item's text; empty for an index out of range.
    std::wstring GetText(int index) const { return ReadKeyedText(this->m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, index); }
    int GetTopIndex() const { return SendAs<int>(this->m_hWnd, LB_GETTOPINDEX); }
    int SetTopIndex(int index) { return SendAs<int>(this->m_hWnd, LB_SETTOPINDEX, index); }
};

using ListBox = ListBoxT<Window>;

} // namespace platform

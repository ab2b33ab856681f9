/*
 * Turns calls on a combo box into CB_ messages sent to the handle held by the base; items and
 * selection live in the control, so an index is valid only until the list changes.
 */
#pragma once
// Typed wrapper over the system combo box.

#include <windows.h>
#include <string>

#include "platform/window/Window.h"

namespace platform {

template <class TBase>
class ComboBoxT : public TBase {
public:
    ComboBoxT(HWND hwnd = nullptr) : TBase(hwnd) {}
    static const wchar_t* GetWndClassName() { return L"COMBOBOX"; }

    int GetCount() const { return SendAs<int>(this->m_hWnd, CB_GETCOUNT); }
    // With CBS_SORT the index returned is the sorted position, not the end of the list;
    // InsertString does not sort, and its index -1 appends.
    int AddString(const wchar_t* text) { return SendAs<int>(this->m_hWnd, CB_ADDSTRING, 0, text); }
    int InsertString(int index, const wchar_t* text) { return SendAs<int>(this->m_hWnd, CB_INSERTSTRING, index, text); }
    int DeleteString(int index) { return SendAs<int>(this->m_hWnd, CB_DELETESTRING, index); }
    void ResetContent() { SendAs<void>(this->m_hWnd, CB_RESETCONTENT); }
    int GetCurSel() const { return SendAs<int>(this->m_hWnd, CB_GETCURSEL); }
    // An index of -1 clears the selection and returns CB_ERR although nothing failed.
    int SetCurSel(int index) { return SendAs<int>(this->m_hWnd, CB_SETCURSEL, index); }
    DWORD_PTR GetItemData(int index) const { return SendAs<DWORD_PTR>(this->m_hWnd, CB_GETITEMDATA, index); }
    bool SetItemData(int index, DWORD_PTR data)
    {
        return SendAs<int>(this->m_hWnd, CB_SETITEMDATA, index, data) != CB_ERR;
    }
    // The search starts after startAfter and wraps round to the top, so -1 covers the whole list;
    // SelectString searches likewise but accepts items that merely begin with the text.
    int FindStringExact(int startAfter, const wchar_t* text) const
    {
        return SendAs<int>(this->m_hWnd, CB_FINDSTRINGEXACT, startAfter, text);
    }
    int SelectString(int startAfter, const wchar_t* text)
    {
        return SendAs<int>(this->m_hWnd, CB_SELECTSTRING, startAfter, text);
    }
    int GetLBTextLen(int index) const { return SendAs<int>(this->m_hWnd, CB_GETLBTEXTLEN, index); }
    // The item's text; empty for an index out of range.
    std::wstring GetLBText(int index) const
    {
        return ReadKeyedText(this->m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
    }
    // Each position is cut to 16 bits, so 65536 becomes 0; start 0 with end -1 selects all the
    // text.
    bool SetEditSel(int start, int end) { return SendAs<bool>(this->m_hWnd, CB_SETEDITSEL, 0, MAKELPARAM(start, end)); }
    void LimitText(int maxChars) { SendAs<void>(this->m_hWnd, CB_LIMITTEXT, maxChars); }
    bool GetDroppedState() const { return SendAs<bool>(this->m_hWnd, CB_GETDROPPEDSTATE); }
    void ShowDropDown(bool show = true) { SendAs<void>(this->m_hWnd, CB_SHOWDROPDOWN, show); }
};

using ComboBox = ComboBoxT<Window>;

} // namespace platform

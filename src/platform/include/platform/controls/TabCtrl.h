/*
 * Exposes tab control messages as typed calls. The control keeps the tabs' labels, image indices
 * and item data but does not switch pages, so the owner shows and hides them when the selection
 * changes. Setting the selection from code sends no TCN_SELCHANGE, so the owner must switch the
 * page itself in that case.
 */
#pragma once
// Typed wrapper over the common controls' tab control.

#include <windows.h>
#include <commctrl.h>

#include "platform/window/Window.h"

namespace platform {

template <class TBase>
class TabCtrlT : public TBase {
public:
    TabCtrlT(HWND hwnd = nullptr) : TBase(hwnd) {}
    static const wchar_t* GetWndClassName() { return WC_TABCONTROLW; }

    int GetItemCount() const { return SendAs<int>(this->m_hWnd, TCM_GETITEMCOUNT); }
    int InsertItem(int index, const TCITEMW* item) { return SendAs<int>(this->m_hWnd, TCM_INSERTITEMW, index, item); }
    int InsertItem(int index, const wchar_t* text, int image = -1, LPARAM data = 0)
    {
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
        item.pszText = const_cast<wchar_t*>(text);
        // The mask always includes TCIF_IMAGE, so the default of -1 matters: it means no image,
        // where 0 would pick the first one in the list.
        item.iImage = image;
        item.lParam = data;
        return InsertItem(index, &item);
    }
    // Later tabs move down by one, so remove several from the highest index to the lowest.
    bool DeleteItem(int index) { return SendAs<bool>(this->m_hWnd, TCM_DELETEITEM, index); }
    bool DeleteAllItems() { return SendAs<bool>(this->m_hWnd, TCM_DELETEALLITEMS); }
    // The caller's item->mask selects what is read; for text, pszText and cchTextMax must describe
    // a buffer too.
    bool GetItem(int index, TCITEMW* item) const { return SendAs<bool>(this->m_hWnd, TCM_GETITEMW, index, item); }
    bool SetItem(int index, const TCITEMW* item) { return SendAs<bool>(this->m_hWnd, TCM_SETITEMW, index, item); }
    int GetCurSel() const { return SendAs<int>(this->m_hWnd, TCM_GETCURSEL); }
    // Returns the tab selected before, -1 for none.
    int SetCurSel(int index) { return SendAs<int>(this->m_hWnd, TCM_SETCURSEL, index); }
    // larger: the window rectangle for a display rectangle, else the reverse.
    void AdjustRect(bool larger, RECT* rect) const { SendAs<void>(this->m_hWnd, TCM_ADJUSTRECT, larger, rect); }
    bool GetItemRect(int index, RECT* rect) const { return SendAs<bool>(this->m_hWnd, TCM_GETITEMRECT, index, rect); }
    HIMAGELIST GetImageList() const { return SendAs<HIMAGELIST>(this->m_hWnd, TCM_GETIMAGELIST); }
    // Returns the list set before, which the caller owns again.
    HIMAGELIST SetImageList(HIMAGELIST list) { return SendAs<HIMAGELIST>(this->m_hWnd, TCM_SETIMAGELIST, 0, list); }
};

using TabCtrl = TabCtrlT<Window>;

} // namespace platform

/*
 * Maps toolbar messages to typed calls on the base class's handle. Buttons are named in two ways:
 * insertion, deletion and rectangles go by position, while state, text and button info go by
 * command id, and CommandToIndex leads from id to position. A toolbar made with CreateWindowEx
 * needs SetButtonStructSize before the first button is added, and AutoSize after changes that
 * affect its size.
 */
#pragma once
// Typed wrapper over the common controls' toolbar.

#include <windows.h>
#include <commctrl.h>
#include <string>

#include "platform/window/Window.h"

namespace platform {

template <class TBase>
class ToolBarCtrlT : public TBase {
public:
    ToolBarCtrlT(HWND hwnd = nullptr) : TBase(hwnd) {}
    static const wchar_t* GetWndClassName() { return TOOLBARCLASSNAMEW; }

    // The control tells from this size which version of TBBUTTON the caller was built with.
    void SetButtonStructSize(size_t size = sizeof(TBBUTTON)) { SendAs<void>(this->m_hWnd, TB_BUTTONSTRUCTSIZE, size); }
    bool AddButtons(int count, const TBBUTTON* buttons)
    {
        return SendAs<bool>(this->m_hWnd, TB_ADDBUTTONSW, count, buttons);
    }
    bool InsertButton(int index, const TBBUTTON* button)
    {
        return SendAs<bool>(this->m_hWnd, TB_INSERTBUTTONW, index, button);
    }
    bool DeleteButton(int index) { return SendAs<bool>(this->m_hWnd, TB_DELETEBUTTON, index); }
    int GetButtonCount() const { return SendAs<int>(this->m_hWnd, TB_BUTTONCOUNT); }
    // Answers -1 when no button has the id, so check the result before using it as a position.
    int CommandToIndex(UINT id) const { return SendAs<int>(this->m_hWnd, TB_COMMANDTOINDEX, id); }
    // An unknown id gives -1, which read as flags has every bit set, so compare with -1 before
    // testing a TBSTATE_ bit.
    int GetState(UINT id) const { return SendAs<int>(this->m_hWnd, TB_GETSTATE, id); }
    // Replaces the whole state: TBSTATE_CHECKED alone also disables the button, because
    // TBSTATE_ENABLED is missing. EnableButton and CheckButton change just their own flag.
    bool SetState(UINT id, UINT state) { return SendAs<bool>(this->m_hWnd, TB_SETSTATE, id, MAKELPARAM(state, 0)); }
    bool EnableButton(UINT id, bool enable = true)
    {
        return SendAs<bool>(this->m_hWnd, TB_ENABLEBUTTON, id, MAKELPARAM(enable, 0));
    }
    bool CheckButton(UINT id, bool check = true)
    {
        return SendAs<bool>(this->m_hWnd, TB_CHECKBUTTON, id, MAKELPARAM(check, 0));
    }
    bool IsButtonChecked(UINT id) const { return SendAs<bool>(this->m_hWnd, TB_ISBUTTONCHECKED, id); }
    bool ChangeBitmap(UINT id, int image) { return SendAs<bool>(this->m_hWnd, TB_CHANGEBITMAP, id, image); }
    // The caller sets cbSize and dwMask in info; with TBIF_BYINDEX in dwMask, id is taken as a
    // position. The result is the button's index, or -1 on failure.
    int GetButtonInfo(UINT id, TBBUTTONINFOW* info) const
    {
        return SendAs<int>(this->m_hWnd, TB_GETBUTTONINFOW, id, info);
    }
    bool SetButtonInfo(UINT id, const TBBUTTONINFOW* info)
    {
        return SendAs<bool>(this->m_hWnd, TB_SETBUTTONINFOW, id, info);
    }
    std::wstring GetButtonText(UINT id) const
    {
        // One message serves as both the length query and the read, because without a buffer it
        // answers with the length alone.
        return ReadKeyedText(this->m_hWnd, TB_GETBUTTONTEXTW, TB_GETBUTTONTEXTW, id);
    }
    bool GetItemRect(int index, RECT* rect) const { return SendAs<bool>(this->m_hWnd, TB_GETITEMRECT, index, rect); }
    bool GetMaxSize(SIZE* size) const { return SendAs<bool>(this->m_hWnd, TB_GETMAXSIZE, 0, size); }
    // The size has to be set before any bitmaps are added to the toolbar.
    bool SetBitmapSize(int cx, int cy) { return SendAs<bool>(this->m_hWnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(cx, cy)); }
    bool SetButtonSize(int cx, int cy) { return SendAs<bool>(this->m_hWnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(cx, cy)); }
    HIMAGELIST GetImageList() const { return SendAs<HIMAGELIST>(this->m_hWnd, TB_GETIMAGELIST); }
    // Returns the list set before, which the caller owns again.
    HIMAGELIST SetImageList(HIMAGELIST list) { return SendAs<HIMAGELIST>(this->m_hWnd, TB_SETIMAGELIST, 0, list); }
    HIMAGELIST SetDisabledImageList(HIMAGELIST list)
    {
        return SendAs<HIMAGELIST>(this->m_hWnd, TB_SETDISABLEDIMAGELIST, 0, list);
    }
    // One of the common controls' standard image sets (IDB_STD_SMALL_COLOR ...).
    int LoadImages(UINT_PTR setId) { return SendAs<int>(this->m_hWnd, TB_LOADIMAGES, setId, HINST_COMMCTRL); }
    void AutoSize() { SendAs<void>(this->m_hWnd, TB_AUTOSIZE); }
    HWND GetToolTips() const { return SendAs<HWND>(this->m_hWnd, TB_GETTOOLTIPS); }
};

using ToolBarCtrl = ToolBarCtrlT<Window>;

} // namespace platform

#include "analysis/maths/VxlAutoComplete.h"

#include "interfaces/window/AppMessages.h"

platform::WindowClassInfo CVxlAutoComplete::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlAutoComplete";
    info.superclassOf = L"LISTBOX";
    return info;
}

bool CVxlAutoComplete::CreateFor(HWND owner, HWND edit)
{
    m_edit = edit;
    if (!Create(owner)) return false;
    ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return true;
}

int CVxlAutoComplete::AddName(const tstring& name, IUnit* unit)
{
    const int index = AddString(name.c_str());
    if (index >= 0) SetItemData(index, reinterpret_cast<DWORD_PTR>(unit));
    return index;
}

void CVxlAutoComplete::ShowBelow(HWND edit, int height)
{
    if (!m_hWnd) return;
    RECT bounds{};
    ::GetWindowRect(edit, &bounds);
    ::SetWindowPos(m_hWnd, HWND_TOP, bounds.left, bounds.bottom, bounds.right - bounds.left, height,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CVxlAutoComplete::Hide()
{
    if (m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
}

bool CVxlAutoComplete::ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result, DWORD mapId)
{
    if (mapId != 0) return false;
    switch (message) {
    case WM_MOUSEACTIVATE:
        result = MA_NOACTIVATE;
        return true;
    case WM_SETFOCUS:
        m_giveFocusBack = true;
        PostMessage(kMsgCompletionFocusBack);
        return false;
    case kMsgCompletionFocusBack:
        if (m_giveFocusBack && m_edit) ::SetFocus(m_edit);
        result = 0;
        return true;
    case WM_LBUTTONDOWN:
        // The click selects the item first; the edit reads it afterwards.
        m_giveFocusBack = false;
        if (m_edit) ::PostMessageW(m_edit, kMsgCompletionAccept, 0, 0);
        return false;
    default:
        return false;
    }
}

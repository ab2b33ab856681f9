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

void CVxlAutoComplete::SetItems(std::vector<Item> items)
{
    if (!m_hWnd || items == m_items) return;
    size_t kept = 0;
    while (kept < items.size() && kept < m_items.size() && items[kept] == m_items[kept]) ++kept;
    SetRedraw(false);
    if (m_items.size() - kept > kept) {
        ResetContent();
        kept = 0;
    } else {
        for (size_t i = m_items.size(); i > kept; --i) DeleteString(static_cast<int>(i - 1));
    }
    // In place: the items come sorted, so the list need not compare them.
    for (size_t i = kept; i < items.size(); ++i) InsertString(-1, items[i].name.c_str());
    m_items = std::move(items);
    SetRedraw(true);
    Invalidate();
}

void CVxlAutoComplete::ShowBelow(HWND edit, int height)
{
    if (!m_hWnd) return;
    RECT bounds{};
    ::GetWindowRect(edit, &bounds);
    // The place asked for, not the window's own rectangle: a list box
    // rounds its height to whole items, so the two need not agree.
    const RECT place{bounds.left, bounds.bottom, bounds.right, bounds.bottom + height};
    if (IsShown() && ::EqualRect(&place, &m_place)) return;
    m_place = place;
    ::SetWindowPos(m_hWnd, HWND_TOP, place.left, place.top, place.right - place.left, height,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CVxlAutoComplete::Hide()
{
    if (IsShown()) ::ShowWindow(m_hWnd, SW_HIDE);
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

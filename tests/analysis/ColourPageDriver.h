#pragma once
// Driving the options dialog's colour page from the answering thread: its
// tab, the title of its colours, its three scheme lists (told apart by
// their first column) and the edit of one channel colour.

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "ModalDialogs.h"

namespace colour_page {

// Clicks the dialog's tab of that text; false without one.
inline bool ShowTab(HWND dialog, const wchar_t* text)
{
    HWND tabs = modal::FindWindowOf(dialog, L"VxlTabPanel");
    if (!tabs) return false;
    const int count = TabCtrl_GetItemCount(tabs);
    for (int i = 0; i < count; ++i) {
        wchar_t label[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = label;
        item.cchTextMax = 64;
        TabCtrl_GetItem(tabs, i, &item);
        if (std::wstring(label) != text) continue;
        RECT rect{};
        TabCtrl_GetItemRect(tabs, i, &rect);
        modal::ClickAt(tabs, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        return modal::WaitUntil([&] { return TabCtrl_GetCurSel(tabs) == i; });
    }
    return false;
}

// The title of the page's colours ("Current Scheme - ..."); empty when the
// page is not shown.
inline std::wstring Title(HWND dialog)
{
    HWND title = modal::FindWindowOf(dialog, L"VxlGroupBox", L"Current Scheme - ", true);
    return title ? modal::TextOf(title) : std::wstring();
}

inline bool WaitForTitle(HWND dialog, const std::wstring& title)
{
    return modal::WaitUntil([&] { return Title(dialog) == title; });
}

inline bool WaitForModified(HWND dialog)
{
    const std::wstring mark = L" (modified)";
    return modal::WaitUntil([&] {
        const std::wstring title = Title(dialog);
        return title.size() > mark.size() && title.compare(title.size() - mark.size(), mark.size(), mark) == 0;
    });
}

// The shown list view whose first column has that title: "Display
// Component", "Colour Index" or "Range".
inline HWND SchemeList(HWND dialog, const wchar_t* firstColumn)
{
    struct Search {
        const wchar_t* column;
        HWND found;
    } search{firstColumn, nullptr};
    ::EnumChildWindows(
        dialog,
        [](HWND window, LPARAM parameter) -> BOOL {
            auto* s = reinterpret_cast<Search*>(parameter);
            if (modal::ClassOf(window) != L"VxlListView" || !::IsWindowVisible(window)) return TRUE;
            wchar_t text[64] = {};
            HDITEMW item{};
            item.mask = HDI_TEXT;
            item.pszText = text;
            item.cchTextMax = 64;
            Header_GetItem(ListView_GetHeader(window), 0, &item);
            if (std::wstring(text) != s->column) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Edits the screen colour of a channel colour row through the entry dialog
// and the colour dialog; false when a step failed.
inline bool EditChannelColour(HWND dialog, int row, COLORREF color)
{
    HWND list = SchemeList(dialog, L"Colour Index");
    if (!list) return false;
    modal::ClickRow(list, row);
    if (!modal::WaitUntil([&] { return modal::SelectedRow(list) == row; })) return false;
    HWND edit = modal::Button(dialog, L"Ed&it...");
    if (!edit || !modal::WaitUntil([&] { return ::IsWindowEnabled(edit) != FALSE; })) return false;
    modal::Click(edit);
    modal::CancelLeftOver guard(L"Edit Scheme Entry");
    HWND entry = modal::WaitForDialog(L"Edit Scheme Entry");
    if (!entry) return false;
    HWND picker = modal::RightOf(entry, modal::Choice(entry, L"&Specify colour :"), L"VxlCustom");
    if (!picker) return false;
    modal::Click(picker);
    return modal::AnswerColorDialog(color) && modal::ClickAndClose(entry, IDOK);
}

} // namespace colour_page

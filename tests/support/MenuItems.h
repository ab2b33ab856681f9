#pragma once
// What a menu shows, read back item by item as the user would see it, and
// what the tests of tracked menus need around them.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

struct MenuItemShown {
    std::wstring text;   // with its key after a tab; empty for a separator
    UINT id = 0;
    UINT state = 0;      // MFS_ flags
    HMENU subMenu = nullptr;
    bool separator = false;
};

inline MenuItemShown MenuItemAt(HMENU menu, int position)
{
    wchar_t text[256] = {};
    MENUITEMINFOW info{sizeof(info)};
    info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_SUBMENU;
    info.dwTypeData = text;
    info.cch = 256;
    ::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
    MenuItemShown item;
    item.separator = (info.fType & MFT_SEPARATOR) != 0;
    if (!item.separator) item.text = text;
    item.id = info.wID;
    item.state = info.fState;
    item.subMenu = info.hSubMenu;
    return item;
}

// The entries: labels (their keys too when asked), "-" for separators and
// ">label" for sub-menus.
inline std::vector<std::wstring> MenuEntries(HMENU menu, bool withKeys)
{
    std::vector<std::wstring> entries;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        const MenuItemShown item = MenuItemAt(menu, i);
        if (item.separator) {
            entries.push_back(L"-");
            continue;
        }
        const std::wstring label = withKeys ? item.text : item.text.substr(0, item.text.find(L'\t'));
        entries.push_back(item.subMenu ? L">" + label : label);
    }
    return entries;
}

// A window subclass procedure that records the command ids of WM_COMMAND in
// the std::vector<int> its reference data points at.
inline LRESULT CALLBACK RecordCommands(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    if (message == WM_COMMAND) reinterpret_cast<std::vector<int>*>(data)->push_back(LOWORD(wParam));
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

// A timer procedure that closes any menu left open, so that a lost key
// cannot hang the run.
inline void CALLBACK EndMenuLate(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    ::EndMenu();
}

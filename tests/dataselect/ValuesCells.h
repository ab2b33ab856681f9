#pragma once
// Reading the Values window's list as a user reads it: a cell's text, the
// row of a label, a number printed as the window prints it.
#include <windows.h>
#include <commctrl.h>

#include <string>

inline std::wstring Cell(HWND list, int row, int column)
{
    wchar_t text[128] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 128;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

inline int RowOf(HWND list, const std::wstring& label)
{
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (Cell(list, i, 0) == label) return i;
    return -1;
}

inline std::wstring Fixed(const wchar_t* format, double value)
{
    wchar_t text[64] = {};
    _snwprintf(text, 63, format, value);
    return text;
}


#pragma once
// Reading the Values window's list as a user reads it: a cell's text, the
// row of a label, a number printed as the window prints it.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ControlText.h"

inline std::wstring Cell(HWND list, int row, int column)
{
    return ListCellText(list, row, column);
}

inline int RowOf(HWND list, const std::wstring& label)
{
    const std::vector<std::wstring> labels = ListColumnTexts(list, 0);
    const auto found = std::find(labels.begin(), labels.end(), label);
    return found == labels.end() ? -1 : static_cast<int>(found - labels.begin());
}

inline std::wstring Fixed(const wchar_t* format, double value)
{
    wchar_t text[64] = {};
    _snwprintf(text, 63, format, value);
    return text;
}


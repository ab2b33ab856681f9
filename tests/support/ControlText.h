#pragma once
// What controls show, read back through their own messages.

#include <windows.h>

#include <string>
#include <vector>

// The text of a list view's cell (item, column).
std::wstring ListCellText(HWND list, int item, int column);
// The texts of one column of a list view, in list order.
std::vector<std::wstring> ListColumnTexts(HWND list, int column);
// The text of a combo box's list entry, and the texts of all its entries in
// list order.
std::wstring ComboItemText(HWND combo, int index);
std::vector<std::wstring> ComboItemTexts(HWND combo);
// The text a tool tip has for a tool of a window, asked for as the tool tip
// does before it shows the tool.
std::wstring ToolTipText(HWND tip, HWND tool, UINT_PTR id);

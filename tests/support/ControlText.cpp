/*
 * Reads text out of list views, combo boxes and tool tips by sending each control its query
 * messages and copying the answer into a wstring. The readers of whole columns and lists ask for
 * the count, then call the single-item reader for each index.
 */
#include "ControlText.h"

#include <commctrl.h>

namespace {

// Counts the terminating null, so a cell or tool tip text comes back with at most 259 characters.
constexpr int kTextCapacity = 260;

} // namespace

std::wstring ListCellText(HWND list, int item, int column)
{
    wchar_t text[kTextCapacity] = {};
    LVITEMW cell{};
    cell.iSubItem = column;
    cell.pszText = text;
    cell.cchTextMax = kTextCapacity;
    ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cell));
    return text;
}

std::vector<std::wstring> ListColumnTexts(HWND list, int column)
{
    std::vector<std::wstring> texts;
    const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) texts.push_back(ListCellText(list, i, column));
    return texts;
}

std::wstring ComboItemText(HWND combo, int index)
{
    const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // An index out of range gives an empty string, just as an empty entry does.
    if (length == CB_ERR) return {};
    // The reported length leaves out the terminating null: "abc" reports 3 and needs 4.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    // Drops the null, and any surplus when the reported length was larger than the text.
    text.resize(::wcslen(text.c_str()));
    return text;
}

std::vector<std::wstring> ComboItemTexts(HWND combo)
{
    std::vector<std::wstring> texts;
    const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) texts.push_back(ComboItemText(combo, i));
    return texts;
}

std::wstring ToolTipText(HWND tip, HWND tool, UINT_PTR id)
{
    wchar_t text[kTextCapacity] = {};
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = tool;
    info.uId = id;
    info.lpszText = text;
    ::SendMessageW(tip, TTM_GETTEXTW, kTextCapacity, reinterpret_cast<LPARAM>(&info));
    return text;
}

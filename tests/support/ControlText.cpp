#include "ControlText.h"

#include <commctrl.h>

namespace {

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

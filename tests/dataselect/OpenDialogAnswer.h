#pragma once
// Answers the program's open-log-file dialog from another thread, as a user
// does: waits for the dialog, selects the log's item in its list of log
// files and presses Open.
//
// The dialog runs its own modal loop inside the command that opened it, so
// a test pumping on the UI thread gets no control back until the dialog
// ends. Whatever goes wrong here, the dialog is therefore closed (with
// Cancel) rather than left open.

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "ModalDialogs.h"

namespace open_dialog_answer {

struct Search {
    const wchar_t* prefix;
    HWND found;
};

// The dialog's caption is "Open Log File - <folder>".
inline BOOL CALLBACK FindCaption(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<Search*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
    wchar_t caption[512] = {};
    GetWindowTextW(window, caption, 512);
    if (std::wstring(caption).rfind(search->prefix, 0) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

inline BOOL CALLBACK CollectLists(HWND window, LPARAM context)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    // The program's lists are list views under their own class name.
    const std::wstring kind = name;
    if ((kind == WC_LISTVIEWW || kind == L"VxlListView") && IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    return TRUE;
}

inline std::wstring CellText(HWND list, int item, int column)
{
    return modal::ListText(list, item, column);
}

// The item of list with fileName in any of its columns, or -1.
inline int FindFileItem(HWND list, const std::wstring& fileName)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int item = 0; item < count; ++item)
        for (int column = 0; column < columns; ++column)
            if (CellText(list, item, column) == fileName) return item;
    return -1;
}

// Waits for the dialog showing the log's folder, selects the log alone and
// presses Open. True when Open was pressed.
inline bool AnswerWithLog(const std::wstring& path)
{
    const std::wstring fileName = path.substr(path.find_last_of(L"\\/") + 1);
    Search search{L"Open Log File", nullptr};
    for (int wait = 0; wait < 800 && !search.found; ++wait) {
        EnumWindows(FindCaption, reinterpret_cast<LPARAM>(&search));
        if (!search.found) Sleep(25);
    }
    HWND dialog = search.found;
    if (!dialog) return false;
    // The folder is read after the dialog shows: wait for the log's item.
    HWND list = nullptr;
    int item = -1;
    for (int wait = 0; wait < 800 && item < 0 && IsWindow(dialog); ++wait) {
        std::vector<HWND> lists;
        EnumChildWindows(dialog, CollectLists, reinterpret_cast<LPARAM>(&lists));
        for (HWND candidate : lists)
            if ((item = FindFileItem(candidate, fileName)) >= 0) {
                list = candidate;
                break;
            }
        if (item < 0) Sleep(25);
    }
    if (item < 0) {
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return false;
    }
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    LVITEMW chosen{};
    chosen.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    chosen.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&chosen));
    // Posted, not sent: the dialog's loop looks at its end only after a
    // message it takes from the queue.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    // A dialog still up (Open refused) is closed so the test goes on.
    for (int wait = 0; wait < 200 && IsWindow(dialog) && IsWindowVisible(dialog); ++wait) Sleep(25);
    if (IsWindow(dialog) && IsWindowVisible(dialog)) {
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return false;
    }
    return true;
}

} // namespace open_dialog_answer

#pragma once
// Commands of the installed program after which the rules divide the logs
// anew, given as a user gives them, and the pieces of the program's lists
// and dialogs they go through.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InstalledProgram.h"

namespace installed_program {

inline constexpr UINT kTrackEditor = 13567;
inline constexpr UINT kDetails = 13570;
inline constexpr UINT kInsertBeacon = 13640;
// The Data dock's first column, and the Details dialog's, names the row.
inline constexpr int kNameColumn = 0;

// The texts of the lists and dialogs named here are ASCII.
inline std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// A rectangle the list view fills in, in memory lent in the program's own
// process; the message's rectangle goes in as given.
inline RECT ListRect(DWORD process, HWND list, UINT message, int item, RECT in)
{
    RECT out{};
    HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (!target) return out;
    if (void* lent = VirtualAllocEx(target, nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {
        if (WriteProcessMemory(target, lent, &in, sizeof(in), nullptr) &&
            SendMessageTimeoutW(list, message, item, reinterpret_cast<LPARAM>(lent), SMTO_ABORTIFHUNG, 5000, nullptr))
            ReadProcessMemory(target, lent, &out, sizeof(out), nullptr);
        VirtualFreeEx(target, lent, 0, MEM_RELEASE);
    }
    CloseHandle(target);
    return out;
}

inline std::vector<std::wstring> Rows(DWORD process, HWND list)
{
    std::vector<std::wstring> rows;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) rows.push_back(CellText(process, list, row, kNameColumn));
    return rows;
}

inline bool IsSelected(HWND list, int row)
{
    return (SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

// A click on the centre of the cell, as the user gives it; true once the
// list has taken it (its row selected).
inline bool ClickCell(DWORD process, HWND list, int row, int column)
{
    SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
    RECT bounds{};
    bounds.left = LVIR_BOUNDS;
    const RECT item = ListRect(process, list, LVM_GETITEMRECT, row, bounds);
    int left = item.left;
    for (int c = 0; c < column; ++c) left += static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, c, 0));
    const int x = left + static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0)) / 2;
    const LPARAM at = MAKELPARAM(x, (item.top + item.bottom) / 2);
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(list, WM_LBUTTONUP, 0, at);
    return WaitFor([&] { return IsSelected(list, row); });
}

// The program has handled everything it had been sent and posted before: a
// message sent to it comes back once its thread looks for messages again.
inline void Settle(const InstalledProgram& program)
{
    SendMessageTimeoutW(program.Main(), WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, nullptr);
}

inline bool WaitGone(HWND window)
{
    return WaitFor([&] { return !IsWindow(window) || !IsWindowVisible(window); });
}

inline HWND ButtonOf(HWND dialog, const wchar_t* label)
{
    for (const wchar_t* kind : {L"VxlButton", L"Button"})
        if (HWND button = VisibleDescendant(dialog, kind, label)) return button;
    return nullptr;
}

// Tools > Track Editor..., OK without a change.
inline void TrackEditorOK(InstalledProgram& program)
{
    program.Command(kTrackEditor);
    HWND editor = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (editor = TopWindow(program.Id(), L"Track Editor")) != nullptr; })) << "no editor";
    PostMessageW(editor, WM_COMMAND, IDOK, 0);
    // Hidden, the editor's modal loop may still run and take the next
    // command before the log is divided anew; gone, it has ended.
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(editor); })) << "the editor stayed";
}

// Tools > Details: the Event of the first log column (the log that holds
// Main) edited.
inline void EditEventOfMainsLog(InstalledProgram& program)
{
    program.Command(kDetails);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = TopWindow(program.Id(), L"Details")) != nullptr; })) << "no details";
    HWND list = nullptr;
    int event = -1;
    ASSERT_TRUE(WaitFor([&] {
        for (const wchar_t* kind : {L"VxlListView", L"SysListView32"})
            if (!list) list = VisibleDescendant(dialog, kind);
        const std::vector<std::wstring> rows = list ? Rows(program.Id(), list) : std::vector<std::wstring>{};
        event = static_cast<int>(std::find(rows.begin(), rows.end(), L"Event") - rows.begin());
        return event < static_cast<int>(rows.size());
    })) << "no Event row";
    ASSERT_TRUE(ClickCell(program.Id(), list, event, 1));
    HWND edit = ButtonOf(dialog, L"&Edit...");
    ASSERT_TRUE(edit && WaitFor([&] { return IsWindowEnabled(edit) != FALSE; })) << "Event cannot be edited";
    PostMessageW(edit, BM_CLICK, 0, 0);
    HWND editor = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (editor = TopWindow(program.Id(), L"Details Editor")) != nullptr; }));
    HWND field = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (field = FocusOf(editor)) != nullptr && IsChild(editor, field); }));
    SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Spring Trophy"), SMTO_ABORTIFHUNG, 5000, nullptr);
    PostMessageW(editor, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitGone(editor));
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitGone(dialog));
}

// The side files of the logs keep the beacons, runs and details saved with
// a project: the sample logs are placed as the installation has them before
// and after.
struct SampleLogsPlacedAnew {
    SampleLogsPlacedAnew() { PlaceSampleLogs(true); }
    ~SampleLogsPlacedAnew() { PlaceSampleLogs(true); }
    SampleLogsPlacedAnew(const SampleLogsPlacedAnew&) = delete;
    SampleLogsPlacedAnew& operator=(const SampleLogsPlacedAnew&) = delete;
};

} // namespace installed_program

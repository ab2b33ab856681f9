#pragma once
// A report added from the Add menu opens its properties at its data page:
// what that page shows of the range group the report works on ("Report
// on"), and what the group chooser behind its browse button lists, pressed
// as a user does; Escape closes the chooser, Cancel the properties.
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "MessagePump.h"
#include "ModalDialogs.h"
#include "RealInput.h"

namespace {

struct ReportGroupChoice {
    std::wstring shown;               // the group as the page shows it
    int width = 0;                    // of the box that shows it, pixels
    std::vector<std::wstring> paths;  // every item of the chooser, as "A:B:C"
    bool escaped = false;             // Escape closed the chooser
    bool cancelled = false;           // the properties closed
};

inline void CollectTreePaths(HWND tree, HTREEITEM first, const std::wstring& prefix, std::vector<std::wstring>& paths)
{
    for (HTREEITEM item = first; item; item = TreeView_GetNextSibling(tree, item)) {
        const std::wstring label = modal::TreeItemText(tree, item);
        const std::wstring path = prefix.empty() ? label : prefix + L":" + label;
        paths.push_back(path);
        CollectTreePaths(tree, TreeView_GetChild(tree, item), path, paths);
    }
}

// The command posted to the frame; the properties of that caption answered
// from a second thread while this one runs their modal loop.
inline ReportGroupChoice AddReportAndBrowseItsGroup(HWND frame, int command, const wchar_t* properties)
{
    ReportGroupChoice choice;
    std::atomic<bool> finished{false};
    std::thread user([&] {
        if (HWND dialog = modal::WaitForDialog(properties)) {
            HWND edit = modal::FindWindowOf(dialog, L"VxlEdit");
            HWND browse = modal::FindWindowOf(dialog, L"VxlBitmapButton");
            if (edit && browse) {
                choice.shown = modal::TextOf(edit);
                RECT rect{};
                GetWindowRect(edit, &rect);
                choice.width = rect.right - rect.left;
                modal::Click(browse);
                if (HWND groups = modal::WaitForDialog(L"Select a Range Group")) {
                    if (HWND tree = modal::FindWindowOf(groups, L"VxlTree"))
                        CollectTreePaths(tree, TreeView_GetRoot(tree), L"", choice.paths);
                    PressKeys({VK_ESCAPE});
                    choice.escaped = modal::WaitGone(groups);
                    modal::CancelIfOpen(groups);
                }
            }
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            choice.cancelled = modal::WaitGone(dialog);
        }
        finished = true;
    });
    PostMessageW(frame, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    PumpUntil([&] { return finished.load(); }, 60000);
    user.join();
    return choice;
}

// The chooser's items at its top level.
inline std::vector<std::wstring> TopLevel(const ReportGroupChoice& choice)
{
    std::vector<std::wstring> top;
    for (const std::wstring& path : choice.paths)
        if (path.find(L':') == std::wstring::npos) top.push_back(path);
    return top;
}

} // namespace

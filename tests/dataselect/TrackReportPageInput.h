#pragma once
// Real input on the track report's properties: its "Report" page's lists
// and buttons, the channel boxes of its dialogs, answered on a second
// thread while the program runs the dialog.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ControlText.h"
#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "analysis/trackdisplays/TrackReport.h"
#include "core/TextConversion.h"

namespace {

constexpr wchar_t kProperties[] = L"Track Report Properties";

struct PageLists {
    HWND notes = nullptr;
    HWND contours = nullptr;
};

// The page's two lists: the note list has three columns.
inline PageLists ListsOf(HWND dialog)
{
    PageLists lists;
    for (HWND list : modal::ChildrenOfClass(dialog, L"VxlListView")) {
        const int columns = Header_GetItemCount(ListView_GetHeader(list));
        (columns == 3 ? lists.notes : lists.contours) = list;
    }
    return lists;
}

inline int RowCount(HWND list)
{
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

// A real click on a row's check box.
inline void ClickCheckBox(HWND list, int row)
{
    RECT bounds{};
    bounds.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
    modal::ClickAt(list, POINT{bounds.left + 8, (bounds.top + bounds.bottom) / 2});
}

inline bool RowChecked(HWND list, int row)
{
    return ListView_GetCheckState(list, row) != 0;
}

inline void ClickButton(HWND dialog, const wchar_t* label)
{
    HWND button = nullptr;
    modal::WaitUntil([&] { return (button = modal::Button(dialog, label)) != nullptr; });
    ASSERT_NE(button, nullptr) << ToUtf8(label);
    modal::Click(button);
}

// A channel chosen through the browse button of the dialog's channel box
// and "Select Channel": the first row whose title begins with the text.
inline void ChooseChannel(HWND dialog, const wchar_t* title)
{
    HWND browse = modal::FindWindowOf(dialog, L"VxlBitmapButton");
    ASSERT_NE(browse, nullptr);
    modal::WaitUntil([&] { return IsWindowEnabled(browse) != 0; });
    modal::Click(browse);
    HWND select = modal::WaitForDialog(L"Select Channel");
    ASSERT_NE(select, nullptr);
    HWND list = modal::FindWindowOf(select, L"VxlListView");
    ASSERT_NE(list, nullptr);
    const std::vector<std::wstring> rows = ListColumnTexts(list, 0);
    int row = 0;
    while (row < static_cast<int>(rows.size()) && rows[static_cast<size_t>(row)].rfind(title, 0) != 0) ++row;
    ASSERT_LT(row, static_cast<int>(rows.size())) << ToUtf8(title);
    modal::ClickRow(list, row);
    modal::WaitUntil([&] { return modal::SelectedRow(list) == row; });
    modal::ClickAndFinish(select, L"&OK");
}


// The report's properties, answered on a second thread by the user function
// with the dialog; the dialog's result.
inline int RunReportProperties(CTrackReportCtrl* report, const std::function<void(HWND)>& user)
{
    std::thread answer([&] {
        HWND dialog = modal::WaitForDialog(kProperties);
        if (!dialog) return;
        user(dialog);
        if (IsWindow(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    const int result = report->ShowProperties(report->GetWindow());
    answer.join();
    Pump(20);
    return result;
}

} // namespace

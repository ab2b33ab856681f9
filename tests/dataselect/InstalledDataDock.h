#pragma once
// The installed program's Data dock read and clicked from outside, and the
// choices of its Laps panel as the session's next save writes them.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "InstalledProgram.h"
#include "ModalDialogs.h"

namespace installed_program {

// The Data dock's columns: the name, the lap time, then Main, Overlay 0 and
// the overlays' swatches.
inline constexpr int kNameColumn = 0;
inline constexpr int kTimeColumn = 1;
inline constexpr int kMainColumn = 2;
inline constexpr int kReferenceColumn = 3;
inline constexpr int kOverlayColumn = 4;

// The texts here are ASCII.
inline std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

inline std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// The list of the Data dock's active panel.
inline HWND DataList(const InstalledProgram& program)
{
    HWND data = VisibleDescendant(program.Main(), L"VexloDataSelectControl");
    return data ? VisibleDescendant(data, WC_LISTVIEWW) : nullptr;
}

// A rectangle the list view fills in, in memory lent in the program's own
// process; the message's rectangle goes in as given.
inline RECT ListRect(DWORD process, HWND list, UINT message, int item, RECT in)
{
    SendLent(process, list, message, item, in);
    return in;
}

inline std::vector<std::wstring> Rows(DWORD process, HWND list, int column = kNameColumn)
{
    std::vector<std::wstring> rows;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) rows.push_back(CellText(process, list, row, column));
    return rows;
}

// A heading over a log's laps (stages, runs): it names the driver and
// when the log began after its own name ("Outing 1, Lena Marsh, ..."),
// where a lap's row holds its name alone.
inline bool IsHeading(const std::wstring& row)
{
    return row.find(L", ") != std::wstring::npos;
}

// The heading rows, in list order.
inline std::vector<std::wstring> Outings(const std::vector<std::wstring>& rows)
{
    std::vector<std::wstring> outings;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(outings), IsHeading);
    return outings;
}

// The row of the lap under the heading of that driver, or -1.
inline int LapRow(const std::vector<std::wstring>& rows, const std::wstring& driver, const std::wstring& lap)
{
    bool under = false;
    for (size_t row = 0; row < rows.size(); ++row) {
        if (IsHeading(rows[row])) under = rows[row].find(driver) != std::wstring::npos;
        else if (under && rows[row] == lap) return static_cast<int>(row);
    }
    return -1;
}

// The row of the first heading of that driver, or -1.
inline int OutingRow(const std::vector<std::wstring>& rows, const std::wstring& driver)
{
    for (size_t row = 0; row < rows.size(); ++row)
        if (IsHeading(rows[row]) && rows[row].find(driver) != std::wstring::npos) return static_cast<int>(row);
    return -1;
}

inline bool IsSelected(HWND list, int row)
{
    return (SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

// The cell's rectangle in the list's client area, its row scrolled into view.
inline RECT CellRect(DWORD process, HWND list, int row, int column)
{
    SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
    RECT bounds{};
    bounds.left = LVIR_BOUNDS;
    RECT cell = ListRect(process, list, LVM_GETITEMRECT, row, bounds);
    for (int c = 0; c < column; ++c) cell.left += static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, c, 0));
    cell.right = cell.left + static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
    return cell;
}

// A click on the centre of the cell, as the user gives it; true once the
// list has taken it (its row selected).
inline bool ClickCell(DWORD process, HWND list, int row, int column)
{
    const RECT cell = CellRect(process, list, row, column);
    const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(list, WM_LBUTTONUP, 0, at);
    return WaitFor([&] { return IsSelected(list, row); });
}

// A click on the row's label as the mouse gives it (the list takes the
// keyboard and the row), then the key pressed as the keyboard gives it.
inline bool ClickRowThenPress(const InstalledProgram& program, HWND list, int row, WORD key)
{
    SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
    RECT item{};
    item.left = LVIR_LABEL;
    if (!SendLent(program.Id(), list, LVM_GETITEMRECT, row, item)) return false;
    modal::ClickAt(list, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    if (!WaitFor([&] { return FocusOf(list) == list && IsSelected(list, row); })) return false;
    modal::PressKey(key);
    return true;
}

// The row clicked and the key pressed, as a user chooses a lap in the Data
// dock; true once the row shows the choice.
inline bool ChooseRow(const InstalledProgram& program, HWND list, int row, WORD key)
{
    const std::vector<std::wstring> before = RowTexts(program, list, row);
    return ClickRowThenPress(program, list, row, key) &&
           WaitFor([&] { return RowTexts(program, list, row) != before; });
}

// The program has handled everything it had been sent and posted before: a
// message sent to it comes back once its thread looks for messages again.
inline void Settle(const InstalledProgram& program)
{
    SendMessageTimeoutW(program.Main(), WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, nullptr);
}

// A choice of a selection as a session saves it: the log's file and the
// lap's name.
struct Choice {
    std::wstring kind, file, name;
    bool operator==(const Choice&) const = default;
};

inline void PrintTo(const Choice& choice, std::ostream* out)
{
    *out << Narrow(choice.kind + L" " + choice.file + L" " + choice.name);
}

inline std::wstring Attribute(const std::string& element, const std::string& name)
{
    const std::string key = " " + name + "=\"";
    const size_t at = element.find(key);
    if (at == std::string::npos) return {};
    const size_t from = at + key.size();
    return Widen(element.substr(from, element.find('"', from) - from));
}

// The choices of the Laps panel in the saved analysis file, by selection.
inline std::vector<Choice> SavedChoices(const std::string& analysis, const char* panelName = "Laps")
{
    std::vector<Choice> choices;
    const size_t panel = analysis.find(std::string("<") + panelName, analysis.find("<DataSelect"));
    const size_t end = analysis.find(std::string("</") + panelName + ">", panel);
    if (panel == std::string::npos || end == std::string::npos) return choices;
    for (const char* kind : {"Main", "Reference", "Overlay"}) {
        const size_t open = analysis.find(std::string("<") + kind + ">", panel);
        if (open == std::string::npos || open > end) continue;
        const size_t close = analysis.find(std::string("</") + kind + ">", open);
        for (size_t range = analysis.find("<Range ", open); range < close; range = analysis.find("<Range ", range + 1)) {
            const std::string element = analysis.substr(range, analysis.find('>', range) - range);
            std::wstring file = Attribute(element, "File");
            file = file.substr(file.find_last_of(L'\\') + 1);
            std::wstring name = Attribute(element, "Name");
            choices.push_back({std::wstring(kind, kind + strlen(kind)), file, name.substr(0, name.find(L','))});
        }
    }
    return choices;
}

// The project's analysis file.
inline std::wstring AnalysisFile(const std::wstring& project)
{
    return ProjectsFolder() + L"\\" + project + L"\\Analysis\\Analysis.vxlanl";
}

// File > Save Project once the program has done what it was given; the
// analysis file as written then.
inline std::string SaveAndRead(const InstalledProgram& program, const std::wstring& project)
{
    const std::wstring file = AnalysisFile(project);
    Settle(program);
    const ULONGLONG before = WrittenAt(file);
    program.Command(ID_FILE_SAVE_PROJECT);
    if (!WaitFor([&] { return WrittenAt(file) != before; })) return {};
    Settle(program);
    return ReadFileBytes(file);
}

} // namespace installed_program

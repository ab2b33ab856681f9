#pragma once
// The installed program's dialogs answered from outside: a window waited
// for by its caption, its controls found by their labels, and the program's
// commands that run through them (the track editor, the details, the lap
// editor, the channel editor), each given as a user gives it.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "InstalledDataDock.h"
#include "ModalDialogs.h"
#include "analysis/profile/ProfileCommands.h"

namespace installed_program {

// Hidden or gone.
inline bool WaitGone(HWND window)
{
    return WaitFor([&] { return !IsWindow(window) || !IsWindowVisible(window); });
}

// A modal dialog's loop has ended only once its window is destroyed: hidden,
// it may still take the next command.
inline bool WaitEnded(HWND window)
{
    return WaitFor([&] { return !IsWindow(window); });
}

// The program's visible top-level window whose caption starts so, once it
// shows; null when none came.
inline HWND WaitTop(const InstalledProgram& program, const std::wstring& caption)
{
    HWND window = nullptr;
    WaitFor([&] { return (window = TopWindow(program.Id(), caption)) != nullptr; });
    return window;
}

// A label as it reads, without the '&' of its access key.
inline std::wstring Unmarked(std::wstring text)
{
    std::erase(text, L'&');
    return text;
}

// A visible control of the class whose label reads so (access keys aside).
inline HWND Labelled(HWND parent, const std::wstring& className, const std::wstring& label)
{
    for (HWND window : Descendants(parent, className))
        if (IsWindowVisible(window) && Unmarked(TextOf(window)) == label) return window;
    return nullptr;
}

inline HWND ButtonOf(HWND dialog, const wchar_t* label)
{
    for (const wchar_t* kind : {L"VxlButton", L"Button"})
        if (HWND button = VisibleDescendant(dialog, kind, label)) return button;
    return nullptr;
}

// The control laid out after the label (a layout creates a row's controls in
// order, so the label's next sibling is its field).
inline HWND FieldOf(HWND dialog, const std::wstring& label)
{
    HWND text = Labelled(dialog, L"VxlStatic", label);
    return text ? GetWindow(text, GW_HWNDNEXT) : nullptr;
}

// A click of the button, as the button itself takes it.
inline bool Press(HWND button)
{
    if (!button || !IsWindowEnabled(button)) return false;
    PostMessageW(button, BM_CLICK, 0, 0);
    return true;
}

// The dialog's button of that label pressed and the dialog's loop ended.
inline bool PressAndEnd(HWND dialog, const wchar_t* label)
{
    return Press(ButtonOf(dialog, label)) && WaitEnded(dialog);
}

// The text typed over what an edit box holds.
inline bool SetText(HWND edit, const std::wstring& text)
{
    return edit && SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                                       5000, nullptr) &&
           TextOf(edit) == text;
}

// A message box of the program's answered with the button (IDYES, IDOK...);
// true once it has gone. Its text when asked for; the dialog it stands over
// when that has the same caption.
inline bool AnswerBox(const InstalledProgram& program, const std::wstring& caption, int button,
                      std::wstring* text = nullptr, HWND over = nullptr)
{
    HWND box = nullptr;
    if (!WaitFor([&] {
            for (HWND window : TopWindows(program.Id()))
                if (window != over && ClassOf(window) == L"#32770" && TextOf(window) == caption &&
                    GetDlgItem(window, button))
                    box = window;
            return box != nullptr;
        }))
        return false;
    if (text)
        for (HWND label : Descendants(box, L"Static")) *text += TextOf(label);
    PostMessageW(box, WM_COMMAND, button, 0);
    return WaitEnded(box);
}

// The rows of a list selected as a click selects one, in memory lent in the
// program's own process.
inline bool SelectRow(const InstalledProgram& program, HWND list, int row)
{
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    LVITEMW chosen{};
    chosen.stateMask = chosen.state = LVIS_SELECTED | LVIS_FOCUSED;
    return row >= 0 && SendLent(program.Id(), list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), none) &&
           SendLent(program.Id(), list, LVM_SETITEMSTATE, row, chosen) && WaitFor([&] { return IsSelected(list, row); });
}

inline int RowOf(const InstalledProgram& program, HWND list, const std::wstring& text, int column = 0)
{
    const std::vector<std::wstring> rows = Rows(program.Id(), list, column);
    for (size_t row = 0; row < rows.size(); ++row)
        if (rows[row] == text) return static_cast<int>(row);
    return -1;
}

// The image a row of the list shows beside its text (-1 for none).
inline int RowImage(const InstalledProgram& program, HWND list, int row)
{
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = -1;
    return SendLent(program.Id(), list, LVM_GETITEMW, 0, item) ? item.iImage : -1;
}

// The item of a combo box whose text holds the part, chosen as a pick from
// its list does: the selection, then the change told to the box's parent.
inline bool ChooseItem(HWND combo, const std::wstring& part)
{
    const int count = combo ? static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0)) : 0;
    for (int item = 0; item < count; ++item) {
        // The system carries the item's text across to this process.
        wchar_t text[256] = {};
        if (SendMessageW(combo, CB_GETLBTEXTLEN, item, 0) >= 256) continue;
        SendMessageW(combo, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text));
        if (std::wstring(text).find(part) == std::wstring::npos) continue;
        SendMessageW(combo, CB_SETCURSEL, item, 0);
        SendMessageTimeoutW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(combo), SMTO_ABORTIFHUNG, 5000, nullptr);
        return TextOf(combo).find(part) != std::wstring::npos;
    }
    return false;
}

// A page of a paged dialog shown by a click on its tab.
inline bool ShowPage(const InstalledProgram& program, HWND dialog, const std::wstring& page)
{
    struct Tab {
        TCITEMW item;
        wchar_t text[64];
    };
    for (HWND tabs : Descendants(dialog, L"VxlTabPanel")) {
        const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
        for (int index = 0; index < count; ++index) {
            Tab tab{};
            tab.item.mask = TCIF_TEXT;
            tab.item.cchTextMax = 64;
            const bool read = SendLent<Tab>(program.Id(), tabs, TCM_GETITEMW, index, tab, [](Tab& t, char* lent) {
                t.item.pszText = reinterpret_cast<wchar_t*>(lent + offsetof(Tab, text));
            });
            if (!read || Unmarked(tab.text) != page) continue;
            RECT place{};
            SendLent(program.Id(), tabs, TCM_GETITEMRECT, index, place);
            const LPARAM at = MAKELPARAM((place.left + place.right) / 2, (place.top + place.bottom) / 2);
            PostMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
            PostMessageW(tabs, WM_LBUTTONUP, 0, at);
            return WaitFor([&] { return SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == index; });
        }
    }
    return false;
}

// The check box of that label set as the user sets it (a click when it
// differs).
inline bool SetCheck(HWND dialog, const std::wstring& label, bool checked)
{
    HWND box = Labelled(dialog, L"VxlCheckableButton", label);
    if (!box) return false;
    const auto shown = [&] { return (SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED) == checked; };
    if (!shown()) Press(box);
    return WaitFor(shown, 10000);
}

// Tools > Track Editor..., then what the steps do in it and OK; true once
// its loop has ended (the logs divided anew).
inline bool TrackEditorOK(const InstalledProgram& program, const std::function<bool(HWND editor)>& steps = {})
{
    program.Command(profile_cmd::kTrackEditor);
    HWND editor = WaitTop(program, L"Track Editor");
    if (!editor) return false;
    if (steps && !steps(editor)) return false;
    PostMessageW(editor, WM_COMMAND, IDOK, 0);
    return WaitEnded(editor);
}

// In the track editor: Generate Sections..., accepted as it opens.
inline bool GenerateSections(const InstalledProgram& program, HWND editor)
{
    if (!Press(VisibleDescendant(editor, L"VxlButton", L"Generate S&ections..."))) return false;
    HWND dialog = WaitTop(program, L"Generate Sections");
    if (!dialog) return false;
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return WaitEnded(dialog);
}

// Tools > Details: the detail of that row in the first log's column (the
// log that holds Main) edited to the value.
inline bool EditDetail(const InstalledProgram& program, const std::wstring& detail, const std::wstring& value)
{
    program.Command(profile_cmd::kDetails);
    HWND dialog = WaitTop(program, L"Details");
    if (!dialog) return false;
    HWND list = nullptr;
    int row = -1;
    if (!WaitFor([&] {
            for (const wchar_t* kind : {L"VxlListView", L"SysListView32"})
                if (!list) list = VisibleDescendant(dialog, kind);
            return list && (row = RowOf(program, list, detail)) >= 0;
        }))
        return false;
    if (!ClickCell(program.Id(), list, row, 1)) return false;
    HWND edit = ButtonOf(dialog, L"&Edit...");
    if (!edit || !WaitFor([&] { return IsWindowEnabled(edit) != FALSE; }) || !Press(edit)) return false;
    HWND editor = WaitTop(program, L"Details Editor");
    HWND field = nullptr;
    if (!editor || !WaitFor([&] { return (field = FocusOf(editor)) != nullptr && IsChild(editor, field); })) return false;
    if (!SetText(field, value)) return false;
    PostMessageW(editor, WM_COMMAND, IDOK, 0);
    if (!WaitEnded(editor)) return false;
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return WaitEnded(dialog);
}

// Data > Insert Beacon a few cursor steps into the Main lap: the lap ends
// there and the laps after it are numbered on.
inline void InsertBeaconInMainLap(const InstalledProgram& program)
{
    for (int step = 0; step < 5; ++step) program.Command(profile_cmd::kCursorRightFast);
    program.Command(profile_cmd::kInsertBeacon);
}

// Tools > Channel Editor: the channel's row edited in its properties by the
// steps, OK there, and the editor closed.
inline bool EditChannel(const InstalledProgram& program, const std::wstring& channel,
                        const std::function<bool(HWND properties)>& steps)
{
    program.Command(profile_cmd::kChannelEditor);
    HWND editor = WaitTop(program, L"Channel Editor");
    HWND list = editor ? VisibleDescendant(editor, L"VxlListView") : nullptr;
    int row = -1;
    if (!list || !WaitFor([&] { return (row = RowOf(program, list, channel)) >= 0; }) || !SelectRow(program, list, row) ||
        !Press(ButtonOf(editor, L"&Edit...")))
        return false;
    HWND properties = WaitTop(program, L"Channel Properties");
    if (!properties || !steps(properties)) return false;
    PostMessageW(properties, WM_COMMAND, IDOK, 0);
    if (!WaitEnded(properties)) return false;
    PostMessageW(editor, WM_COMMAND, IDOK, 0);
    return WaitEnded(editor);
}

} // namespace installed_program

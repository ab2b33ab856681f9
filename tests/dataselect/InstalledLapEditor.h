#pragma once
// The installed program's lap and stage editors driven from outside: the
// editor opened from its Tools command, a row chosen in its list and a
// button of its page pressed, with the dialogs and questions that follow
// answered as a user answers them.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "InstalledTools.h"

namespace installed_program {

// The editor's kinds: the circuit's laps and beacons, the rally's stages.
struct RangeEditorKind {
    int command;
    const wchar_t* caption;
    const wchar_t* rangesPage;   // the page of the ranges and its questions' caption
    const wchar_t* markersPage;  // the page of the markers, or null
    const wchar_t* editCaption;  // the caption of a range's edit dialog
};

inline const RangeEditorKind kLapEditor = {profile_cmd::kLapEditor, L"Lap Editor", L"Laps", L"Beacons", L"Edit Lap"};

// The label of the range edit dialog's trusted box.
inline constexpr const wchar_t* kTrustedBox = L"Trust for autoscale and report calculations";
// The image a trusted range's row shows.
inline constexpr int kTrustedImage = 0;

class RangeEditor {
public:
    RangeEditor(const InstalledProgram& program, const RangeEditorKind& kind) : m_program(program), m_kind(kind)
    {
        program.Command(kind.command);
        m_dialog = WaitTop(program, kind.caption);
        if (m_dialog) WaitFor([&] { return (m_list = PageList()) && SendMessageW(m_list, LVM_GETITEMCOUNT, 0, 0) > 0; });
    }
    ~RangeEditor() { Close(); }
    RangeEditor(const RangeEditor&) = delete;
    RangeEditor& operator=(const RangeEditor&) = delete;

    bool IsOpen() const { return m_dialog && m_list; }

    // The rows of the shown page: their names and whether each shows the
    // trusted mark.
    std::vector<std::pair<std::wstring, bool>> Rows() const
    {
        std::vector<std::pair<std::wstring, bool>> rows;
        const std::vector<std::wstring> names = installed_program::Rows(m_program.Id(), m_list);
        for (size_t row = 0; row < names.size(); ++row)
            rows.emplace_back(names[row], RowImage(m_program, m_list, static_cast<int>(row)) == kTrustedImage);
        return rows;
    }

    bool Choose(const std::wstring& name) { return SelectRow(m_program, m_list, RowOf(m_program, m_list, name)); }

    // The row of the marker page whose name ends with a number no other
    // row has and higher than all others (the marker inserted last; logged
    // markers may share one number).
    bool ChooseNewestMarker()
    {
        const std::vector<std::wstring> names = installed_program::Rows(m_program.Id(), m_list);
        const auto number = [](const std::wstring& name) {
            const size_t dot = name.find_last_of(L'.');
            return dot == std::wstring::npos ? -1 : _wtoi(name.c_str() + dot + 1);
        };
        int newest = -1, highest = -1, alike = 0;
        for (size_t row = 0; row < names.size(); ++row) {
            const int n = number(names[row]);
            if (n > highest) highest = n, newest = static_cast<int>(row), alike = 1;
            else if (n == highest) ++alike;
        }
        return alike == 1 && SelectRow(m_program, m_list, newest);
    }

    bool ShowPage(const wchar_t* page)
    {
        if (!installed_program::ShowPage(m_program, m_dialog, page)) return false;
        return WaitFor([&] { return (m_list = PageList()) != nullptr; });
    }

    // The page's button pressed; a dialog it opens is answered by the steps.
    bool Press(const wchar_t* button) { return installed_program::Press(ButtonOf(m_dialog, button)); }

    // Edit...: the chosen range's trusted box set so, OK.
    bool EditTrusted(const std::wstring& range, bool trusted)
    {
        if (!Choose(range) || !Press(L"&Edit...")) return false;
        HWND edit = WaitTop(m_program, m_kind.editCaption);
        if (!edit || !SetCheck(edit, kTrustedBox, trusted)) return false;
        PostMessageW(edit, WM_COMMAND, IDOK, 0);
        return WaitEnded(edit) && Refilled();
    }

    // Edit..., OK as it opens.
    bool EditUnchanged(const std::wstring& range)
    {
        if (!Choose(range) || !Press(L"&Edit...")) return false;
        HWND edit = WaitTop(m_program, m_kind.editCaption);
        if (!edit) return false;
        PostMessageW(edit, WM_COMMAND, IDOK, 0);
        return WaitEnded(edit) && Refilled();
    }

    // The marker page's Edit... on the row, OK in the marker's dialog as it
    // opens.
    bool EditMarkerUnchanged(int row)
    {
        if (!SelectRow(m_program, m_list, row) || !Press(L"&Edit...")) return false;
        HWND edit = WaitTop(m_program, L"Marker Properties");
        if (!edit) return false;
        PostMessageW(edit, WM_COMMAND, IDOK, 0);
        return WaitEnded(edit) && Refilled();
    }

    // Insert...: the times typed after the chosen lap's start, one a line.
    bool InsertTimes(const std::wstring& range, const std::wstring& times)
    {
        if (!Choose(range) || !Press(L"&Insert...")) return false;
        HWND insert = WaitTop(m_program, L"Insert Lap(s)");
        HWND field = nullptr;
        if (!insert || !WaitFor([&] { return (field = FocusOf(insert)) != nullptr && IsChild(insert, field); }) ||
            !SetText(field, times))
            return false;
        PostMessageW(insert, WM_COMMAND, IDOK, 0);
        return WaitEnded(insert) && Refilled();
    }

    // Remove, and Yes to the question on the page's caption.
    bool Remove(const std::wstring& range)
    {
        return Choose(range) && RemoveChosen();
    }

    bool RemoveChosen()
    {
        const wchar_t* page = m_list == RangesList() ? m_kind.rangesPage : m_kind.markersPage;
        return Press(L"&Remove") && AnswerBox(m_program, page, IDYES) && Refilled();
    }

    bool Restore() { return Press(L"Res&tore") && AnswerBox(m_program, m_kind.rangesPage, IDYES) && Refilled(); }

    // Auto Insert..., Execute with the distance it proposes; its word on
    // the beacons inserted taken.
    bool AutoInsert()
    {
        if (!Press(L"&Auto Insert...")) return false;
        HWND dialog = WaitTop(m_program, L"Auto Insert Beacons");
        if (!dialog) return false;
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        // "No beacons were inserted." when the logged beacons lie close
        // enough; the dialog closes after it either way.
        WaitFor([&] {
            for (HWND window : TopWindows(m_program.Id()))
                if (window != dialog && ClassOf(window) == L"#32770" && TextOf(window) == L"Auto Insert Beacons") {
                    PostMessageW(window, WM_COMMAND, IDOK, 0);
                    return true;
                }
            return !IsWindow(dialog);
        });
        return WaitEnded(dialog) && Refilled();
    }

    // The marker page's Insert...: a marker at the cursor, OK as proposed.
    bool InsertMarkerAtCursor()
    {
        if (!Press(L"&Insert...")) return false;
        HWND marker = WaitTop(m_program, L"Insert Lap(s)");
        if (!marker) return false;
        PostMessageW(marker, WM_COMMAND, IDOK, 0);
        return WaitEnded(marker) && Refilled();
    }

    // Close; true once the editor's loop has ended (the program has divided
    // the logs anew and redrawn).
    bool Close()
    {
        if (!m_dialog) return true;
        HWND dialog = std::exchange(m_dialog, nullptr);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return WaitEnded(dialog);
    }

private:
    HWND RangesList() const
    {
        HWND page = m_dialog ? VisibleDescendant(m_dialog, L"VxlView", m_kind.rangesPage) : nullptr;
        return page ? VisibleDescendant(page, L"VxlListView") : nullptr;
    }
    HWND PageList() const
    {
        for (HWND page : Descendants(m_dialog, L"VxlView"))
            if (IsWindowVisible(page))
                if (HWND list = VisibleDescendant(page, L"VxlListView")) return list;
        return nullptr;
    }
    // The page fills its list anew after a change: the program has handled
    // the change once it answers again.
    bool Refilled() const
    {
        Settle(m_program);
        return IsWindow(m_dialog) != FALSE;
    }

    const InstalledProgram& m_program;
    const RangeEditorKind& m_kind;
    HWND m_dialog = nullptr;
    HWND m_list = nullptr;
};

} // namespace installed_program

#pragma once
// The installed program as a user meets it: build\install\Vexlo.exe started
// as scripts/run.sh starts it (its own folder, nothing copied, the sample
// logs where the Open Log File dialog looks first), driven from outside
// through its windows only: the new-project wizard, the Open Log File
// dialog, the Add menu, the Channels dock and the status bar.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Installation.h"
#include "ModalDialogs.h"
#include "ProgramWindows.h"
#include "ScreenPicture.h"
// The program's own command ids.
#include "analysis/profile/ProfileCommands.h"
#include "dataselect/DataSelectCommands.h"
#include "display/window/CustomControl.h"
#include "host/mainframe/MainFrameResources.h"

namespace installed_program {

using namespace program_windows;

// The descendants of the window whose class is that (and, when given,
// whose text is that).
inline std::vector<HWND> Descendants(HWND parent, const std::wstring& className, const wchar_t* text = nullptr)
{
    struct Search {
        std::wstring className;
        const wchar_t* text;
        std::vector<HWND> found;
    } search{className, text, {}};
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            if (_wcsicmp(ClassOf(window).c_str(), s->className.c_str()) == 0 && (!s->text || TextOf(window) == s->text))
                s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline HWND VisibleDescendant(HWND parent, const std::wstring& className, const wchar_t* text = nullptr)
{
    for (HWND window : Descendants(parent, className, text))
        if (IsWindowVisible(window)) return window;
    return nullptr;
}

// The window with the keyboard focus in the thread that owns the window.
inline HWND FocusOf(HWND window)
{
    GUITHREADINFO info{sizeof(info)};
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

inline void PostKey(HWND window, UINT key)
{
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

// The program, started from the installation as scripts/run.sh starts it.
class InstalledProgram {
public:
    explicit InstalledProgram(const std::wstring& argument = L"")
    {
        std::wstring commandLine = L"\"" + InstalledFile(L"Vexlo.exe") + L"\"";
        if (!argument.empty()) commandLine += L" \"" + argument + L"\"";
        STARTUPINFOW startup{sizeof(startup)};
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            InstallationFolder().c_str(), &startup, &m_process))
            return;
        WaitFor([&] {
            for (HWND window : TopWindows(m_process.dwProcessId))
                if (ClassOf(window) == L"VxlDockFrame") m_main = window;
            return m_main != nullptr || WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0;
        });
    }
    ~InstalledProgram()
    {
        if (!m_process.hProcess) return;
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(m_process.hProcess, 99);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    InstalledProgram(const InstalledProgram&) = delete;
    InstalledProgram& operator=(const InstalledProgram&) = delete;

    HWND Main() const { return m_main; }
    DWORD Id() const { return m_process.dwProcessId; }
    bool Ended() const { return !m_process.hProcess || WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0; }
    void Command(UINT id) const { PostMessageW(m_main, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // Closing the window saves the open project and ends the program.
    bool Close()
    {
        PostMessageW(m_main, WM_CLOSE, 0, 0);
        return WaitForSingleObject(m_process.hProcess, kPatienceMs) == WAIT_OBJECT_0;
    }

private:
    PROCESS_INFORMATION m_process{};
    HWND m_main = nullptr;
};

struct Road {
    const wchar_t* profile;   // the shipped profile's name in the wizard
    const wchar_t* log;       // the sample log it opens
    const wchar_t* channel;   // a channel of the log, as the Channels dock lists it
};

inline const Road kRoads[] = {
    {L"Circuit", L"Brandmoor Practice 1.ld", L"Engine RPM"},
    {L"Drag", L"Dragway Run 1.ld", L"Ground Speed"},
    {L"Engine", L"Brandmoor Practice 1.ld", L"Engine Temp"},
    {L"Rally", L"Brandmoor Practice 1.ld", L"Throttle Pos"},
};

// Sends the message to a window of the program with lParam pointing at a
// copy of the data lent in the program's own memory (a pointer of this
// process means nothing there), and reads the copy back; prepare may point
// members into the copy, given its address there. False when it was not
// answered.
template <class Data>
bool SendLent(DWORD process, HWND window, UINT message, WPARAM wParam, Data& data,
              const std::function<void(Data&, char* lent)>& prepare = {}, LRESULT* answer = nullptr)
{
    HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (!target) return false;
    bool answered = false;
    if (void* lent = VirtualAllocEx(target, nullptr, sizeof(Data), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {
        if (prepare) prepare(data, static_cast<char*>(lent));
        answered = WriteProcessMemory(target, lent, &data, sizeof(data), nullptr) &&
                   SendMessageTimeoutW(window, message, wParam, reinterpret_cast<LPARAM>(lent), SMTO_ABORTIFHUNG, 5000,
                                       reinterpret_cast<PDWORD_PTR>(answer)) &&
                   ReadProcessMemory(target, lent, &data, sizeof(data), nullptr);
        VirtualFreeEx(target, lent, 0, MEM_RELEASE);
    }
    CloseHandle(target);
    return answered;
}

// The text a control of the program answers into the record of a text
// query (a list view's, tree view's or header's item, all of which point at
// their text with pszText), lent with its buffer in the program's memory.
template <class Record>
std::wstring LentText(DWORD process, HWND control, UINT message, WPARAM wParam, const Record& record)
{
    constexpr int kChars = 260;
    struct Query {
        Record record;
        wchar_t text[kChars];
    } query{record, {}};
    query.record.cchTextMax = kChars;
    const bool answered = SendLent<Query>(process, control, message, wParam, query, [](Query& q, char* lent) {
        q.record.pszText = reinterpret_cast<wchar_t*>(lent + offsetof(Query, text));
    });
    if (!answered) return {};
    query.text[kChars - 1] = 0;
    return query.text;
}

// A cell of the program's list view.
inline std::wstring CellText(DWORD process, HWND list, int item, int column)
{
    LVITEMW cell{};
    cell.iSubItem = column;
    return LentText(process, list, LVM_GETITEMTEXTW, item, cell);
}

// Every cell of the row of the program's list, column by column.
inline std::vector<std::wstring> RowTexts(const InstalledProgram& program, HWND list, int row)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    std::vector<std::wstring> texts;
    for (int column = 0; column < columns; ++column) texts.push_back(CellText(program.Id(), list, row, column));
    return texts;
}

// The row of the program's list that shows that file name in any column,
// or -1.
inline int RowOfFile(DWORD process, HWND list, const std::wstring& fileName)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (CellText(process, list, row, column) == fileName) return row;
    return -1;
}

// The wizard, answered as a user answers it: Next to the profiles, the
// profile typed, Next to the name (the proposal kept), Next, Finish. The
// name proposed, once the wizard is gone, or empty; when given, finished
// receives the moment Finish was pressed.
inline std::wstring FinishNewProjectWizard(const InstalledProgram& program, const Road& road, ULONGLONG* finished = nullptr)
{
    HWND wizard = nullptr;
    if (!WaitFor([&] { return (wizard = TopWindow(program.Id(), L"New Project")) != nullptr; })) return {};
    auto page = [&] { return reinterpret_cast<HWND>(SendMessageW(wizard, PSM_GETCURRENTPAGEHWND, 0, 0)); };
    auto next = [&](const std::function<bool(HWND)>& arrived) {
        HWND before = page();
        PostMessageW(wizard, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
        return WaitFor([&] { return page() != before && arrived(page()); });
    };
    HWND list = nullptr;
    if (!next([&](HWND p) { return (list = VisibleDescendant(p, WC_LISTVIEWW)) || (list = VisibleDescendant(p, L"VxlListView")); }))
        return {};
    // Typed, the list finds the profile by its name.
    PostMessageW(list, WM_CHAR, road.profile[0], 1);
    if (!WaitFor([&] { return SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) == 1; })) return {};
    // The name page proposes the profile's next free project name.
    std::wstring proposed;
    if (!next([&](HWND p) {
            for (const wchar_t* kind : {L"VxlEdit", L"Edit"})
                for (HWND edit : Descendants(p, kind))
                    if (TextOf(edit).rfind(road.profile, 0) == 0) proposed = TextOf(edit);
            return !proposed.empty();
        }))
        return {};
    if (!next([](HWND) { return true; })) return {};
    if (finished) *finished = GetTickCount64();
    PostMessageW(wizard, PSM_PRESSBUTTON, PSBTN_FINISH, 0);
    if (!WaitFor([&] { return !IsWindow(wizard) || !IsWindowVisible(wizard); })) return {};
    return proposed;
}

// The wizard answered as above, and the new project current. The project's
// name, or empty. With a time given, it receives how long the program took
// from Finish to the new project's title (the old project, if any, closed
// on the way).
inline std::wstring MakeProject(const InstalledProgram& program, const Road& road, ULONGLONG* finishToTitleMs = nullptr)
{
    ULONGLONG finished = 0;
    const std::wstring proposed = FinishNewProjectWizard(program, road, &finished);
    if (proposed.empty()) return {};
    if (!WaitFor([&] { return TextOf(program.Main()).find(proposed) != std::wstring::npos; })) return {};
    if (finishToTitleMs) *finishToTitleMs = GetTickCount64() - finished;
    return proposed;
}

// File > Open Log File...: the list has the focus; the log of that file
// name is reached with the keys (Home, then Down to its row) and Open opens
// it; true once the Data dock lists rows. The list as the dialog first shows
// it goes to the check, when there is one.
inline bool OpenLog(const InstalledProgram& program, const std::wstring& log,
                    const std::function<void(HWND list)>& checkFirstShown = {})
{
    program.Command(dataselect_cmd::kOpenLogFile);
    HWND dialog = nullptr;
    if (!WaitFor([&] { return (dialog = TopWindow(program.Id(), L"Open Log File - ")) != nullptr; })) return false;
    HWND list = nullptr;
    int row = -1;
    // The folder is read after the dialog shows; then the list has the focus.
    if (!WaitFor([&] {
            list = FocusOf(dialog);
            return list && IsChild(dialog, list) && (row = RowOfFile(program.Id(), list, log)) >= 0;
        })) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return false;
    }
    if (checkFirstShown) checkFirstShown(list);
    // A move of the focus selects the road's log alone.
    PostKey(list, VK_END);
    PostKey(list, VK_HOME);
    for (int i = 0; i < row; ++i) PostKey(list, VK_DOWN);
    if (!WaitFor([&] {
            return SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) == 1 &&
                   SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == row;
        })) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return false;
    }
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    if (!WaitFor([&] { return !IsWindow(dialog); })) return false;
    return WaitFor([&] {
        HWND data = VisibleDescendant(program.Main(), L"VexloDataSelectControl");
        HWND rows = data ? VisibleDescendant(data, WC_LISTVIEWW) : nullptr;
        return rows && SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0) > 0;
    });
}

// The sample log the Open Log File dialog starts with in a project of the
// road's kind: the newest of the logs of that kind. devtools/samplelogs
// writes the practice sessions on 14/05/2023 (the second at 14:32:40, after
// the first at 10:05:12) and the drag run, which keeps a run, on
// 21/05/2023. A drag project takes the drag run, a circuit or rally project
// the newest session without a run, an engine project the newest log.
inline const wchar_t* PreselectedSampleLog(const Road& road)
{
    const std::wstring kind = road.profile;
    return kind == L"Circuit" || kind == L"Rally" ? L"Brandmoor Practice 2.ld" : L"Dragway Run 1.ld";
}

// The road's sample log, opened as above.
inline bool OpenSampleLog(const InstalledProgram& program, const Road& road)
{
    return OpenLog(program, road.log, [&](HWND list) {
        // The newest log of the project's kind alone starts selected.
        EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
        EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED),
                  RowOfFile(program.Id(), list, PreselectedSampleLog(road)));
    });
}

// "Load Previous Data with Project": a project opens with its logs.
inline void StoreLoadPreviousData(DWORD on)
{
    RegSetKeyValueW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo\\Orrel\\1.0\\Preferences", L"LoadPrevData", REG_DWORD, &on,
                    sizeof(on));
}

// Whether the window is part of the Values window (its track pane, in
// circuit and rally projects, is a component window too).
inline bool InValuesWindow(HWND window)
{
    for (HWND up = GetParent(window); up; up = GetParent(up))
        if (ClassOf(up) == L"VxlHSplitterPanel") return true;
    return false;
}

// The active worksheet's component on screen (its graph).
inline HWND Graph(const InstalledProgram& program)
{
    for (HWND window : Descendants(program.Main(), L"VxlCustomControl"))
        if (IsWindowVisible(window) && !InValuesWindow(window)) return window;
    return nullptr;
}

// A component of the Add menu; the properties that open with it are closed.
// The new component's window: a visible one that is none of those given.
// The command is sent, not posted: the send returns once the command is done,
// the properties it opens closed, however late they show on a busy machine.
inline HWND AddComponent(const InstalledProgram& program, UINT command, const std::vector<HWND>& existing = {},
                  const std::wstring& capture = L"")
{
    std::atomic<bool> done{false};
    std::thread sender([&] {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(program.Main(), WM_COMMAND, MAKEWPARAM(command, 0), 0, SMTO_NORMAL, kPatienceMs, &result);
        done = true;
    });
    std::vector<HWND> cancelled;
    WaitFor([&] {
        for (HWND window : TopWindows(program.Id()))
            if (window != program.Main() && ClassOf(window) == L"#32770" &&
                std::find(cancelled.begin(), cancelled.end(), window) == cancelled.end()) {
                if (!capture.empty()) {
                    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                    SavePng(window, capture);
                }
                PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
                cancelled.push_back(window);
            }
        return done.load();
    });
    sender.join();
    HWND added = nullptr;
    WaitFor([&] {
        for (HWND window : Descendants(program.Main(), L"VxlCustomControl", nullptr))
            if (std::find(existing.begin(), existing.end(), window) == existing.end() && IsWindowVisible(window) &&
                !InValuesWindow(window))
                added = window;
        return added != nullptr;
    });
    return added;
}

// Add > Time/Distance Graph.
inline HWND AddGraph(const InstalledProgram& program)
{
    return AddComponent(program, profile_cmd::kAddTimeDistance);
}

// The channel's name typed in the Channels dock's search box and Enter
// pressed there: the row of that name goes to the active graph.
inline bool AddChannel(const InstalledProgram& program, const wchar_t* channel)
{
    HWND search = nullptr;
    for (const wchar_t* kind : {L"VxlButton", L"Button"})
        for (HWND clear : Descendants(program.Main(), kind, L"Clear"))
            for (const wchar_t* edit : {L"VxlEdit", L"Edit"})
                if (HWND box = FindWindowExW(GetParent(clear), nullptr, edit, nullptr)) search = box;
    if (!search) return false;
    SendMessageW(search, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(channel));
    HWND list = nullptr;
    for (const wchar_t* kind : {L"VxlListView", L"SysListView32"})
        for (HWND candidate : Descendants(GetParent(search), kind)) list = candidate;
    // The list narrowed to the name before Enter: after another channel was
    // added, the list still shows that one's row for a moment.
    if (!list || !WaitFor([&] {
            return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) > 0 &&
                   CellText(program.Id(), list, 0, 0).find(channel) != std::wstring::npos;
        }))
        return false;
    PostMessageW(search, WM_CHAR, VK_RETURN, 1);
    return true;
}

// The graph, as the screen shows it, draws a trace across most of its
// width (in the trace's colour, not just a changed axis).
inline bool DrawsTrace(const InstalledProgram& program)
{
    return WaitFor(
        [&] {
            HWND graph = Graph(program);
            if (!graph) return false;
            RedrawWindow(graph, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            return ColouredColumnShare(Grab(graph)) > 0.6;
        },
        20000);
}

// The file's last write, or 0 when there is none.
inline ULONGLONG WrittenAt(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// Puts the sample logs where the Open Log File dialog looks first, as
// scripts/run.sh does (a log already there stays, unless the build wrote
// the installation's anew since); anew, whatever a test saved into them.
inline void PlaceSampleLogs(bool anew = false)
{
    const std::wstring folder = L"C:\\Vexlo\\Logged Data";
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    for (const wchar_t* name : {L"Brandmoor Practice 1", L"Brandmoor Practice 2", L"Dragway Run 1"})
        for (const wchar_t* extension : {L".ld", L".ldx"}) {
            const std::wstring from = InstalledFile(L"Sample Logs\\") + name + extension;
            const std::wstring to = folder + L"\\" + name + extension;
            if (anew || WrittenAt(from) > WrittenAt(to)) CopyFileW(from.c_str(), to.c_str(), FALSE);
        }
}

// A preference stored as the program's Options store it; the program reads
// it when it starts.
inline void StorePreference(const wchar_t* name, DWORD value)
{
    RegSetKeyValueW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo\\Orrel\\1.0\\Preferences", name, REG_DWORD, &value,
                    sizeof(value));
}

// The sample logs placed as the installation has them before and after a
// test whose saves write into their side files.
struct SampleLogsPlacedAnew {
    SampleLogsPlacedAnew() { PlaceSampleLogs(true); }
    ~SampleLogsPlacedAnew() { PlaceSampleLogs(true); }
};

// The projects folder the wizard proposes, emptied of this test's projects.
inline std::wstring ProjectsFolder()
{
    wchar_t documents[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, documents);
    return std::wstring(documents) + L"\\Vexlo Projects";
}

// A project made by a test, with everything in its folder.
inline void DeleteProject(const std::wstring& project)
{
    SHFILEOPSTRUCTW remove{};
    const std::wstring from = ProjectsFolder() + L"\\" + project + L'\0';
    remove.wFunc = FO_DELETE;
    remove.pFrom = from.c_str();
    remove.fFlags = FOF_NO_UI;
    SHFileOperationW(&remove);
}

// The installed program with a new project of the road's profile, for the
// steps; then closed, and the project and the settings gone.
inline void InNewProject(const Road& road,
                         const std::function<void(InstalledProgram&, const std::wstring& project)>& steps)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
    PlaceSampleLogs();
    std::wstring project;
    {
        InstalledProgram program;
        ASSERT_TRUE(program.Main());
        project = MakeProject(program, road);
        ASSERT_FALSE(project.empty());
        steps(program, project);
        EXPECT_TRUE(program.Close());
    }
    DeleteProject(project);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
}

// The same with the road's sample log open and View > Values Window given.
inline void InProjectWithASampleLog(const Road& road,
                                    const std::function<void(InstalledProgram&, const std::wstring& project)>& steps)
{
    InNewProject(road, [&](InstalledProgram& program, const std::wstring& project) {
        ASSERT_TRUE(OpenSampleLog(program, road));
        program.Command(profile_cmd::kValuesWindow);
        steps(program, project);
    });
}

inline void InCircuitProjectWithASampleLog(const std::function<void(InstalledProgram&)>& steps)
{
    InProjectWithASampleLog(kRoads[0], [&](InstalledProgram& program, const std::wstring&) { steps(program); });
}

// A report from the Add menu: its properties open on the group it reports
// on ("Report on"). The text shown there once it is filled (empty when it
// stays empty); then Cancel keeps the report.
inline std::wstring ReportGroupOfAddedReport(const InstalledProgram& program, UINT command,
                                             const wchar_t* propertiesCaption)
{
    program.Command(command);
    HWND properties = nullptr;
    if (!WaitFor([&] { return (properties = TopWindow(program.Id(), propertiesCaption)) != nullptr; })) return {};
    HWND reportOn = nullptr;
    WaitFor([&] {
        reportOn = VisibleDescendant(properties, L"VxlEdit");
        return reportOn && !TextOf(reportOn).empty();
    });
    const std::wstring shown = reportOn ? TextOf(reportOn) : L"";
    PostMessageW(properties, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(properties) || !IsWindowVisible(properties); }));
    return shown;
}

// The process's menus on screen (a menu bar's drop-down and any submenu
// opened from it), in no particular order.
inline std::vector<RECT> ShownMenus(DWORD process)
{
    std::vector<RECT> shown;
    for (HWND window : TopWindows(process))
        if (ClassOf(window) == L"#32768") {
            RECT place{};
            GetWindowRect(window, &place);
            shown.push_back(place);
        }
    return shown;
}

// No dialog of the program's is shown.
inline bool NoDialogShown(const InstalledProgram& program)
{
    for (HWND window : TopWindows(program.Id()))
        if (ClassOf(window) == L"#32770") return false;
    return true;
}

// The texts of the program's status bar, part by part. The bar answers into
// memory lent in the program's own process.
inline std::vector<std::wstring> StatusTexts(DWORD process, HWND bar)
{
    std::vector<std::wstring> texts;
    HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (!target) return texts;
    constexpr size_t kChars = 512;
    if (void* lent = VirtualAllocEx(target, nullptr, kChars * sizeof(wchar_t), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {
        const int parts = static_cast<int>(SendMessageW(bar, SB_GETPARTS, 0, 0));
        for (int part = 0; part < parts; ++part) {
            wchar_t text[kChars] = {};
            DWORD_PTR length = 0;
            if (SendMessageTimeoutW(bar, SB_GETTEXTLENGTHW, part, 0, SMTO_ABORTIFHUNG, 5000, &length) &&
                LOWORD(length) < kChars &&
                SendMessageTimeoutW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(lent), SMTO_ABORTIFHUNG, 5000,
                                    nullptr) &&
                ReadProcessMemory(target, lent, text, sizeof(text), nullptr)) {
                text[kChars - 1] = 0;
            }
            texts.push_back(text);
        }
        VirtualFreeEx(target, lent, 0, MEM_RELEASE);
    }
    CloseHandle(target);
    return texts;
}

inline bool StatusNames(DWORD process, HWND bar, const std::wstring& text)
{
    for (const std::wstring& part : StatusTexts(process, bar))
        if (part.find(text) != std::wstring::npos) return true;
    return false;
}

} // namespace installed_program

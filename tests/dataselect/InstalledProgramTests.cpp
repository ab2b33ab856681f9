// The installed program as a user meets it: build\install\Vexlo.exe started
// as scripts/run.sh starts it (its own folder, nothing copied, the sample
// logs where the Open Log File dialog looks first), driven from outside
// through its windows only. The first start runs the new-project wizard; a
// project of each shipped profile gets a sample log and a graph with a
// channel; each project opened again shows its graph drawing that channel.
// The circuit road's screen is saved as installed-road.png beside the test
// program.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "FileBytes.h"
#include "Installation.h"
#include "ProgramWindows.h"
#include "ScreenPicture.h"

namespace {

using namespace program_windows;

// Commands of the program's menus.
constexpr UINT kNewProject = 4501;
constexpr UINT kSaveProject = 4503;
// View > Values Window: the graph is measured over the canvas's whole width.
constexpr UINT kValuesWindow = 13582;
constexpr UINT kOpenLogFile = 13881;
constexpr UINT kAddTimeDistanceGraph = 13672;

// The descendants of the window whose class is that (and, when given,
// whose text is that).
std::vector<HWND> Descendants(HWND parent, const std::wstring& className, const wchar_t* text = nullptr)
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

HWND VisibleDescendant(HWND parent, const std::wstring& className, const wchar_t* text = nullptr)
{
    for (HWND window : Descendants(parent, className, text))
        if (IsWindowVisible(window)) return window;
    return nullptr;
}

// The window with the keyboard focus in the thread that owns the window.
HWND FocusOf(HWND window)
{
    GUITHREADINFO info{sizeof(info)};
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

void PostKey(HWND window, UINT key)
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

const Road kRoads[] = {
    {L"Circuit", L"Brandmoor Practice 1.ld", L"Engine RPM"},
    {L"Drag", L"Dragway Run 1.ld", L"Ground Speed"},
    {L"Engine", L"Brandmoor Practice 1.ld", L"Engine Temp"},
    {L"Rally", L"Brandmoor Practice 1.ld", L"Throttle Pos"},
};

// A cell of the program's list view. The list answers into memory lent in
// the program's own process: a pointer of this process means nothing there.
std::wstring CellText(DWORD process, HWND list, int item, int column)
{
    struct Query {
        LVITEMW item;
        wchar_t text[260];
    };
    HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (!target) return {};
    std::wstring text;
    if (void* lent = VirtualAllocEx(target, nullptr, sizeof(Query), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {
        Query query{};
        query.item.iSubItem = column;
        query.item.cchTextMax = 260;
        query.item.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(lent) + offsetof(Query, text));
        if (WriteProcessMemory(target, lent, &query, sizeof(query), nullptr) &&
            SendMessageTimeoutW(list, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(lent), SMTO_ABORTIFHUNG, 5000,
                                nullptr) &&
            ReadProcessMemory(target, lent, &query, sizeof(query), nullptr)) {
            query.text[259] = 0;
            text = query.text;
        }
        VirtualFreeEx(target, lent, 0, MEM_RELEASE);
    }
    CloseHandle(target);
    return text;
}

// The row of the program's list that shows that file name in any column,
// or -1.
int RowOfFile(DWORD process, HWND list, const std::wstring& fileName)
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
// project's name, or empty. With a time given, it receives how long the
// program took from Finish to the new project's title (the old project, if
// any, closed on the way).
std::wstring MakeProject(const InstalledProgram& program, const Road& road, ULONGLONG* finishToTitleMs = nullptr)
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
    const ULONGLONG finished = GetTickCount64();
    PostMessageW(wizard, PSM_PRESSBUTTON, PSBTN_FINISH, 0);
    if (!WaitFor([&] { return !IsWindow(wizard) || !IsWindowVisible(wizard); })) return {};
    if (!WaitFor([&] { return TextOf(program.Main()).find(proposed) != std::wstring::npos; })) return {};
    if (finishToTitleMs) *finishToTitleMs = GetTickCount64() - finished;
    return proposed;
}

// File > Open Log File...: the list has the focus; the road's log is
// reached with the keys (Home, then Down to its row) and Open opens it;
// true once the Data dock lists its rows.
bool OpenSampleLog(const InstalledProgram& program, const Road& road)
{
    program.Command(kOpenLogFile);
    HWND dialog = nullptr;
    if (!WaitFor([&] { return (dialog = TopWindow(program.Id(), L"Open Log File - ")) != nullptr; })) return false;
    HWND list = nullptr;
    int row = -1;
    // The folder is read after the dialog shows; then the list has the focus.
    if (!WaitFor([&] {
            list = FocusOf(dialog);
            return list && IsChild(dialog, list) && (row = RowOfFile(program.Id(), list, road.log)) >= 0;
        })) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return false;
    }
    // The newest log alone starts selected: the drag run of 21/05/2023 (the
    // practice sessions are of 14/05/2023, as devtools/samplelogs writes them).
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED),
              RowOfFile(program.Id(), list, L"Dragway Run 1.ld"));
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

// The graph of the active worksheet: its component window.
// Whether the window is part of the Values window (its track pane, in
// circuit and rally projects, is a component window too).
bool InValuesWindow(HWND window)
{
    for (HWND up = GetParent(window); up; up = GetParent(up))
        if (ClassOf(up) == L"VxlHSplitterPanel") return true;
    return false;
}

// The worksheet's component on screen.
HWND Graph(const InstalledProgram& program)
{
    for (HWND window : Descendants(program.Main(), L"VxlCustomControl"))
        if (IsWindowVisible(window) && !InValuesWindow(window)) return window;
    return nullptr;
}

// A component of the Add menu; the properties that open with it are closed.
// The new component's window: a visible one that is none of those given.
HWND AddComponent(const InstalledProgram& program, UINT command, const std::vector<HWND>& existing = {},
                  const std::wstring& capture = L"")
{
    program.Command(command);
    HWND added = nullptr;
    if (!WaitFor([&] {
            for (HWND window : Descendants(program.Main(), L"VxlCustomControl", nullptr))
                if (std::find(existing.begin(), existing.end(), window) == existing.end() && IsWindowVisible(window) &&
                    !InValuesWindow(window))
                    added = window;
            return added != nullptr;
        }))
        return nullptr;
    // A property sheet, when the component has one, opens over the frame.
    WaitFor(
        [&] {
            for (HWND window : TopWindows(program.Id()))
                if (window != program.Main() && ClassOf(window) == L"#32770") {
                    if (!capture.empty()) {
                        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                        SavePng(window, capture);
                    }
                    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
                    return true;
                }
            return false;
        },
        3000);
    return added;
}

// Add > Time/Distance Graph.
HWND AddGraph(const InstalledProgram& program)
{
    return AddComponent(program, kAddTimeDistanceGraph);
}

// The channel's name typed in the Channels dock's search box and Enter
// pressed there: the row of that name goes to the active graph.
bool AddChannel(const InstalledProgram& program, const wchar_t* channel)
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
    // The list narrowed to the name before Enter.
    if (!list || !WaitFor([&] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) > 0; })) return false;
    PostMessageW(search, WM_CHAR, VK_RETURN, 1);
    return true;
}

// The graph, as the screen shows it, draws a trace across most of its
// width (in the trace's colour, not just a changed axis).
bool DrawsTrace(const InstalledProgram& program)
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
ULONGLONG WrittenAt(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// Puts the sample logs where the Open Log File dialog looks first, as
// scripts/run.sh does (a log already there stays, unless the build wrote
// the installation's anew since).
void PlaceSampleLogs()
{
    const std::wstring folder = L"C:\\Vexlo\\Logged Data";
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    for (const wchar_t* name : {L"Brandmoor Practice 1", L"Brandmoor Practice 2", L"Dragway Run 1"})
        for (const wchar_t* extension : {L".ld", L".ldx"}) {
            const std::wstring from = InstalledFile(L"Sample Logs\\") + name + extension;
            const std::wstring to = folder + L"\\" + name + extension;
            if (WrittenAt(from) > WrittenAt(to)) CopyFileW(from.c_str(), to.c_str(), FALSE);
        }
}

// The projects folder the wizard proposes, emptied of this test's projects.
std::wstring ProjectsFolder()
{
    wchar_t documents[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, documents);
    return std::wstring(documents) + L"\\Vexlo Projects";
}

// A project made by a test, with everything in its folder.
void DeleteProject(const std::wstring& project)
{
    SHFILEOPSTRUCTW remove{};
    const std::wstring from = ProjectsFolder() + L"\\" + project + L'\0';
    remove.wFunc = FO_DELETE;
    remove.pFrom = from.c_str();
    remove.fFlags = FOF_NO_UI;
    SHFileOperationW(&remove);
}

// The installed program with a new project of the road's profile, its
// sample log open and View > Values Window given, for the steps; then
// closed, and the project and the settings gone.
void InProjectWithASampleLog(const Road& road,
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
        ASSERT_TRUE(OpenSampleLog(program, road));
        program.Command(kValuesWindow);
        steps(program, project);
        EXPECT_TRUE(program.Close());
    }
    DeleteProject(project);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
}

void InCircuitProjectWithASampleLog(const std::function<void(InstalledProgram&)>& steps)
{
    InProjectWithASampleLog(kRoads[0], [&](InstalledProgram& program, const std::wstring&) { steps(program); });
}

} // namespace

TEST(InstalledProgram, MakesAProjectOfEachProfileOpensASampleLogDrawsAChannelAndBringsItBack)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
    PlaceSampleLogs();
    std::vector<std::wstring> projects;
    {
        // The first start runs the wizard by itself; later projects come
        // from File > Project > New Project.
        InstalledProgram program;
        ASSERT_TRUE(program.Main()) << "the installed program showed no window";
        for (const Road& road : kRoads) {
            SCOPED_TRACE(road.profile);
            if (!projects.empty()) program.Command(kNewProject);
            const std::wstring project = MakeProject(program, road);
            ASSERT_FALSE(project.empty()) << "no project made";
            projects.push_back(project);
            ASSERT_TRUE(OpenSampleLog(program, road)) << "the sample log did not open";
            program.Command(kValuesWindow);
            HWND graph = AddGraph(program);
            ASSERT_TRUE(graph) << "no graph";
            RedrawWindow(graph, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            EXPECT_LT(ColouredColumnShare(Grab(graph)), 0.1) << "an empty graph drew a trace";
            ASSERT_TRUE(AddChannel(program, road.channel));
            EXPECT_TRUE(DrawsTrace(program)) << "no trace drawn";
            program.Command(kSaveProject);
        }
        ASSERT_TRUE(program.Close());
    }
    for (size_t i = 0; i < projects.size(); ++i) {
        const Road& road = kRoads[i];
        SCOPED_TRACE(road.profile);
        const std::wstring file = ProjectsFolder() + L"\\" + projects[i] + L"\\Project.vxlprj";
        {
            InstalledProgram program(file);
            ASSERT_TRUE(program.Main());
            ASSERT_TRUE(WaitFor([&] { return TextOf(program.Main()).find(projects[i]) != std::wstring::npos; }));
            // The graph is back; with its log opened again it draws its channel.
            HWND graph = nullptr;
            ASSERT_TRUE(WaitFor([&] { return (graph = Graph(program)) != nullptr; })) << "the graph did not come back";
            ASSERT_TRUE(OpenSampleLog(program, road));
            EXPECT_TRUE(DrawsTrace(program)) << "the graph came back without its channel";
            HWND data = VisibleDescendant(program.Main(), L"VexloDataSelectControl");
            EXPECT_TRUE(data) << "the Data dock is not shown";
            if (i == 0) {
                RECT dock{}, shown{}, both{};
                GetWindowRect(data, &dock);
                GetWindowRect(Graph(program), &shown);
                EXPECT_FALSE(IntersectRect(&both, &dock, &shown)) << "the Data dock covers the graph";
                RedrawWindow(program.Main(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                EXPECT_TRUE(SavePng(program.Main(), InstallationFolder() + L"\\..\\tests\\dataselect\\installed-road.png"));
            }
            ASSERT_TRUE(program.Close());
        }
        // Saved again on leaving, the workbook still holds the graph and its
        // channel.
        const std::wstring workbooks = ProjectsFolder() + L"\\" + projects[i] + L"\\Analysis\\Workbooks\\";
        std::string saved;
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((workbooks + L"*.vxlwkb").c_str(), &found);
        for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found))
            saved += ReadFileBytes(workbooks + found.cFileName);
        if (search != INVALID_HANDLE_VALUE) FindClose(search);
        EXPECT_NE(saved.find("Vexlo.TimeDistance"), std::string::npos) << saved;
        std::wstring channel = road.channel;
        EXPECT_NE(saved.find(std::string(channel.begin(), channel.end())), std::string::npos) << saved;
    }
    for (const std::wstring& project : projects) DeleteProject(project);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
}

// Add > Histogram and Add > FFT in a new project over a sample log: each
// takes a channel from the Channels dock and draws it.
TEST(InstalledProgram, HistogramAndFFTFromTheAddMenuDrawAChannel)
{
    constexpr UINT kAddHistogram = 13683;
    constexpr UINT kAddFft = 13685;
    constexpr UINT kComponentProperties = 6951;
    const Road& road = kRoads[0];
    InCircuitProjectWithASampleLog([&](const InstalledProgram& program) {
        HWND histogram = AddComponent(program, kAddHistogram);
        ASSERT_TRUE(histogram) << "no histogram";
        ASSERT_TRUE(AddChannel(program, road.channel));
        EXPECT_TRUE(WaitFor([&] {
            RedrawWindow(histogram, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            return ColouredColumnShare(Grab(histogram)) > 0.05;
        })) << "the histogram drew no bars";
        // F5: its properties, the channels page listing the bin axis and the channel.
        program.Command(kComponentProperties);
        HWND properties = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            for (HWND window : TopWindows(program.Id()))
                if (ClassOf(window) == L"#32770" && TextOf(window) == L"Histogram Properties") properties = window;
            return properties != nullptr;
        })) << "no histogram properties";
        HWND list = nullptr;
        EXPECT_TRUE(WaitFor([&] {
            for (HWND window : Descendants(properties, L"VxlListView", nullptr))
                if (IsWindowVisible(window)) list = window;
            return list && SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 2;
        })) << "the channels page does not list the bin axis and the channel";
        RedrawWindow(properties, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(SavePng(properties, InstallationFolder() + L"\\..\\tests\\dataselect\\histogram-properties.png"));
        PostMessageW(properties, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(properties) || !IsWindowVisible(properties); }));
        HWND fft = AddComponent(program, kAddFft, {histogram});
        ASSERT_TRUE(fft) << "no FFT";
        ASSERT_TRUE(AddChannel(program, road.channel));
        EXPECT_TRUE(WaitFor([&] {
            RedrawWindow(fft, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            return ColouredColumnShare(Grab(fft)) > 0.05;
        })) << "the FFT drew no spectrum";
        RedrawWindow(program.Main(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(SavePng(program.Main(), InstallationFolder() + L"\\..\\tests\\dataselect\\installed-plots.png"));
        program.Command(kSaveProject);
    });
}

// Add > Mixture Map and Add > Suspension Histogram in a new Circuit project
// over a sample log: each finds the channels its defaults name in the log
// (and in the maths made from it) and draws the log's values: lambda over
// engine speed; the damper velocities' bars. Each is kept as a picture
// beside the test program.
TEST(InstalledProgram, MixtureMapAndSuspensionHistogramDrawTheSampleLogsValues)
{
    struct Component {
        const wchar_t* name;
        UINT command;
    };
    const Component kComponents[] = {
        {L"mixture-map", 13671},
        {L"suspension-histogram", 13684},
    };
    InCircuitProjectWithASampleLog([&](const InstalledProgram& program) {
        std::vector<HWND> added;
        for (const Component& component : kComponents) {
            SCOPED_TRACE(component.name);
            HWND window = AddComponent(program, component.command, added);
            ASSERT_TRUE(window) << "not added";
            added.push_back(window);
            // A new component lies over the others: the screen shows it.
            EXPECT_TRUE(WaitFor(
                [&] {
                    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                    return ColouredColumnShare(Grab(window)) > 0.2;
                },
                30000))
                << "draws none of the log's values";
            EXPECT_TRUE(SavePng(window, InstallationFolder() + L"\\..\\tests\\dataselect\\installed-" + component.name +
                                            L".png"));
        }
    });
}

// Add > Track Report in a new Circuit project over a sample log whose track
// the project has never seen: the track is made from the log's laps as the
// log opens, so the report draws its contour in the colours of its channel
// across the map. The capture is written beside the main road's.
TEST(InstalledProgram, TheTrackReportDrawsTheTrackMadeForAFreshSampleLog)
{
    constexpr UINT kAddTrackReport = 13682;
    InCircuitProjectWithASampleLog([&](const InstalledProgram& program) {
        HWND report = AddComponent(program, kAddTrackReport);
        ASSERT_TRUE(report) << "no track report";
        // Its properties, cancelled as they opened, are gone from the screen.
        EXPECT_TRUE(WaitFor([&] {
            for (HWND window : TopWindows(program.Id()))
                if (ClassOf(window) == L"#32770") return false;
            return true;
        }));
        EXPECT_TRUE(WaitFor(
            [&] {
                RedrawWindow(report, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                return ColouredColumnShare(Grab(report)) > 0.3;
            },
            30000))
            << "no track drawn";
        EXPECT_TRUE(SavePng(report, InstallationFolder() + L"\\..\\tests\\dataselect\\installed-track-report.png"));
    });
}

// Add > Time Report: its properties open on the
// group it reports on ("Report on"), which must be the one expected; Cancel
// keeps the report, whose capture is written beside the main road's.
void AddTimeReportOn(InstalledProgram& program, const std::wstring& group, const wchar_t* capture)
{
    constexpr UINT kAddTimeReport = 13692;
    program.Command(kAddTimeReport);
    HWND properties = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (properties = TopWindow(program.Id(), L"Time Report Properties")) != nullptr; }));
    HWND reportOn = nullptr;
    EXPECT_TRUE(WaitFor([&] {
        reportOn = VisibleDescendant(properties, L"VxlEdit");
        return reportOn && !TextOf(reportOn).empty();
    }));
    EXPECT_EQ(reportOn ? TextOf(reportOn) : L"", group);
    PostMessageW(properties, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(properties) || !IsWindowVisible(properties); }));
    RedrawWindow(program.Main(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(SavePng(program.Main(), InstallationFolder() + L"\\..\\tests\\dataselect\\" + capture));
}

// Tools > Track Editor on the sample session in a new Circuit project:
// Generate Track... and Generate Sections... open with their captions and
// labels and, accepted, divide the circuit; Add > Time Report then reports
// on the track sections of the laps, which the session now holds.
TEST(InstalledProgram, TheTrackEditorDividesTheSampleCircuitForTheTimeReport)
{
    constexpr UINT kTrackEditor = 13567;
    InCircuitProjectWithASampleLog([&](InstalledProgram& program) {
        program.Command(kTrackEditor);
        HWND editor = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (editor = TopWindow(program.Id(), L"Track Editor")) != nullptr; }))
            << "no track editor";
        const struct {
            const wchar_t* button;
            const wchar_t* caption;
            std::vector<std::wstring> texts;
        } steps[] = {
            {L"Generate &Track...", L"Generate Track",
             {L"Source Channels", L"&Distance Channel :", L"&Lateral G Channel :", L"&Inverse Lateral G Channel",
              L"Track Generation Settings", L"Clo&sed circuit", L"C&rossover circuit", L"O&pen circuit"}},
            {L"Generate S&ections...", L"Generate Sections",
             {L"Source Channels", L"Section Category", L"Default", L"Section Generation Settings", L"% of &Peak",
              L"&Absolute value"}},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(step.caption, step.caption + wcslen(step.caption)));
            HWND button = VisibleDescendant(editor, L"VxlButton", step.button);
            ASSERT_TRUE(button) << "no button";
            PostMessageW(button, BM_CLICK, 0, 0);
            HWND dialog = nullptr;
            ASSERT_TRUE(WaitFor([&] { return (dialog = TopWindow(program.Id(), step.caption)) != nullptr; }))
                << "no dialog of that caption";
            std::vector<std::wstring> shown;
            EnumChildWindows(
                dialog,
                [](HWND window, LPARAM context) -> BOOL {
                    reinterpret_cast<std::vector<std::wstring>*>(context)->push_back(TextOf(window));
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&shown));
            for (const std::wstring& text : step.texts)
                EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end())
                    << std::string(text.begin(), text.end());
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); })) << "not generated";
        }
        PostMessageW(editor, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(editor) || !IsWindowVisible(editor); }));

        AddTimeReportOn(program, L"Outings:Laps:Track Sections:Default", L"installed-time-report.png");
        program.Command(kSaveProject);
    });
}

// The sample drag run in a new Drag project: its run and splits come from
// the run kept with the log, so Add > Time Report reports on the splits.
TEST(InstalledProgram, TheTimeReportTimesTheSampleDragRunsSplits)
{
    InProjectWithASampleLog(kRoads[1], [&](InstalledProgram& program, const std::wstring&) {
        AddTimeReportOn(program, L"Splits", L"installed-drag-time-report.png");
        program.Command(kSaveProject);
    });
}

namespace {

// The entries of the Add menu (its Gauge submenu among them) and the project
// kinds that offer each, in the order of kRoads: Circuit, Drag, Engine, Rally.
enum : unsigned { kCircuit = 1, kDrag = 2, kEngine = 4, kRally = 8, kEveryKind = 15 };
const struct AddEntry {
    const wchar_t* name;
    UINT command;
    unsigned kinds;
    bool takesChannel;   // shows the channel the Channels dock hands it
} kAddMenu[] = {
    {L"time-distance", 13672, kEveryKind, true},
    {L"outing", 13678, kEveryKind, false},
    {L"histogram", 13683, kEveryKind, true},
    {L"suspension-histogram", 13684, kCircuit | kRally, false},
    {L"scatter", 13670, kEveryKind, true},
    {L"mixture-map", 13671, kEveryKind, false},
    {L"fft", 13685, kCircuit | kRally | kDrag, true},
    {L"video", 13677, kEveryKind, false},
    {L"track-report", 13682, kCircuit | kRally, false},
    {L"track-position", 13675, kCircuit | kRally, false},
    {L"rainbow-track", 13681, kCircuit | kRally, false},
    {L"time-report", 13692, kCircuit | kDrag, false},
    {L"channel-report", 13691, kEveryKind, false},
    {L"list", 13673, kEveryKind, true},
    {L"numeric-gauge", 13676, kEveryKind, true},
    {L"bar", 13686, kEveryKind, true},
    {L"dial", 13687, kEveryKind, true},
    {L"wheel", 13688, kEveryKind, true},
    {L"light", 13689, kEveryKind, true},
};

// Where a component lies on its worksheet, as shares of the worksheet's
// width and height: the same after reopening whatever the frame's size.
struct Placed {
    double left, top, right, bottom;
};

std::string Listed(const std::vector<Placed>& placed)
{
    std::string text;
    char one[80];
    for (const Placed& p : placed) {
        snprintf(one, sizeof(one), "(%.2f %.2f %.2f %.2f) ", p.left, p.top, p.right, p.bottom);
        text += one;
    }
    return text;
}

// The worksheet's components from the top of the stack down.
std::vector<Placed> Stacking(const InstalledProgram& program)
{
    std::vector<Placed> placed;
    HWND any = Graph(program);
    HWND sheet = any ? GetParent(any) : nullptr;
    if (!sheet) return placed;
    RECT area{};
    GetClientRect(sheet, &area);
    if (area.right <= 0 || area.bottom <= 0) return placed;
    for (HWND child = GetWindow(any, GW_HWNDFIRST); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) != L"VxlCustomControl" || !IsWindowVisible(child)) continue;
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&r), 2);
        placed.push_back({static_cast<double>(r.left) / area.right, static_cast<double>(r.top) / area.bottom,
                          static_cast<double>(r.right) / area.right, static_cast<double>(r.bottom) / area.bottom});
    }
    return placed;
}

bool SameStacking(const std::vector<Placed>& a, const std::vector<Placed>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i].left - b[i].left) > 0.02 || std::abs(a[i].top - b[i].top) > 0.02 ||
            std::abs(a[i].right - b[i].right) > 0.02 || std::abs(a[i].bottom - b[i].bottom) > 0.02)
            return false;
    return true;
}

// The share of the picture, less a frame of 4 pixels round it (where the
// focus is drawn), that differs from its commonest colour: 0 for a window
// that drew one flat colour, or nothing.
double DrawnShare(const Picture& picture)
{
    constexpr int kFrame = 4;
    std::vector<COLORREF> inside;
    for (int y = kFrame; y < picture.height - kFrame; ++y)
        for (int x = kFrame; x < picture.width - kFrame; ++x) inside.push_back(picture.At(x, y));
    if (inside.empty()) return 0;
    std::sort(inside.begin(), inside.end());
    size_t commonest = 0;
    for (size_t i = 0, run = 0; i < inside.size(); ++i) {
        run = i > 0 && inside[i] == inside[i - 1] ? run + 1 : 1;
        commonest = std::max(commonest, run);
    }
    return 1.0 - static_cast<double>(commonest) / inside.size();
}

// No dialog of the program's is shown.
bool NoDialogShown(const InstalledProgram& program)
{
    for (HWND window : TopWindows(program.Id()))
        if (ClassOf(window) == L"#32770") return false;
    return true;
}

// The Values window opens as wide as its columns and its scroll bar, no
// wider, and its tool bar shows picture buttons, each row of them whole
// above the list.
void ExpectValuesWindowFitsItsColumns(const InstalledProgram& program)
{
    // The panel of the values' list and tool bar (a track pane is another).
    HWND list = nullptr, bar = nullptr;
    WaitFor([&] {
        for (HWND values : Descendants(program.Main(), L"VxlHSplitterPanel")) {
            list = IsWindowVisible(values) ? VisibleDescendant(values, WC_LISTVIEWW) : nullptr;
            bar = list ? VisibleDescendant(values, L"VxlToolBar") : nullptr;
            if (bar) return true;
        }
        return false;
    });
    ASSERT_TRUE(list && bar) << "no Values window";
    // The columns are made at the first paint after the log opened.
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    EXPECT_TRUE(WaitFor([&] { return header && SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) >= 2; }));
    const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    int needs = GetSystemMetrics(SM_CXVSCROLL);
    for (int i = 0; i < columns; ++i) needs += static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, i, 0));
    RECT shown{};
    GetWindowRect(list, &shown);
    const int has = shown.right - shown.left;
    EXPECT_GE(has, needs) << "the Values window cuts its columns";
    EXPECT_LE(has, needs + 8) << "the Values window is wider than its columns";
    const LRESULT size = SendMessageW(bar, TB_GETBUTTONSIZE, 0, 0);
    EXPECT_LE(LOWORD(size), 32) << "a tool bar button shows a label instead of its picture";
    RECT barRect{}, listRect{};
    GetWindowRect(bar, &barRect);
    GetWindowRect(list, &listRect);
    const int rows = static_cast<int>(SendMessageW(bar, TB_GETROWS, 0, 0));
    EXPECT_GE(std::min(barRect.bottom, listRect.top) - barRect.top, rows * HIWORD(size))
        << "the list covers the tool bar";
}

} // namespace

// In a new project of each kind over its sample log, every entry of the Add
// menu adds a component that draws; saved and opened again, the project
// shows every component where it was, in the order they were stacked (the
// last added on top). A capture of each component as it was added, and of
// each kind's reopened project, is written beside the main road's.
TEST(InstalledProgram, EveryComponentOfTheAddMenuComesBackInItsStackingOrder)
{
    const std::wstring captures = InstallationFolder() + L"\\..\\tests\\dataselect\\add-menu\\";
    SHCreateDirectoryExW(nullptr, captures.c_str(), nullptr);
    for (size_t kind = 0; kind < std::size(kRoads); ++kind) {
        const Road& road = kRoads[kind];
        SCOPED_TRACE(road.profile);
        InProjectWithASampleLog(road, [&](InstalledProgram& program, const std::wstring& project) {
            // Shown again: the captures show the Values window beside the sheet.
            program.Command(kValuesWindow);
            EXPECT_TRUE(WaitFor([&] { return VisibleDescendant(program.Main(), L"VxlHSplitterPanel") != nullptr; }));
            ExpectValuesWindowFitsItsColumns(program);
            RedrawWindow(program.Main(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            SavePng(program.Main(), captures + road.profile + L"-opened.png");
            std::vector<HWND> added;
            for (const AddEntry& entry : kAddMenu) {
                if (!(entry.kinds & (1u << kind))) continue;
                SCOPED_TRACE(entry.name);
                HWND window = AddComponent(program, entry.command, added,
                                           captures + road.profile + L"-" + entry.name + L"-properties.png");
                EXPECT_TRUE(window) << "not added";
                if (!window) continue;
                added.push_back(window);
                EXPECT_TRUE(WaitFor([&] { return NoDialogShown(program); })) << "its properties stayed open";
                if (entry.takesChannel) {
                    EXPECT_TRUE(AddChannel(program, road.channel));
                }
                // The new component lies over the others: the screen shows it.
                const auto draws = [&] {
                    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                    return DrawnShare(Grab(window)) > 0.01;
                };
                EXPECT_TRUE(WaitFor(draws, 10000)) << "draws nothing";
                SavePng(window, captures + road.profile + L"-" + entry.name + L".png");
            }
            const std::vector<Placed> stacked = Stacking(program);
            EXPECT_EQ(stacked.size(), added.size()) << Listed(stacked);
            program.Command(kSaveProject);
            ASSERT_TRUE(program.Close());

            InstalledProgram reopened(ProjectsFolder() + L"\\" + project + L"\\Project.vxlprj");
            ASSERT_TRUE(reopened.Main());
            std::vector<Placed> back;
            EXPECT_TRUE(WaitFor([&] { return SameStacking(back = Stacking(reopened), stacked); }, 20000))
                << "saved " << Listed(stacked) << "\nback " << Listed(back);
            RedrawWindow(reopened.Main(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            SavePng(reopened.Main(), captures + road.profile + L"-reopened.png");
            EXPECT_TRUE(reopened.Close());
        });
    }
}

namespace {

// The first and last columns of the picture, from the given column on,
// holding a pixel clearly darker than the picture's last column (the
// background beside the label); -1 when none.
std::pair<int, int> InkColumns(const Picture& picture, int from)
{
    const auto level = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    int first = -1, last = -1;
    for (int x = std::max(0, from); x < picture.width; ++x)
        for (int y = 0; y < picture.height; ++y)
            if (level(picture.At(x, y)) + 90 < level(picture.At(picture.width - 1, y))) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

// How many columns the text inks, drawn whole in black on white in the
// font the program's dialog controls are given (the default GUI font), in
// one colour as the system draws a disabled label.
int InkWidth(const wchar_t* text)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(400, 40, 1, 1, nullptr);
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    PatBlt(dc, 0, 0, 400, 40, WHITENESS);
    RECT area{10, 10, 400, 40};
    DrawTextW(dc, text, -1, &area, DT_SINGLELINE | DT_NOCLIP);
    int first = -1, last = -1;
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 40; ++y)
            if (GetPixel(dc, x, y) == RGB(0, 0, 0)) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return first < 0 ? 0 : last - first + 1;
}

} // namespace

// Add > Rainbow Track Map in a Circuit project: its properties open on the
// Channel page with no channel chosen yet and the band settings disabled;
// each disabled check box shows its label whole, as many columns inked as
// the label takes drawn alone in the same font.
TEST(InstalledProgram, TheRainbowTrackMapsChannelPageShowsItsDisabledLabelsWhole)
{
    constexpr UINT kAddRainbowTrack = 13681;
    InCircuitProjectWithASampleLog([&](const InstalledProgram& program) {
        program.Command(kAddRainbowTrack);
        HWND properties = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            return (properties = TopWindow(program.Id(), L"Rainbow Track Map Properties")) != nullptr;
        }));
        // The page is laid out when its last control is there.
        EXPECT_TRUE(WaitFor([&] { return VisibleDescendant(properties, L"VxlCheckableButton", L"&Blend") != nullptr; }));
        const struct {
            const wchar_t* label;
            const wchar_t* shown;
        } kLabels[] = {{L"Less t&han min", L"Less than min"}, {L"&Greater than max", L"Greater than max"}};
        for (const auto& label : kLabels) {
            SCOPED_TRACE(label.shown);
            HWND box = VisibleDescendant(properties, L"VxlCheckableButton", label.label);
            ASSERT_TRUE(box) << "no such check box";
            EXPECT_FALSE(IsWindowEnabled(box));
            RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            // The text begins past the box (13 pixels) and its gap.
            const auto [first, last] = InkColumns(Grab(box), 15);
            ASSERT_GE(first, 0) << "no label drawn";
            EXPECT_GE(last - first + 1, InkWidth(label.shown)) << "the label is cut short";
        }
        PostMessageW(properties, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(WaitFor([&] { return NoDialogShown(program); }));
    });
}

namespace {

// The texts of the program's status bar, part by part. The bar answers into
// memory lent in the program's own process.
std::vector<std::wstring> StatusTexts(DWORD process, HWND bar)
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

bool StatusNames(DWORD process, HWND bar, const std::wstring& text)
{
    for (const std::wstring& part : StatusTexts(process, bar))
        if (part.find(text) != std::wstring::npos) return true;
    return false;
}

// The share of the picture's pixels that are black: a frame whose windows
// are gone before anything was painted in their place.
double BlackShare(const Picture& picture)
{
    if (picture.pixels.empty()) return 0;
    const auto black = std::count_if(picture.pixels.begin(), picture.pixels.end(), [](COLORREF c) {
        return GetRValue(c) < 16 && GetGValue(c) < 16 && GetBValue(c) < 16;
    });
    return static_cast<double>(black) / picture.pixels.size();
}

// Looks at the window as the screen shows it, picture after picture, while
// it lives; keeps the share of black in the blackest picture and how long pictures were
// mostly black.
class BlackWatch {
public:
    explicit BlackWatch(HWND window)
        : m_thread([this, window] {
              ULONGLONG last = GetTickCount64();
              while (!m_stop) {
                  const double share = BlackShare(Grab(window));
                  const ULONGLONG now = GetTickCount64();
                  if (share > 0.3) m_blackMs += now - last;
                  m_worst = std::max(m_worst, share);
                  last = now;
                  Sleep(20);
              }
          })
    {
    }
    ~BlackWatch() { Stop(); }
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    double Worst() const { return m_worst; }
    ULONGLONG BlackMs() const { return m_blackMs; }

private:
    std::atomic<bool> m_stop{false};
    double m_worst = 0;
    ULONGLONG m_blackMs = 0;
    std::thread m_thread;
};

} // namespace

// File > Project > New Project while a project shows a sample log: the old
// project goes and the new one comes in one step, the screen never showing
// a frame blacked out where the old windows were (the time from Finish to
// the new title is logged), and the status bar no longer names the old log.
TEST(InstalledProgram, SwitchingProjectsShowsNoHalfClosedFrameNorTheOldLogsName)
{
    std::wstring next;
    InCircuitProjectWithASampleLog([&](const InstalledProgram& program) {
        HWND bar = VisibleDescendant(program.Main(), L"VxlStatusBar");
        ASSERT_TRUE(bar) << "no status bar";
        const std::wstring log = kRoads[0].log;
        ASSERT_TRUE(WaitFor([&] { return StatusNames(program.Id(), bar, log); })) << "the log is not named at all";
        program.Command(kNewProject);
        ULONGLONG switchMs = 0;
        BlackWatch watch(program.Main());
        next = MakeProject(program, kRoads[1], &switchMs);
        watch.Stop();
        ASSERT_FALSE(next.empty()) << "no second project";
        std::printf("[ switch   ] Finish to the new project's title: %llu ms; blackest picture %.0f %% black, "
                    "mostly black for %llu ms\n",
                    switchMs, watch.Worst() * 100, watch.BlackMs());
        EXPECT_LT(watch.Worst(), 0.3) << "the frame showed black where the old project's windows had gone";
        EXPECT_TRUE(IsWindowVisible(program.Main()) && IsWindowVisible(bar)) << "the frame was left without painting";
        const std::vector<std::wstring> texts = StatusTexts(program.Id(), bar);
        for (const std::wstring& text : texts)
            EXPECT_EQ(text.find(log), std::wstring::npos) << "the status bar still names the old log";
    });
    if (!next.empty()) DeleteProject(next);
}

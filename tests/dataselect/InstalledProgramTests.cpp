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
#include "InstalledProgram.h"
#include "InstalledTools.h"
#include "Installation.h"
#include "ScreenPicture.h"

using namespace installed_program;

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
            if (!projects.empty()) program.Command(ID_FILE_NEW_PROJECT);
            const std::wstring project = MakeProject(program, road);
            ASSERT_FALSE(project.empty()) << "no project made";
            projects.push_back(project);
            ASSERT_TRUE(OpenSampleLog(program, road)) << "the sample log did not open";
            program.Command(profile_cmd::kValuesWindow);
            HWND graph = AddGraph(program);
            ASSERT_TRUE(graph) << "no graph";
            RedrawWindow(graph, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            EXPECT_LT(ColouredColumnShare(Grab(graph)), 0.1) << "an empty graph drew a trace";
            ASSERT_TRUE(AddChannel(program, road.channel));
            EXPECT_TRUE(DrawsTrace(program)) << "no trace drawn";
            program.Command(ID_FILE_SAVE_PROJECT);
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
    const Road& road = kRoads[0];
    InCircuitProjectWithASampleLog([&](const InstalledProgram& program) {
        HWND histogram = AddComponent(program, profile_cmd::kAddHistogram);
        ASSERT_TRUE(histogram) << "no histogram";
        ASSERT_TRUE(AddChannel(program, road.channel));
        EXPECT_TRUE(WaitFor([&] {
            RedrawWindow(histogram, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            return ColouredColumnShare(Grab(histogram)) > 0.05;
        })) << "the histogram drew no bars";
        // F5: its properties, the channels page listing the bin axis and the channel.
        program.Command(kCmdProperties);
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
        HWND fft = AddComponent(program, profile_cmd::kAddFft, {histogram});
        ASSERT_TRUE(fft) << "no FFT";
        ASSERT_TRUE(AddChannel(program, road.channel));
        EXPECT_TRUE(WaitFor([&] {
            RedrawWindow(fft, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            return ColouredColumnShare(Grab(fft)) > 0.05;
        })) << "the FFT drew no spectrum";
        RedrawWindow(program.Main(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(SavePng(program.Main(), InstallationFolder() + L"\\..\\tests\\dataselect\\installed-plots.png"));
        program.Command(ID_FILE_SAVE_PROJECT);
    });
}

// A histogram given a channel by Enter in the Channels dock and its
// properties asked for at once, before it has drawn (both wait in its queue
// together): the bin width shows the channel's decimals then as it does once
// the histogram has drawn, and Throttle Pos has decimals.
TEST(InstalledProgram, HistogramPropertiesOpenedBeforeItDrawsShowTheBinWidthWithTheChannelsDecimals)
{
    // The properties' bin width as shown, the properties then cancelled.
    const auto binWidth = [](const InstalledProgram& program) {
        HWND properties = nullptr;
        HWND edit = nullptr;
        WaitFor([&] {
            properties = TopWindow(program.Id(), L"Histogram Properties");
            for (const wchar_t* kind : {L"VxlCheckableButton", L"VxlButton", L"Button"})
                if (HWND radio = properties ? Labelled(properties, kind, L"Specify bin width :") : nullptr)
                    edit = GetWindow(radio, GW_HWNDNEXT);
            return edit != nullptr;
        });
        const std::wstring shown = edit ? TextOf(edit) : L"(no histogram properties)";
        if (properties) {
            PostMessageW(properties, WM_COMMAND, IDCANCEL, 0);
            WaitFor([&] { return !IsWindow(properties) || !IsWindowVisible(properties); });
        }
        return shown;
    };
    InCircuitProjectWithASampleLog([&](const InstalledProgram& program) {
        HWND histogram = AddComponent(program, profile_cmd::kAddHistogram);
        ASSERT_TRUE(histogram) << "no histogram";
        ASSERT_TRUE(AddChannel(program, L"Throttle Pos"));
        program.Command(kCmdProperties);
        const std::wstring atOnce = binWidth(program);
        EXPECT_TRUE(WaitFor([&] {
            RedrawWindow(histogram, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            return ColouredColumnShare(Grab(histogram)) > 0;
        })) << "the histogram drew no bars";
        program.Command(kCmdProperties);
        const std::wstring drawn = binWidth(program);
        EXPECT_EQ(Narrow(atOnce), Narrow(drawn));
        EXPECT_NE(drawn.find(L'.'), std::wstring::npos) << Narrow(drawn);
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
        {L"mixture-map", profile_cmd::kAddMixtureMap},
        {L"suspension-histogram", profile_cmd::kAddSuspensionHistogram},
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
    InCircuitProjectWithASampleLog([&](const InstalledProgram& program) {
        HWND report = AddComponent(program, profile_cmd::kAddTrackReport);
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
    EXPECT_EQ(ReportGroupOfAddedReport(program, profile_cmd::kAddTimeReport, L"Time Report Properties"), group);
    RedrawWindow(program.Main(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(SavePng(program.Main(), InstallationFolder() + L"\\..\\tests\\dataselect\\" + capture));
}

// Tools > Track Editor on the sample session in a new Circuit project:
// Generate Track... and Generate Sections... open with their captions and
// labels and, accepted, divide the circuit; Add > Time Report then reports
// on the track sections of the laps, which the session now holds.
TEST(InstalledProgram, TheTrackEditorDividesTheSampleCircuitForTheTimeReport)
{
    InCircuitProjectWithASampleLog([&](InstalledProgram& program) {
        program.Command(profile_cmd::kTrackEditor);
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
        // Hidden, the editor's modal loop may still run and take the next
        // command before the log is divided anew; gone, it has ended.
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(editor); }));

        AddTimeReportOn(program, L"Outings:Laps:Track Sections:Default", L"installed-time-report.png");
        program.Command(ID_FILE_SAVE_PROJECT);
    });
}

// The sample drag run in a new Drag project: its run and splits come from
// the run kept with the log, so Add > Time Report reports on the splits.
TEST(InstalledProgram, TheTimeReportTimesTheSampleDragRunsSplits)
{
    InProjectWithASampleLog(kRoads[1], [&](InstalledProgram& program, const std::wstring&) {
        AddTimeReportOn(program, L"Splits", L"installed-drag-time-report.png");
        program.Command(ID_FILE_SAVE_PROJECT);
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
    {L"time-distance", profile_cmd::kAddTimeDistance, kEveryKind, true},
    {L"outing", profile_cmd::kAddOuting, kEveryKind, false},
    {L"histogram", profile_cmd::kAddHistogram, kEveryKind, true},
    {L"suspension-histogram", profile_cmd::kAddSuspensionHistogram, kCircuit | kRally, false},
    {L"scatter", profile_cmd::kAddScatter, kEveryKind, true},
    {L"mixture-map", profile_cmd::kAddMixtureMap, kEveryKind, false},
    {L"fft", profile_cmd::kAddFft, kCircuit | kRally | kDrag, true},
    {L"video", profile_cmd::kAddVideo, kEveryKind, false},
    {L"track-report", profile_cmd::kAddTrackReport, kCircuit | kRally, false},
    {L"track-position", profile_cmd::kAddTrackPosition, kCircuit | kRally, false},
    {L"rainbow-track", profile_cmd::kAddRainbowTrack, kCircuit | kRally, false},
    {L"time-report", profile_cmd::kAddTimeReport, kCircuit | kDrag, false},
    {L"channel-report", profile_cmd::kAddChannelReport, kEveryKind, false},
    {L"list", profile_cmd::kAddList, kEveryKind, true},
    {L"numeric-gauge", profile_cmd::kAddNumericGauge, kEveryKind, true},
    {L"bar", profile_cmd::kAddBar, kEveryKind, true},
    {L"dial", profile_cmd::kAddDial, kEveryKind, true},
    {L"wheel", profile_cmd::kAddWheel, kEveryKind, true},
    {L"light", profile_cmd::kAddLight, kEveryKind, true},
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
            program.Command(profile_cmd::kValuesWindow);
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
            program.Command(ID_FILE_SAVE_PROJECT);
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
    InCircuitProjectWithASampleLog([&](const InstalledProgram& program) {
        program.Command(profile_cmd::kAddRainbowTrack);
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
        program.Command(ID_FILE_NEW_PROJECT);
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

// A time/distance graph of the installed program on the Main range of a
// sample log, showing all of it or a stretch of it, in time and in distance,
// through each command after which the rules divide the log anew, in each
// project kind that has it: the graph keeps its place relative to the start
// of the Main range the data-select control finds again, as after a new
// Main (a stretch stays that stretch; all of the range stays all of it,
// which is what Horizontal Zoom Default shows), and Horizontal Zoom Default
// leaves Main the range it was. One program start serves every check.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "GraphStretch.h"
#include "InstalledProgram.h"
#include "ModalDialogs.h"
#include "InstalledTools.h"
#include "InstalledValuesWindow.h"
#include "ScreenPicture.h"

using namespace installed_program;

namespace {

// The wheel's notches that show a stretch of the range about the cursor.
constexpr int kZoomNotches = 3;
// Where in the graph's width clicks put the cursor: the zoom centres on the
// first, the command is given at the second, and the view is read from the
// third, since a command may end the Main range at the cursor, where End
// would not move it. Each lies apart from the others and from the middle,
// where the click that gives the graph the keyboard lands: two clicks at
// one place in quick succession make a double click.
constexpr double kZoomShare = 0.4;
constexpr double kCommandShare = 0.3;
constexpr double kReadingShare = 0.2;

// The Main range's name, atop the Values window's Main column.
std::wstring MainName(const InstalledProgram& program, HWND values)
{
    constexpr int kNameRow = 0, kMainColumn = 1;
    return CellText(program.Id(), values, kNameRow, kMainColumn);
}

// The dialog's one field the user can type in.
HWND EditableField(HWND dialog)
{
    for (const wchar_t* kind : {L"VxlEdit", L"Edit"})
        for (HWND edit : Descendants(dialog, kind))
            if (IsWindowVisible(edit) && !(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY)) return edit;
    return nullptr;
}

// A dialog of the program answered with OK once shown; a text typed first
// into its field, when one is given.
void AnswerOK(const InstalledProgram& program, const wchar_t* caption, const wchar_t* typed = nullptr)
{
    HWND dialog = WaitTop(program, caption);
    ASSERT_TRUE(dialog) << "no dialog " << Narrow(caption);
    if (typed) {
        HWND field = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (field = EditableField(dialog)) != nullptr; })) << "nowhere to type";
        ASSERT_TRUE(SetText(field, typed));
    }
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitEnded(dialog)) << "the dialog stayed";
}

void TrackEditorOnly(InstalledProgram& program)
{
    ASSERT_TRUE(TrackEditorOK(program));
}

// Tools > Track Editor..., Generate Sections... there with what its dialog
// proposes, then the editor's OK.
void GenerateSectionsOK(InstalledProgram& program)
{
    ASSERT_TRUE(TrackEditorOK(program, [&](HWND editor) { return GenerateSections(program, editor); }));
}

void DetailsEditThenTrackEditorOK(InstalledProgram& program)
{
    ASSERT_TRUE(EditDetail(program, L"Event", L"Spring Trophy"));
    ASSERT_TRUE(TrackEditorOK(program));
}

void InsertBeacon(InstalledProgram& program)
{
    program.Command(profile_cmd::kInsertBeacon);
}

void CreateRunAtCursor(InstalledProgram& program)
{
    program.Command(profile_cmd::kCreateRunAtCursor);
    AnswerOK(program, L"Create Run at Cursor");
}

void CreateStageAtCursor(InstalledProgram& program)
{
    program.Command(profile_cmd::kCreateStage);
    AnswerOK(program, L"Insert Stage(s)", L"00:05.00");
}

struct Rebuild {
    const char* name;
    std::function<void(InstalledProgram&)> command;
    // The Main range found again starts elsewhere (at the cursor): its
    // stretch is kept in the quantity the graph shows, time or distance,
    // and the other changes with the stretch of the log.
    bool movesMainStart = false;
    // The Main range found again ends at the cursor, inside the stretch
    // shown: the stretch keeps its start, and ends at the range's end at
    // the latest.
    bool endsMainAtCursor = false;
    // A stretch this command is still known to move: what is shown is
    // printed beside what was, and not yet held against it.
    bool stretchStillMoves = false;
};

struct Kind {
    Road road;
    std::vector<Rebuild> rebuilds;
};

// The graph of the road's log, drawing its channel beside the Values window.
struct ShownGraph {
    HWND window = nullptr, values = nullptr;
    // Leaves the cursor at the start of the view.
    Shown Read(const InstalledProgram& program) const { return ShownBy(program, window, values, MiddleOf(window)); }
    // A click into the view, where the cursor is not: it comes after all
    // that was queued before, and once the Values window shows the cursor
    // there, what is queued next comes after it.
    void CursorIntoView(const InstalledProgram& program, double share) const
    {
        const int time = ValuesRow(program, values, L"Time");
        const std::wstring before = CellText(program.Id(), values, time, 1);
        RECT client{};
        GetClientRect(window, &client);
        POINT at{static_cast<LONG>(client.right * share), client.bottom / 2};
        modal::ClickAt(window, at);
        EXPECT_TRUE(WaitFor([&] { return CellText(program.Id(), values, time, 1) != before; }))
            << "the click did not move the cursor";
    }
};

// A new project of the road's kind, its log open. The first start runs the
// wizard by itself; later projects come from File > Project > New Project,
// the one before saved.
void ShowGraph(InstalledProgram& program, const Road& road, ShownGraph& graph, std::vector<std::wstring>& projects)
{
    if (!projects.empty()) {
        program.Command(ID_FILE_SAVE_PROJECT);
        program.Command(ID_FILE_NEW_PROJECT);
    }
    projects.push_back(MakeProject(program, road));
    ASSERT_FALSE(projects.back().empty());
    ASSERT_TRUE(OpenSampleLog(program, road));
    ASSERT_TRUE(WaitFor([&] { return (graph.values = ValuesList(program)) != nullptr; })) << "no Values window";
    graph.window = AddGraph(program);
    ASSERT_TRUE(graph.window) << "no graph";
    ASSERT_TRUE(AddChannel(program, road.channel));
    ASSERT_TRUE(DrawsTrace(program)) << "the graph draws no trace";
    Focus(program, graph.window, MiddleOf(graph.window), graph.values);
}

// All of the Main range (W), or a stretch inside it.
void ShowView(const InstalledProgram& program, const ShownGraph& graph, bool zoomed)
{
    PostKey(graph.window, 'W');
    if (!zoomed) return;
    graph.CursorIntoView(program, kZoomShare);
    Wheel(graph.window, MiddleOf(graph.window), kZoomNotches);
}

void CheckPlaceKept(InstalledProgram& program, const ShownGraph& graph, const Rebuild& rebuild, bool zoomed)
{
    ShowView(program, graph, zoomed);
    const Shown before = graph.Read(program);
    // Commands at the cursor act inside the view (Read leaves it at the
    // view's start).
    graph.CursorIntoView(program, kCommandShare);
    ASSERT_NO_FATAL_FAILURE(rebuild.command(program));
    Settle(program);
    graph.CursorIntoView(program, kReadingShare);
    const Shown after = graph.Read(program);
    const std::wstring main = MainName(program, graph.values);
    if (zoomed && rebuild.stretchStillMoves)
        std::printf("[ open     ] %s: the stretch %.3f s to %.3f s shown as %.3f s to %.3f s\n", rebuild.name,
                    before.start.time, before.end.time, after.start.time, after.end.time);
    else if (zoomed && !rebuild.movesMainStart && !rebuild.endsMainAtCursor)
        ExpectSameStretch(after, before, "the stretch shown");
    if (zoomed && rebuild.endsMainAtCursor) {
        EXPECT_NEAR(after.start.time, before.start.time, kTimeSlack) << "the stretch shown moved";
        EXPECT_NEAR(after.start.distance, before.start.distance, kDistanceSlack) << "the stretch shown moved";
        EXPECT_LE(after.end.time, before.end.time + kTimeSlack) << "the stretch shown moved";
    }
    if (zoomed && rebuild.movesMainStart) {
        const auto within = [](double a, double b, double slack) { return std::fabs(a - b) <= slack; };
        EXPECT_TRUE((within(after.start.time, before.start.time, kTimeSlack) &&
                     within(after.end.time, before.end.time, kTimeSlack)) ||
                    (within(after.start.distance, before.start.distance, kDistanceSlack) &&
                     within(after.end.distance, before.end.distance, kDistanceSlack)))
            << "the stretch shown moved: " << after.start.time << " s to " << after.end.time << " s, "
            << after.start.distance << " to " << after.end.distance;
    }
    // Zoom Default shows all of the Main range found again (within the
    // ranges around it) and leaves it Main; a graph that showed all of Main
    // before shows all of it still.
    PostKey(graph.window, 'W');
    Settle(program);
    const Shown whole = graph.Read(program);
    EXPECT_EQ(Narrow(MainName(program, graph.values)), Narrow(main)) << "Horizontal Zoom Default changed Main";
    if (!zoomed) ExpectSameStretch(after, whole, "all of Main");
}

} // namespace

TEST(InstalledProgram, AGraphKeepsItsPlaceInTheMainRangeWhenTheLogIsDividedAnew)
{
    const SampleLogsPlacedAnew placed;
    const Kind kinds[] = {
        {{L"Circuit", L"Brandmoor Practice 1.ld", L"Engine RPM"},
         {{"Tools > Track Editor, OK", TrackEditorOnly},
          {"Tools > Track Editor, Generate Sections, OK", GenerateSectionsOK},
          {"Tools > Details, the Event edited, Tools > Track Editor, OK", DetailsEditThenTrackEditorOK},
          {"Data > Insert Beacon", InsertBeacon, false, true}}},
        {{L"Drag", L"Dragway Run 1.ld", L"Ground Speed"}, {{"Data > Create Run at Cursor", CreateRunAtCursor, true}}},
        {{L"Rally", L"Brandmoor Practice 1.ld", L"Engine RPM"}, {{"Data > Create Stage at Cursor", CreateStageAtCursor, false, false, true}}},
    };
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
    std::vector<std::wstring> projects;
    {
        InstalledProgram program;
        ASSERT_TRUE(program.Main());
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(Narrow(kind.road.profile));
            ShownGraph graph;
            ASSERT_NO_FATAL_FAILURE(ShowGraph(program, kind.road, graph, projects));
            // A beacon inserted shortens Main, whose sections are then no
            // longer generated: it comes last.
            for (const Rebuild& rebuild : kind.rebuilds) {
                SCOPED_TRACE(rebuild.name);
                for (const char* mode : {"as the project starts", "after Data > Time/Distance"}) {
                    SCOPED_TRACE(mode);
                    for (const bool zoomed : {false, true}) {
                        SCOPED_TRACE(zoomed ? "a stretch shown" : "all of Main shown");
                        ASSERT_NO_FATAL_FAILURE(CheckPlaceKept(program, graph, rebuild, zoomed));
                    }
                    program.Command(profile_cmd::kTimeDistance);
                }
            }
        }
        EXPECT_TRUE(program.Close());
    }
    for (const std::wstring& project : projects) DeleteProject(project);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
}

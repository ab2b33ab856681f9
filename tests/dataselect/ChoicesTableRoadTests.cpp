// The user's choices through the installed program's commands that rebuild
// or reload data, as one table a project kind: the rows are the choices
// (Main, Reference and the overlays in their order, hand-set trust flags,
// a graph's channels, a channel's colour, scale and unit, zoom and cursor,
// the components with their settings and places, a maths channel, details,
// sections, options, an alias, the workbooks and worksheets, the docks),
// the columns the commands, given one after another in one start of the
// program; after each command every choice is read back, from the files
// the next save writes or from the screen where only the screen shows it.
// Where a command changes a choice by its nature (Data > Next moves Main),
// the table says what the choice becomes. A suite a kind, so that the
// shards of a side-by-side run take one each.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ChoiceTableSteps.h"

using namespace choice_table;

namespace {

// The sample logs, as devtools/samplelogs writes them: two practice
// sessions at Brandmoor Park (Lena Marsh's and Tomas Reyes's: an out lap,
// laps 1 to 8 and an in lap each, 12192 samples at 20.48 a second) and
// Lena Marsh's drag run.
constexpr const wchar_t* kPractice1 = L"Brandmoor Practice 1.ld";
constexpr const wchar_t* kPractice2 = L"Brandmoor Practice 2.ld";
constexpr const wchar_t* kDragRun = L"Dragway Run 1.ld";
constexpr const wchar_t* kLena = L"Lena Marsh";
constexpr const wchar_t* kTomas = L"Tomas Reyes";
// Lena Marsh's lap (or stage) times as the Data dock shows them, and her
// whole log.
constexpr double kLena5Seconds = 64.952;
constexpr double kLena6Seconds = 64.847;
constexpr double kLenaLogSeconds = 12192 / 20.48;
// The drag run's start and time as its run details give them.
constexpr const wchar_t* kDragRunStart = L"00.960";
constexpr double kDragRunStartSeconds = 0.960;
constexpr double kDragRunSeconds = 11.241;
// A drag run's zoom is padded on both sides by "TimePadding", 1000 ms unless
// set; padded, the run would begin before its log, so the zoom is moved to
// the log's start.
constexpr double kDragPaddingSeconds = 1.0;
const Shown kDragRunZoom{{-kDragRunStartSeconds, 0},
                         {-kDragRunStartSeconds + kDragRunSeconds + 2 * kDragPaddingSeconds, 0}};

const Road kCircuit1 = {L"Circuit", kPractice1, L"Engine RPM"};
const Road kCircuit2 = {L"Circuit", kPractice2, L""};
const Road kRally1 = {L"Rally", kPractice1, L"Engine RPM"};
const Road kRally2 = {L"Rally", kPractice2, L""};
const Road kDrag = {L"Drag", kDragRun, L"Engine RPM"};
const Road kEngine1 = {L"Engine", kPractice1, L"Engine RPM"};
const Road kEngine2 = {L"Engine", kPractice2, L""};

const RangeEditorKind kStageEditor = {profile_cmd::kStageEditor, L"Stage Editor", L"Stages", L"Stage Markers",
                                      L"Edit Stage"};

// What the editor lists as untrusted for Main's log.
std::string Untrusted(const wchar_t* log, const char* ranges)
{
    return Narrow(log) + ": " + ranges;
}

// The range made untrusted by hand in the editor (its Edit, the trusted
// box cleared), checked in the editor's list.
Step UntrustedByHand(const RangeEditorKind& editor, const wchar_t* range, const std::string& untrusted)
{
    return {"hand-set: " + Narrow(range) + " not trusted, in the " + Narrow(editor.caption),
            [&editor, range](Table& t) {
                return InEditor(t, editor, [range](RangeEditor& e) {
                    if (!e.EditTrusted(range, false)) return false;
                    for (const auto& [name, trusted] : e.Rows())
                        if (name == range && trusted) return false;
                    return true;
                });
            },
            [untrusted](Table& t) { t.Expect("Hand-set trust flags (untrusted ranges)", untrusted); }, false};
}

// Main, Reference and overlays chosen in the Data dock, in this order.
struct Selection {
    const wchar_t* mainDriver;
    std::wstring main;
    const wchar_t* referenceDriver;   // or null
    std::wstring reference;
    std::vector<std::pair<const wchar_t*, std::wstring>> overlays;   // driver, range
};

bool Choose(const InstalledProgram& program, const Selection& selection)
{
    if (!ChooseRange(program, selection.mainDriver, selection.main.c_str(), kNameColumn)) return false;
    if (selection.referenceDriver &&
        !ChooseRange(program, selection.referenceDriver, selection.reference.c_str(), kReferenceColumn))
        return false;
    for (const auto& [driver, range] : selection.overlays)
        if (!ChooseRange(program, driver, range.c_str(), kOverlayColumn)) return false;
    return true;
}

// Main, Reference and two overlays chosen over both practice logs, the
// ranges named with the word ("Lap 6").
Step RangesChosen(const std::wstring& word)
{
    const auto range = [word](int number) { return word + L" " + std::to_wstring(number); };
    const Selection chosen{kLena, range(6), kTomas, range(4), {{kTomas, range(5)}, {kLena, range(3)}}};
    return {"Main, Reference and two overlays chosen", [chosen](Table& t) { return Choose(t.Program(), chosen); },
            [range](Table& t) {
                t.Expect("Main", Chosen(kPractice1, range(6)));
                t.Expect("Reference", Chosen(kPractice2, range(4)));
                t.Expect("Overlays in order", Chosen(kPractice2, range(5)) + "; " + Chosen(kPractice1, range(3)));
            },
            false};
}

// A command given in the editor: opened, the steps, closed.
std::function<bool(Table&)> Editing(const RangeEditorKind& editor, const std::function<bool(RangeEditor&)>& steps)
{
    return [&editor, steps](Table& t) { return InEditor(t, editor, steps); };
}

// Tomas Reyes's log closed and opened again in a project over both
// practice logs, whose ranges are named with the word ("Lap 6"), then the
// choices made again. Main is Lena Marsh's range 6 (as chosen, or again
// after the commands before), with range 3 of hers an overlay.
std::vector<Step> AnotherLogColumns(const std::wstring& word, const std::string& untrustedOpened,
                                    const std::string& untrustedMain)
{
    const auto range = [word](int number) { return word + L" " + std::to_wstring(number); };
    const Selection again{kLena, range(6), kTomas, range(4), {{kTomas, range(5)}}};
    return {
        // The closed log's choices go with it.
        {"Close another log (Tomas Reyes's)", [](Table& t) { return CloseLog(t.Program(), kTomas); },
         [range](Table& t) {
             t.Expect("Reference", "");
             t.Expect("Overlays in order", Chosen(kPractice1, range(3)));
         }},
        // A log opened makes its first trusted range Main (the fastest is
        // not chosen on load); the editor then shows that log's ranges.
        {"Open another log (Tomas Reyes's)", [](Table& t) { return OpenAnotherLog(t.Program(), kPractice2); },
         [range, untrustedOpened](Table& t) {
             t.Expect("Main", Chosen(kPractice2, range(1)));
             t.Expect("Hand-set trust flags (untrusted ranges)", Untrusted(kPractice2, untrustedOpened.c_str()));
         }},
        // Main chosen by a click shows its whole range: zoomed in again.
        {"Main, Reference and an overlay chosen again, zoomed in again",
         [again](Table& t) { return Choose(t.Program(), again) && ZoomAndPlaceCursor(t.Program()); },
         [range, untrustedMain](Table& t) {
             t.Expect("Main", Chosen(kPractice1, range(6)));
             t.Expect("Reference", Chosen(kPractice2, range(4)));
             t.Expect("Overlays in order", Chosen(kPractice1, range(3)) + "; " + Chosen(kPractice2, range(5)));
             t.Expect("Hand-set trust flags (untrusted ranges)", Untrusted(kPractice1, untrustedMain.c_str()));
             t.Adopt({"Cursor place (from Main's start)", "Zoom (from Main's start)",
                      "Components with their settings and places"});
         },
         false},
    };
}

// Data > Create Run Auto, the channel chosen for its detection; its word
// that no run was found, when it says so, taken.
bool CreateRunAutomatically(const InstalledProgram& program, const wchar_t* channel)
{
    program.Command(profile_cmd::kCreateRunAuto);
    HWND dialog = WaitTop(program, L"Create Run Automatically");
    // The box's button for the channel select dialog follows it.
    HWND box = dialog ? FieldOf(dialog, L"Channel :") : nullptr;
    if (!box || !Press(GetWindow(box, GW_HWNDNEXT)) || !ChooseChannel(program, channel)) return false;
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    WaitFor([&] {
        for (HWND window : TopWindows(program.Id()))
            if (window != dialog && ClassOf(window) == L"#32770" && TextOf(window) == L"Create Run Automatically")
                PostMessageW(window, WM_COMMAND, IDOK, 0);
        return !IsWindow(dialog);
    });
    return WaitEnded(dialog);
}

// The project's folders gone, and the settings.
void Clean(Table& table, const std::wstring& otherProject)
{
    if (table.program) {
        EXPECT_TRUE(table.program->Close());
    }
    table.program.reset();
    if (!table.project.empty()) DeleteProject(table.project);
    if (!otherProject.empty()) DeleteProject(otherProject);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
}

std::vector<Step>& operator+=(std::vector<Step>& steps, const std::vector<Step>& more)
{
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

} // namespace

// A Circuit project over both practice sessions. The lap editor's commands
// change Lena Marsh's laps after Main's (Lap 6) or, at the cursor near
// its end, split it so that Main keeps the longer part; removing Main's lap
// joins it to Lap 5, which Main becomes. Restore comes last: it brings back
// the logged beacons, so that Main (Laps 5 and 6 joined) lies most in Lap
// 5 again.
TEST(InstalledCircuitChoicesTable, ChoicesThroughTheCommandsThatRebuildOrReload)
{
    const SampleLogsPlacedAnew placed;
    const Kind kind{kCircuit1, kLena, L"Lap 6", &kCircuit2, kTomas, &kLapEditor, true, true,
                    {profile_cmd::kAddScatter, profile_cmd::kAddDial, profile_cmd::kAddChannelReport,
                     profile_cmd::kAddTrackPosition}};
    Table table(TableRows(kind), "Laps");
    std::wstring otherProject;
    const auto lapEditor = [](const std::function<bool(RangeEditor&)>& steps) { return Editing(kLapEditor, steps); };

    std::vector<Step> steps = ChoiceSteps(kind, "SelectFastestOnLoad=0 IncludeOverlays=1 ExcludeUntrusted=1 ShowOverlays=1");
    // The out and in laps start or end at the log's ends, so they are not
    // trusted by themselves.
    steps.push_back(UntrustedByHand(kLapEditor, L"Lap 2", Untrusted(kPractice1, "Out Lap, Lap 2, In Lap")));
    steps.push_back(RangesChosen(L"Lap"));
    steps += ZoomStepAndFirstCheck();
    steps += ChannelColumns();
    steps += TrackColumns(true);
    steps.push_back(CorrectedSpeedColumn());
    steps += {
        // Of Lena Marsh's laps (her outing chosen), the fastest trusted one.
        {"Data > Select Fastest, Lena Marsh's outing chosen",
         [](Table& t) {
             HWND list = DataList(t.Program());
             const int outing = list ? OutingRow(Rows(t.Program().Id(), list), kLena) : -1;
             return outing >= 0 && SelectRow(t.Program(), list, outing) &&
                    Given(t.Program(), profile_cmd::kSelectFastest);
         },
         [](Table& t) { t.Expect("Main", Chosen(kPractice1, L"Lap 7")); }},
        {"Data > Next", [](Table& t) { return Given(t.Program(), profile_cmd::kNext); },
         [](Table& t) { t.Expect("Main", Chosen(kPractice1, L"Lap 8")); }},
        {"Data > Previous", [](Table& t) { return Given(t.Program(), profile_cmd::kPrevious); },
         [](Table& t) { t.Expect("Main", Chosen(kPractice1, L"Lap 7")); }},
    };
    steps += AnotherLogColumns(L"Lap", "Out Lap, In Lap", "Out Lap, Lap 2, In Lap");
    steps += {
        {"Lap Editor > Edit, OK unchanged (Lap 5)", lapEditor([](RangeEditor& e) { return e.EditUnchanged(L"Lap 5"); })},
        {"Lap Editor > Auto Insert, Execute", lapEditor([](RangeEditor& e) { return e.AutoInsert(); })},
        // At the cursor, near the end of Main's lap: Main keeps the longer
        // part, which keeps its name; a short lap follows it.
        {"Lap Editor > Beacons > Insert Beacon at the cursor",
         lapEditor([](RangeEditor& e) { return e.ShowPage(L"Beacons") && e.InsertMarkerAtCursor(); })},
        {"Lap Editor > Beacons > Remove that beacon",
         lapEditor([](RangeEditor& e) { return e.ShowPage(L"Beacons") && e.ChooseNewestMarker() && e.RemoveChosen(); })},
        {"Data > Insert Beacon at the cursor", [](Table& t) { return Given(t.Program(), profile_cmd::kInsertBeacon); }},
        {"Lap Editor > Beacons > Remove that beacon too",
         lapEditor([](RangeEditor& e) { return e.ShowPage(L"Beacons") && e.ChooseNewestMarker() && e.RemoveChosen(); })},
        {"Lap Editor > Insert, a lap time into Lap 8",
         lapEditor([](RangeEditor& e) { return e.InsertTimes(L"Lap 8", L"0:30.000"); })},
        // Main's lap joins the one before it, whose name it takes.
        {"Lap Editor > Remove Main's lap (Lap 6), Yes", lapEditor([](RangeEditor& e) { return e.Remove(L"Lap 6"); }),
         [](Table& t) { t.Expect("Main", Chosen(kPractice1, L"Lap 5")); }},
    };
    steps += ReloadColumns(WholeMain(kLena5Seconds + kLena6Seconds), &otherProject);
    steps.push_back({"Lap Editor > Restore, Yes", lapEditor([](RangeEditor& e) { return e.Restore(); }),
                     [](Table& t) { t.Expect("Zoom (from Main's start)", ShownText({{}, {kLena5Seconds, 0}})); }});
    // The zoom after Restore still keeps the joined lap's length.
    table.StillOpen("Zoom (from Main's start)", "Lap Editor > Restore, Yes");
    table.Run(steps);
    Clean(table, otherProject);
}

// A Rally project over both practice sessions, whose stages lie between the
// logs' beacons. The stage editor's commands change Lena Marsh's stages
// after Main's (Stage 6); a stage created at the cursor near the end of
// Main's leaves Main the longer part before it.
TEST(InstalledRallyChoicesTable, ChoicesThroughTheCommandsThatRebuildOrReload)
{
    const SampleLogsPlacedAnew placed;
    const Kind kind{kRally1, kLena, L"Stage 6", &kRally2, kTomas, &kStageEditor, true, false,
                    {profile_cmd::kAddScatter, profile_cmd::kAddDial, profile_cmd::kAddChannelReport,
                     profile_cmd::kAddTrackPosition}};
    Table table(TableRows(kind), "Stages");
    std::wstring otherProject;
    const std::string main6 = Chosen(kPractice1, L"Stage 6");
    const auto stageEditor = [](const std::function<bool(RangeEditor&)>& steps) { return Editing(kStageEditor, steps); };

    std::vector<Step> steps = ChoiceSteps(kind, "SelectFastestOnLoad=1 IncludeOverlays=1 ExcludeUntrusted=1 ShowOverlays=1");
    steps.push_back(UntrustedByHand(kStageEditor, L"Stage 2", Untrusted(kPractice1, "Stage 2")));
    steps.push_back(RangesChosen(L"Stage"));
    steps += ZoomStepAndFirstCheck();
    steps += ChannelColumns();
    steps += TrackColumns(false);
    steps.push_back(CorrectedSpeedColumn());
    steps += {
        {"Data > Next", [](Table& t) { return Given(t.Program(), profile_cmd::kNext); },
         [](Table& t) { t.Expect("Main", Chosen(kPractice1, L"Stage 7")); }},
        {"Data > Previous", [](Table& t) { return Given(t.Program(), profile_cmd::kPrevious); },
         [&](Table& t) { t.Expect("Main", main6); }},
    };
    // Every stage of the log opened is trusted.
    steps += AnotherLogColumns(L"Stage", "", "Stage 2");
    steps += {
        {"Stage Editor > Edit, OK unchanged (Stage 5)",
         stageEditor([](RangeEditor& e) { return e.EditUnchanged(L"Stage 5"); })},
        {"Stage Editor > Stage Markers > Edit, OK unchanged",
         stageEditor([](RangeEditor& e) { return e.ShowPage(L"Stage Markers") && e.EditMarkerUnchanged(0); })},
        // Its two beacons go: Stage 7 has no end beacon left, Stage 8 none
        // at all.
        {"Stage Editor > Remove Stage 8, Yes", stageEditor([](RangeEditor& e) { return e.Remove(L"Stage 8"); })},
    };
    steps += ReloadColumns(WholeMain(kLena6Seconds), &otherProject);
    steps += {
        {"zoomed in again, the cursor at the stretch's end", [](Table& t) { return ZoomAndPlaceCursor(t.Program()); },
         [](Table& t) { t.Adopt({"Cursor place (from Main's start)", "Zoom (from Main's start)"}); }, false},
        {"Data > Create Stage at Cursor, 5 s long",
         [](Table& t) {
             t.Program().Command(profile_cmd::kCreateStage);
             HWND dialog = WaitTop(t.Program(), L"Insert Stage(s)");
             if (!dialog || !SetText(FieldOf(dialog, L"Stage Length (MM:SS.hh) :"), L"0:05.00")) return false;
             PostMessageW(dialog, WM_COMMAND, IDOK, 0);
             return WaitEnded(dialog);
         }},
    };
    // The zoom after a stage made at the cursor still keeps its old times.
    table.StillOpen("Zoom (from Main's start)", "Data > Create Stage at Cursor, 5 s long");
    table.Run(steps);
    Clean(table, otherProject);
}

// A Drag project over the drag run. A run created at the cursor starts
// there, the cursor then at its start; created automatically it starts
// where the log's run starts again.
TEST(InstalledDragChoicesTable, ChoicesThroughTheCommandsThatRebuildOrReload)
{
    const SampleLogsPlacedAnew placed;
    const Kind kind{kDrag, kLena, L"Run 1", nullptr, nullptr, nullptr, false, false,
                    {profile_cmd::kAddScatter, profile_cmd::kAddDial, profile_cmd::kAddChannelReport}};
    Table table(TableRows(kind), "Runs");
    std::wstring otherProject;

    std::vector<Step> steps = ChoiceSteps(kind, "SelectFastestOnLoad=1 IncludeOverlays=1 ExcludeUntrusted=1 ShowOverlays=1");
    steps.push_back({"Main chosen", [](Table& t) { return Choose(t.Program(), {kLena, L"Run 1", nullptr, L"", {}}); },
                     [](Table& t) {
                         t.Expect("Main", Chosen(kDragRun, L"Run 1"));
                         t.Expect("Reference", "");
                         t.Expect("Overlays in order", "");
                     },
                     false});
    steps += ZoomStepAndFirstCheck();
    steps += ChannelColumns();
    steps.push_back(CorrectedSpeedColumn());
    steps += {
        {"Data > Next, the only run", [](Table& t) { return Given(t.Program(), profile_cmd::kNext); }},
        {"Data > Previous, the only run", [](Table& t) { return Given(t.Program(), profile_cmd::kPrevious); }},
        // The run created there starts inside the zoomed stretch's log.
        {"the cursor at the start of the stretch shown (Home)",
         [](Table& t) {
             HWND values = ValuesList(t.Program());
             return values && Graph(t.Program()) && PlaceAfterKey(t.Program(), Graph(t.Program()), values, VK_HOME).time > 0;
         },
         [](Table& t) { t.Adopt({"Cursor place (from Main's start)"}); }, false},
        // The cursor moves to the new run's start.
        {"Data > Create Run at Cursor, Create",
         [](Table& t) {
             t.Program().Command(profile_cmd::kCreateRunAtCursor);
             HWND dialog = WaitTop(t.Program(), L"Create Run at Cursor");
             if (!dialog) return false;
             PostMessageW(dialog, WM_COMMAND, IDOK, 0);
             return WaitEnded(dialog);
         },
         [](Table& t) { t.Expect("Cursor place (from Main's start)", PlaceText({})); }},
        // The zoom read leaves a cursor outside the stretch at its end: the
        // run found again starts elsewhere, the cursor stays there from it.
        {"the cursor at the end of the stretch shown (End)",
         [](Table& t) {
             HWND values = ValuesList(t.Program());
             return values && Graph(t.Program()) && PlaceAfterKey(t.Program(), Graph(t.Program()), values, VK_END).time > 0;
         },
         [](Table& t) { t.Adopt({"Cursor place (from Main's start)"}); }, false},
        {"Data > Create Run Auto on Engine RPM, Create",
         [](Table& t) { return CreateRunAutomatically(t.Program(), L"Engine RPM"); }},
        // The run as logged again, its start typed as the editor first
        // showed it.
        {"Tools > Run Editor, the logged start typed",
         [](Table& t) {
             t.Program().Command(profile_cmd::kRunEditor);
             HWND dialog = WaitTop(t.Program(), L"Edit Run");
             if (!dialog || !SetText(FieldOf(dialog, L"Start Time :"), kDragRunStart)) return false;
             PostMessageW(dialog, WM_COMMAND, IDOK, 0);
             return WaitEnded(dialog);
         }},
    };
    steps += ReloadColumns(kDragRunZoom, &otherProject);
    table.Run(steps);
    Clean(table, otherProject);
}

// An Engine project over both practice sessions, each log one test.
TEST(InstalledEngineChoicesTable, ChoicesThroughTheCommandsThatRebuildOrReload)
{
    const SampleLogsPlacedAnew placed;
    const Kind kind{kEngine1, kLena, L"Test 1", &kEngine2, kTomas, nullptr, false, false,
                    {profile_cmd::kAddScatter, profile_cmd::kAddDial, profile_cmd::kAddChannelReport}};
    Table table(TableRows(kind), "Tests");
    std::wstring otherProject;
    const Selection chosen{kLena, L"Test 1", kTomas, L"Test 1", {}};

    std::vector<Step> steps = ChoiceSteps(kind, "SelectFastestOnLoad=1 IncludeOverlays=1 ExcludeUntrusted=1 ShowOverlays=1");
    steps.push_back({"Main and Reference chosen", [&](Table& t) { return Choose(t.Program(), chosen); },
                     [](Table& t) {
                         t.Expect("Main", Chosen(kPractice1, L"Test 1"));
                         t.Expect("Reference", Chosen(kPractice2, L"Test 1"));
                         t.Expect("Overlays in order", "");
                     },
                     false});
    steps += ZoomStepAndFirstCheck();
    steps += ChannelColumns();
    steps += {
        // The walk goes on into the other logs, listed in the order they
        // were opened from the last: after Lena Marsh's test there is none,
        // before it Tomas Reyes's.
        {"Data > Next, from the last test", [](Table& t) { return Given(t.Program(), profile_cmd::kNext); }},
        {"Data > Previous", [](Table& t) { return Given(t.Program(), profile_cmd::kPrevious); },
         [](Table& t) { t.Expect("Main", Chosen(kPractice2, L"Test 1")); }},
        {"Data > Next", [](Table& t) { return Given(t.Program(), profile_cmd::kNext); },
         [](Table& t) { t.Expect("Main", Chosen(kPractice1, L"Test 1")); }},
        {"Close another log (Tomas Reyes's)", [](Table& t) { return CloseLog(t.Program(), kTomas); },
         [](Table& t) { t.Expect("Reference", ""); }},
        {"Open another log (Tomas Reyes's)", [](Table& t) { return OpenAnotherLog(t.Program(), kPractice2); },
         [](Table& t) { t.Expect("Main", Chosen(kPractice2, L"Test 1")); }},
        {"Main and Reference chosen again, zoomed in again",
         [&](Table& t) { return Choose(t.Program(), chosen) && ZoomAndPlaceCursor(t.Program()); },
         [](Table& t) {
             t.Expect("Main", Chosen(kPractice1, L"Test 1"));
             t.Expect("Reference", Chosen(kPractice2, L"Test 1"));
             t.Adopt({"Cursor place (from Main's start)", "Zoom (from Main's start)",
                      "Components with their settings and places"});
         },
         false},
    };
    steps += ReloadColumns(WholeMain(kLenaLogSeconds), &otherProject);
    table.Run(steps);
    Clean(table, otherProject);
}

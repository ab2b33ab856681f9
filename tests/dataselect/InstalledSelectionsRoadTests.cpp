// The installed program, in a Circuit project with the Brandmoor practice
// logs: Main on a lap of one driver, Overlay 0 and overlays on laps of
// either. The commands after which the rules divide the laps anew (the track
// editor's OK, a details edit, a beacon inserted), closing another log and
// opening the project again keep every choice on its lap and the overlays in
// the order they were chosen, as the next save writes them, and the Data
// dock's outings in their order. The double click that opens the project
// from the start page chooses nothing in it.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <ostream>
#include <functional>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "InstalledTools.h"
#include "RealInput.h"

using namespace installed_program;

namespace {


const Road kPractice1 = {L"Circuit", L"Brandmoor Practice 1.ld", L""};
const Road kPractice2 = {L"Circuit", L"Brandmoor Practice 2.ld", L""};
const Road kDragRun = {L"Circuit", L"Dragway Run 1.ld", L""};

// The row whose Main swatch column reads "M", or -1.
int MainRow(DWORD process, HWND list)
{
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
        if (CellText(process, list, row, kMainColumn) == L"M") return row;
    return -1;
}

// The colour the swatch of the row's overlay cell is filled with, as the
// screen shows it: the commonest colour in the middle of the cell that is
// not the cell's background.
COLORREF OverlaySwatch(DWORD process, HWND list, int row)
{
    const RECT cell = CellRect(process, list, row, kOverlayColumn);
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const Picture shot = Grab(list);
    POINT client{0, 0};
    ClientToScreen(list, &client);
    RECT window{};
    GetWindowRect(list, &window);
    const int dx = client.x - window.left, dy = client.y - window.top;
    const int x = (cell.left + cell.right) / 2 + dx, y = (cell.top + cell.bottom) / 2 + dy;
    if (cell.left + dx < 0 || x + 3 >= shot.width || y - 3 < 0 || y + 3 >= shot.height) return CLR_INVALID;
    const COLORREF background = shot.At(cell.left + 1 + dx, y);
    std::map<COLORREF, int> counts;
    for (int v = y - 3; v <= y + 3; ++v)
        for (int u = x - 3; u <= x + 3; ++u)
            if (shot.At(u, v) != background) ++counts[shot.At(u, v)];
    const auto commonest = std::max_element(counts.begin(), counts.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
    return commonest == counts.end() ? CLR_INVALID : commonest->first;
}

// The Data dock's lap rows of the two drivers' overlays by their swatches.
struct OverlaySwatches {
    COLORREF tomasLap5, lenaLap2;
    bool operator==(const OverlaySwatches&) const = default;
};

OverlaySwatches SwatchesOf(const InstalledProgram& program, HWND list)
{
    const std::vector<std::wstring> rows = Rows(program.Id(), list);
    return {OverlaySwatch(program.Id(), list, LapRow(rows, L"Tomas Reyes", L"Lap 5")),
            OverlaySwatch(program.Id(), list, LapRow(rows, L"Lena Marsh", L"Lap 2"))};
}

void PrintTo(const OverlaySwatches& swatches, std::ostream* out)
{
    *out << std::hex << "Tomas Lap 5 " << swatches.tomasLap5 << ", Lena Lap 2 " << swatches.lenaLap2;
}

} // namespace

TEST(InstalledProgram, ChoicesOfLapsOutlastTheCommandsThatDivideTheLapsAnew)
{
    // The side files of the logs keep the beacon and the details saved with
    // the project.
    const SampleLogsPlacedAnew placed;
    InProjectWithASampleLog(kPractice1, [&](InstalledProgram& program, const std::wstring& project) {
        ASSERT_TRUE(OpenSampleLog(program, kPractice2));
        HWND data = VisibleDescendant(program.Main(), L"VexloDataSelectControl");
        HWND list = data ? VisibleDescendant(data, WC_LISTVIEWW) : nullptr;
        ASSERT_TRUE(list);
        ASSERT_TRUE(WaitFor([&] { return Outings(Rows(program.Id(), list)).size() == 2; })) << "not both outings";

        // The drivers of the two sample logs, as devtools/samplelogs writes them.
        const struct {
            const wchar_t* driver;
            const wchar_t* lap;
            int column;
        } clicks[] = {
            {L"Lena Marsh", L"Lap 7", kNameColumn},
            {L"Tomas Reyes", L"Lap 3", kReferenceColumn},
            {L"Tomas Reyes", L"Lap 5", kOverlayColumn},
        };
        for (const auto& click : clicks) {
            const int row = LapRow(Rows(program.Id(), list), click.driver, click.lap);
            ASSERT_GE(row, 0) << Narrow(click.lap);
            ASSERT_TRUE(ClickCell(program.Id(), list, row, click.column)) << Narrow(click.lap);
        }
        const std::vector<Choice> chosen = {
            {L"Main", L"Brandmoor Practice 1.ld", L"Lap 7"},
            {L"Reference", L"Brandmoor Practice 2.ld", L"Lap 3"},
            {L"Overlay", L"Brandmoor Practice 2.ld", L"Lap 5"},
        };
        ASSERT_EQ(SavedChoices(SaveAndRead(program, project)), chosen);
        const std::vector<std::wstring> outings = Outings(Rows(program.Id(), list));

        // Main stays on its stretch of the log: a beacon put before it (the
        // cursor's steps decide where) numbers it on as Lap 8.
        std::vector<Choice> numberedOn = chosen;
        numberedOn[0].name = L"Lap 8";
        const struct {
            const char* name;
            std::function<void(InstalledProgram&)> command;
            std::vector<std::vector<Choice>> expected;
        } commands[] = {
            {"Tools > Track Editor, OK", [](InstalledProgram& p) { ASSERT_TRUE(TrackEditorOK(p)); }, {chosen}},
            {"Tools > Details, the Event edited",
             [](InstalledProgram& p) { ASSERT_TRUE(EditDetail(p, L"Event", L"Spring Trophy")); },
             {chosen}},
            {"Data > Insert Beacon", InsertBeaconInMainLap, {chosen, numberedOn}},
        };
        for (const auto& command : commands) {
            SCOPED_TRACE(command.name);
            command.command(program);
            const std::vector<Choice> saved = SavedChoices(SaveAndRead(program, project));
            EXPECT_NE(std::find(command.expected.begin(), command.expected.end(), saved), command.expected.end())
                << testing::PrintToString(saved);
            EXPECT_EQ(Outings(Rows(program.Id(), list)), outings);
        }
        // The laps after the beacon are numbered on.
        EXPECT_GE(LapRow(Rows(program.Id(), list), L"Lena Marsh", L"Lap 9"), 0) << "no beacon inserted";
        const std::string sideFile = ReadFileBytes(L"C:\\Vexlo\\Logged Data\\Brandmoor Practice 1.ldx");
        EXPECT_NE(sideFile.find("Spring Trophy"), std::string::npos) << "the Event was not edited";
    });
}

// Overlays ticked in the order Tomas's Lap 5, Lena's Lap 2, with Main and
// Overlay 0 on laps of either driver and the drag run open too: closing the
// drag run's log, the track editor's OK and a new start of the program keep
// every choice, and the overlays in their order and colours.
TEST(InstalledProgram, ChoicesKeepTheirOrderWhenAnotherLogClosesAndWhenTheProjectOpensAgain)
{
    const SampleLogsPlacedAnew placed;
    InProjectWithASampleLog(kPractice1, [&](InstalledProgram& program, const std::wstring& project) {
        ASSERT_TRUE(OpenSampleLog(program, kPractice2));
        ASSERT_TRUE(OpenSampleLog(program, kDragRun));
        HWND list = DataList(program);
        ASSERT_TRUE(list);
        ASSERT_TRUE(WaitFor([&] { return Outings(Rows(program.Id(), list)).size() == 3; })) << "not the three outings";

        const auto rowOf = [&](const wchar_t* driver, const wchar_t* lap) {
            return LapRow(Rows(program.Id(), list), driver, lap);
        };
        // The drag run's one range is named as the outing it spans.
        const auto dragRow = [&] {
            const std::vector<std::wstring> rows = Rows(program.Id(), list);
            return static_cast<int>(std::find(rows.begin(), rows.end(), L"Outing 1") - rows.begin());
        };
        const struct {
            std::function<int()> row;
            int column;
        } clicks[] = {
            {[&] { return rowOf(L"Lena Marsh", L"Lap 7"); }, kNameColumn},
            {[&] { return rowOf(L"Tomas Reyes", L"Lap 3"); }, kReferenceColumn},
            {[&] { return rowOf(L"Tomas Reyes", L"Lap 5"); }, kOverlayColumn},
            {[&] { return rowOf(L"Lena Marsh", L"Lap 2"); }, kOverlayColumn},
        };
        for (const auto& click : clicks) {
            const int row = click.row();
            ASSERT_GE(row, 0);
            ASSERT_LT(row, static_cast<int>(Rows(program.Id(), list).size()));
            ASSERT_TRUE(ClickCell(program.Id(), list, row, click.column)) << "row " << row;
        }
        const std::vector<Choice> chosen = {
            {L"Main", L"Brandmoor Practice 1.ld", L"Lap 7"},
            {L"Reference", L"Brandmoor Practice 2.ld", L"Lap 3"},
            {L"Overlay", L"Brandmoor Practice 2.ld", L"Lap 5"},
            {L"Overlay", L"Brandmoor Practice 1.ld", L"Lap 2"},
        };
        EXPECT_EQ(SavedChoices(SaveAndRead(program, project)), chosen);
        const OverlaySwatches swatches = SwatchesOf(program, list);
        EXPECT_NE(swatches.tomasLap5, swatches.lenaLap2) << "the two overlays look alike";

        // The drag run's outing row chosen, then the Data dock's Close.
        const int dragOuting = dragRow() - 1;
        ASSERT_GE(dragOuting, 0);
        ASSERT_TRUE(ClickCell(program.Id(), list, dragOuting, kNameColumn));
        PostMessageW(VisibleDescendant(program.Main(), L"VexloDataSelectControl"), WM_COMMAND,
                     dataselect_cmd::kCloseLogFiles, 0);
        ASSERT_TRUE(WaitFor([&] { return Outings(Rows(program.Id(), list)).size() == 2; })) << "the drag run is open";
        EXPECT_EQ(SavedChoices(SaveAndRead(program, project)), chosen) << "after closing the drag run";
        EXPECT_EQ(SwatchesOf(program, list), swatches) << "after closing the drag run";

        ASSERT_TRUE(TrackEditorOK(program));
        EXPECT_EQ(SavedChoices(SaveAndRead(program, project)), chosen) << "after the track editor's OK";
        EXPECT_EQ(SwatchesOf(program, list), swatches) << "after the track editor's OK";

        ASSERT_TRUE(program.Close());
        StoreLoadPreviousData(1);
        InstalledProgram reopened(ProjectsFolder() + L"\\" + project + L"\\Project.vxlprj");
        ASSERT_TRUE(reopened.Main());
        ASSERT_TRUE(WaitFor([&] {
            list = DataList(reopened);
            return list && Outings(Rows(reopened.Id(), list)).size() == 2;
        })) << "the logs did not open with the project";
        EXPECT_EQ(SavedChoices(SaveAndRead(reopened, project)), chosen) << "opened again";
        EXPECT_EQ(SwatchesOf(reopened, list), swatches) << "opened again";
        EXPECT_TRUE(reopened.Close());
    });
}

// A recent project opened from the start page with a click, and a second
// click given at once, while the program opens the project, as the second
// click of a double click. The project's Laps list comes to lie under the
// pointer; the second click, made before the program was ready, chooses no
// lap in it: Main stays the saved one, as the next save (Ctrl+S, given
// after the click) writes it.
TEST(InstalledProgram, AClickGivenWhileARecentProjectOpensChoosesNoLapInIt)
{
    InProjectWithASampleLog(kPractice1, [&](InstalledProgram& program, const std::wstring& project) {
        HWND list = DataList(program);
        ASSERT_TRUE(list);
        ASSERT_TRUE(WaitFor([&] { return MainRow(program.Id(), list) >= 0; })) << "no Main";
        const std::wstring main = Rows(program.Id(), list)[MainRow(program.Id(), list)];
        ASSERT_TRUE(program.Close());

        StoreLoadPreviousData(1);
        InstalledProgram again;
        ASSERT_TRUE(again.Main());
        HWND recent = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            recent = VisibleDescendant(again.Main(), WC_LISTVIEWW);
            return recent && SendMessageW(recent, LVM_GETITEMCOUNT, 0, 0) > 0;
        })) << "no recent project on the start page";
        RECT bounds{};
        bounds.left = LVIR_BOUNDS;
        const RECT first = ListRect(again.Id(), recent, LVM_GETITEMRECT, 0, bounds);
        POINT at{first.left + 40, (first.top + first.bottom) / 2};
        modal::ClickAt(recent, at);
        ClientToScreen(recent, &at);
        // The Laps list shows while the program still opens the log: looked
        // for closely, so that the click comes within that time.
        const ULONGLONG clicked = GetTickCount64();
        while (!(list = DataList(again)) && GetTickCount64() - clicked < kPatienceMs) Sleep(1);
        ASSERT_TRUE(list) << "the project did not open";
        INPUT second[] = {MouseAt(at, MOUSEEVENTF_LEFTDOWN), MouseAt(at, MOUSEEVENTF_LEFTUP)};
        SendInput(2, second, sizeof(INPUT));

        ASSERT_TRUE(WaitFor([&] {
            return TextOf(again.Main()).find(project) != std::wstring::npos && MainRow(again.Id(), list) >= 0;
        })) << "the project did not open with its log";
        // The test shows something only when a lap other than Main lies under
        // the pointer.
        ASSERT_EQ(WindowFromPoint(at), list) << "the Laps list is not under the pointer";
        POINT inList = at;
        ScreenToClient(list, &inList);
        LVHITTESTINFO hit{};
        hit.pt = inList;
        ASSERT_TRUE(SendLent<LVHITTESTINFO>(again.Id(), list, LVM_HITTEST, 0, hit));
        ASSERT_GE(hit.iItem, 0) << "no row under the pointer";
        const std::wstring under = Rows(again.Id(), list)[hit.iItem];
        ASSERT_EQ(under.rfind(L"Lap ", 0), 0u) << Narrow(under) << " is no lap";
        ASSERT_NE(under, main);

        // Keys come after the clicks given before them.
        const ULONGLONG before = WrittenAt(AnalysisFile(project));
        PressKeys({VK_CONTROL, 'S'});
        ASSERT_TRUE(WaitFor([&] { return WrittenAt(AnalysisFile(project)) != before; })) << "Ctrl+S saved nothing";
        Settle(again);
        const std::vector<Choice> saved = SavedChoices(ReadFileBytes(AnalysisFile(project)));
        ASSERT_FALSE(saved.empty());
        EXPECT_EQ(saved.front(), (Choice{L"Main", L"Brandmoor Practice 1.ld", main}));
        EXPECT_EQ(Rows(again.Id(), list)[MainRow(again.Id(), list)], main);
        EXPECT_TRUE(again.Close());
    });
}

// The installed program, in a Circuit project with both Brandmoor practice
// logs: Main on a lap of one driver, Overlay 0 and an overlay on laps of the
// other. The commands after which the rules divide the laps anew (the track
// editor's OK, a details edit, a beacon inserted) keep every choice on its
// lap, as the next save writes them, and the Data dock's outings in their
// order.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <ostream>
#include <functional>
#include <string>
#include <vector>

#include "InstalledTools.h"

using namespace installed_program;

namespace {

const Road kPractice1 = {L"Circuit", L"Brandmoor Practice 1.ld", L""};
const Road kPractice2 = {L"Circuit", L"Brandmoor Practice 2.ld", L""};

} // namespace

TEST(InstalledProgram, ChoicesOfLapsOutlastTheCommandsThatDivideTheLapsAnew)
{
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

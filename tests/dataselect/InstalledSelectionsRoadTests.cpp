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

#include "FileBytes.h"
#include "InstalledProgram.h"
#include "RebuildCommands.h"

using namespace installed_program;

namespace {

constexpr UINT kCursorRightFast = 13665;
// The Data dock's columns after the name (kNameColumn): the lap time, then
// Main, Overlay 0 and the overlays' swatches.
constexpr int kMainColumn = 2;
constexpr int kReferenceColumn = 3;
constexpr int kOverlayColumn = 4;

const Road kPractice1 = {L"Circuit", L"Brandmoor Practice 1.ld", L""};
const Road kPractice2 = {L"Circuit", L"Brandmoor Practice 2.ld", L""};

// The outing rows (the headings over each log's laps), in list order.
std::vector<std::wstring> Outings(const std::vector<std::wstring>& rows)
{
    std::vector<std::wstring> outings;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(outings),
                 [](const std::wstring& row) { return row.rfind(L"Outing", 0) == 0; });
    return outings;
}

// The row of the lap under the outing of that driver, or -1.
int LapRow(const std::vector<std::wstring>& rows, const std::wstring& driver, const std::wstring& lap)
{
    bool under = false;
    for (size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].rfind(L"Outing", 0) == 0) under = rows[row].find(driver) != std::wstring::npos;
        else if (under && rows[row] == lap) return static_cast<int>(row);
    }
    return -1;
}

// A choice of a selection as a session saves it: the log's file and the
// lap's name.
struct Choice {
    std::wstring kind, file, name;
    bool operator==(const Choice&) const = default;
};

void PrintTo(const Choice& choice, std::ostream* out)
{
    *out << Narrow(choice.kind + L" " + choice.file + L" " + choice.name);
}

std::wstring Attribute(const std::string& element, const std::string& name)
{
    const std::string key = name + "=\"";
    const size_t at = element.find(key);
    if (at == std::string::npos) return {};
    const size_t from = at + key.size();
    const std::string value = element.substr(from, element.find('"', from) - from);
    return std::wstring(value.begin(), value.end());
}

// The choices of the Laps panel in the saved analysis file, by selection.
std::vector<Choice> SavedChoices(const std::string& analysis)
{
    std::vector<Choice> choices;
    const size_t panel = analysis.find("<Laps", analysis.find("<DataSelect"));
    const size_t end = analysis.find("</Laps>", panel);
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

// File > Save Project once the program has done what it was given; the
// analysis file as written then.
std::string SaveAndRead(const InstalledProgram& program, const std::wstring& project)
{
    const std::wstring file = ProjectsFolder() + L"\\" + project + L"\\Analysis\\Analysis.vxlanl";
    Settle(program);
    const ULONGLONG before = WrittenAt(file);
    program.Command(kSaveProject);
    if (!WaitFor([&] { return WrittenAt(file) != before; })) return {};
    Settle(program);
    return ReadFileBytes(file);
}

// Data > Insert Beacon a few cursor steps into the Main lap: the lap ends
// there and the laps after it are numbered on.
void InsertBeaconInMainLap(InstalledProgram& program)
{
    for (int step = 0; step < 5; ++step) program.Command(kCursorRightFast);
    program.Command(kInsertBeacon);
}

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
            {"Tools > Track Editor, OK", TrackEditorOK, {chosen}},
            {"Tools > Details, the Event edited", EditEventOfMainsLog, {chosen}},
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

// The installed program keeps what the user set on laps and stages and shows
// what its commands make: a lap marked untrusted in the Lap Editor stays so
// through the Track Editor's OK, which divides the laps anew, and when the
// project is opened again; in a Rally project a stage marked untrusted stays
// so when another stage is removed or one is created, and Create Stage at
// Cursor makes a stage the Data dock and the Stage Editor list. A Rally or an Engine project
// leaves the practice log's lap details in its side file as they were.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "FileBytes.h"
#include "InstalledTools.h"

using namespace installed_program;

namespace {

// The editors' list columns: the name, the beacon to beacon time, the time
// with the offset, the start and the end mark.
constexpr int kEditorNameColumn = 0;
constexpr int kEditorTimeColumn = 1;
constexpr int kEditorStartColumn = 3;
const wchar_t* const kPracticeSideFile = L"C:\\Vexlo\\Logged Data\\Brandmoor Practice 1.ldx";
// The lap details of the first practice log as its logger left them (the
// side file the installation ships).
const char* const kLoggedLapDetails[] = {
    "<String Id=\"Fastest Time\" Value=\"1:4.781\"/>",
    "<String Id=\"Fastest Lap\" Value=\"7\"/>",
    "<String Id=\"Total Laps\" Value=\"10\"/>",
};

HWND ListOf(HWND dialog)
{
    for (const wchar_t* kind : {L"VxlListView", L"SysListView32"})
        if (HWND list = VisibleDescendant(dialog, kind)) return list;
    return nullptr;
}

int RowCount(HWND list)
{
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

// The lap or stage editor from its menu command, once its list shows rows.
struct RangeEditor {
    HWND dialog = nullptr;
    HWND list = nullptr;
};

RangeEditor OpenEditor(const InstalledProgram& program, UINT command, const wchar_t* caption)
{
    program.Command(command);
    RangeEditor editor;
    WaitFor([&] {
        editor.dialog = TopWindow(program.Id(), caption);
        editor.list = editor.dialog ? ListOf(editor.dialog) : nullptr;
        return editor.list && RowCount(editor.list) > 0;
    });
    return editor;
}

void CloseEditor(const RangeEditor& editor)
{
    HWND close = ButtonOf(editor.dialog, L"Cl&ose");
    ASSERT_TRUE(close) << "no Close button";
    PostMessageW(close, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(editor.dialog); })) << "the editor did not close";
}

// The row shows the trusted mark.
bool ShowsTrusted(DWORD process, HWND list, int row)
{
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    return SendLent<LVITEMW>(process, list, LVM_GETITEMW, 0, item) && item.iImage >= 0;
}

// The rows without the trusted mark, by their cell of that column.
std::vector<std::wstring> Untrusted(DWORD process, HWND list, int column)
{
    std::vector<std::wstring> untrusted;
    for (int row = 0; row < RowCount(list); ++row)
        if (!ShowsTrusted(process, list, row)) untrusted.push_back(CellText(process, list, row, column));
    return untrusted;
}

// The row selected, as the editor's buttons act on it; its button of that
// label clicked once it is enabled.
void ClickForRow(DWORD process, const RangeEditor& editor, int row, const wchar_t* button)
{
    LVITEMW state{};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ASSERT_TRUE(SendLent<LVITEMW>(process, editor.list, LVM_SETITEMSTATE, row, state));
    HWND clicked = ButtonOf(editor.dialog, button);
    ASSERT_TRUE(clicked && WaitFor([&] { return IsWindowEnabled(clicked) != FALSE; }));
    PostMessageW(clicked, BM_CLICK, 0, 0);
}

// Edit... on the row: the range's dialog of that caption with its trust
// cleared, OK; then the row shows no trusted mark.
void Untrust(const InstalledProgram& program, const RangeEditor& editor, int row, const wchar_t* caption)
{
    ASSERT_TRUE(ShowsTrusted(program.Id(), editor.list, row)) << "the row was not trusted";
    ClickForRow(program.Id(), editor, row, L"&Edit...");
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = TopWindow(program.Id(), caption)) != nullptr; })) << "no range dialog";
    HWND trust = nullptr;
    for (const wchar_t* kind : {L"VxlCheckableButton", L"Button"})
        if (!trust) trust = VisibleDescendant(dialog, kind, L"Trust for autoscale and report calculations");
    ASSERT_TRUE(trust) << "no trust box";
    PostMessageW(trust, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(trust, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitGone(dialog));
    ASSERT_TRUE(WaitFor([&] { return !ShowsTrusted(program.Id(), editor.list, row); })) << "the row stayed trusted";
}

// The stage editor's rows of stages from a stage start mark, by their
// beacon to beacon time.
std::vector<std::wstring> MarkedStageTimes(DWORD process, HWND list)
{
    std::vector<std::wstring> times;
    for (int row = 0; row < RowCount(list); ++row)
        if (CellText(process, list, row, kEditorStartColumn).rfind(L"STGSTRT[", 0) == 0)
            times.push_back(CellText(process, list, row, kEditorTimeColumn));
    return times;
}

void ExpectLoggedLapDetails(const char* kind)
{
    const std::string sideFile = ReadFileBytes(kPracticeSideFile);
    std::vector<std::string> missing;
    for (const char* detail : kLoggedLapDetails)
        if (sideFile.find(detail) == std::string::npos) missing.push_back(detail);
    EXPECT_TRUE(missing.empty()) << kind << " project; the side file:\n" << sideFile;
}

} // namespace

TEST(InstalledProgram, ALapMarkedUntrustedStaysSoThroughTheTrackEditorAndReopening)
{
    const SampleLogsPlacedAnew placed;
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
    const Road& circuit = kRoads[0];
    std::wstring project;
    std::vector<std::wstring> untrusted;
    {
        InstalledProgram program;
        ASSERT_TRUE(program.Main());
        project = MakeProject(program, circuit);
        ASSERT_FALSE(project.empty());
        ASSERT_TRUE(OpenSampleLog(program, circuit));
        const RangeEditor editor = OpenEditor(program, profile_cmd::kLapEditor, L"Lap Editor");
        ASSERT_TRUE(editor.list) << "no lap editor";
        ASSERT_GT(RowCount(editor.list), 3);
        Untrust(program, editor, 3, L"Edit Lap");
        // The out and in laps are untrusted from the start.
        untrusted = Untrusted(program.Id(), editor.list, kEditorNameColumn);
        ASSERT_EQ(untrusted.size(), 3u);
        CloseEditor(editor);

        ASSERT_TRUE(TrackEditorOK(program));
        const RangeEditor again = OpenEditor(program, profile_cmd::kLapEditor, L"Lap Editor");
        ASSERT_TRUE(again.list);
        EXPECT_EQ(Untrusted(program.Id(), again.list, kEditorNameColumn), untrusted) << "after the Track Editor's OK";
        CloseEditor(again);
        ASSERT_TRUE(program.Close());
    }
    {
        InstalledProgram program(ProjectsFolder() + L"\\" + project + L"\\Project.vxlprj");
        ASSERT_TRUE(program.Main());
        ASSERT_TRUE(WaitFor([&] { return TextOf(program.Main()).find(project) != std::wstring::npos; }));
        ASSERT_TRUE(OpenSampleLog(program, circuit));
        const RangeEditor editor = OpenEditor(program, profile_cmd::kLapEditor, L"Lap Editor");
        ASSERT_TRUE(editor.list);
        EXPECT_EQ(Untrusted(program.Id(), editor.list, kEditorNameColumn), untrusted) << "reopened";
        CloseEditor(editor);
        ASSERT_TRUE(program.Close());
    }
    DeleteProject(project);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
}

TEST(InstalledProgram, RallyStagesKeepTheirTrustGainAStageAtTheCursorAndLeaveTheLapDetails)
{
    const SampleLogsPlacedAnew placed;
    InProjectWithASampleLog(kRoads[3], [&](InstalledProgram& program, const std::wstring&) {
        const RangeEditor editor = OpenEditor(program, profile_cmd::kStageEditor, L"Stage Editor");
        ASSERT_TRUE(editor.list) << "no stage editor";
        const int stages = RowCount(editor.list);
        ASSERT_GT(stages, 5);
        // Marked by its time: removing a stage before it numbers it anew.
        const std::wstring untrusted = CellText(program.Id(), editor.list, 5, kEditorTimeColumn);
        Untrust(program, editor, 5, L"Edit Stage");
        ClickForRow(program.Id(), editor, 1, L"&Remove");
        HWND question = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (question = TopWindow(program.Id(), L"Stages")) != nullptr; }));
        PostMessageW(question, WM_COMMAND, IDYES, 0);
        ASSERT_TRUE(WaitFor([&] { return RowCount(editor.list) < stages; })) << "no stage removed";
        EXPECT_EQ(Untrusted(program.Id(), editor.list, kEditorTimeColumn), std::vector<std::wstring>{untrusted})
            << "after another stage was removed";
        CloseEditor(editor);

        // The cursor starts in the Main stage.
        HWND data = VisibleDescendant(program.Main(), L"VexloDataSelectControl");
        HWND rows = data ? VisibleDescendant(data, WC_LISTVIEWW) : nullptr;
        ASSERT_TRUE(rows) << "no Data dock";
        const int rowsBefore = RowCount(rows);
        program.Command(profile_cmd::kCreateStage);
        HWND insert = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (insert = TopWindow(program.Id(), L"Insert Stage(s)")) != nullptr; }));
        // The length box: the edit that is not read-only (the reference marker's is).
        HWND length = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            for (HWND edit : Descendants(insert, L"VxlEdit"))
                if (IsWindowVisible(edit) && !(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY)) length = edit;
            return length != nullptr;
        }));
        SendMessageTimeoutW(length, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"0:20.00"), SMTO_ABORTIFHUNG, 5000, nullptr);
        PostMessageW(insert, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitGone(insert));
        EXPECT_TRUE(WaitFor([&] { return RowCount(rows) == rowsBefore + 1; })) << "the Data dock lists no new stage";
        const RangeEditor again = OpenEditor(program, profile_cmd::kStageEditor, L"Stage Editor");
        ASSERT_TRUE(again.list);
        EXPECT_EQ(MarkedStageTimes(program.Id(), again.list), std::vector<std::wstring>{L"0:20.000"})
            << "no stage from the new marks";
        EXPECT_EQ(Untrusted(program.Id(), again.list, kEditorTimeColumn), std::vector<std::wstring>{untrusted})
            << "after a stage was created";
        CloseEditor(again);
    });
    ExpectLoggedLapDetails("Rally");
}

TEST(InstalledProgram, AnEngineProjectLeavesTheLapDetailsOfALog)
{
    const SampleLogsPlacedAnew placed;
    InProjectWithASampleLog(kRoads[2], [&](InstalledProgram& program, const std::wstring&) { Settle(program); });
    ExpectLoggedLapDetails("Engine");
}

// The installed program given input it used to pass over without a word,
// as a user gives it: damaged logs whose side file cannot be read, a lap
// exported as a log and opened again, a setup sheet dated as the program
// shows dates. Every log opened is something to choose in the Data dock
// (the status bar then names it as Main's), and what could not be read is
// said in the Messages window.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "InstalledDataDock.h"
#include "InstalledProgram.h"
#include "RealInput.h"
#include "ShownMoments.h"
#include "dataselect/DataSelectCommands.h"
#include "TempFolder.h"
#include "core/TextConversion.h"
#include "tdgraph/control/XYControl.h"

using namespace installed_program;

namespace {

// The Values window's columns of Main and of the Reference.
constexpr int kMainValues = 1;
constexpr int kReferenceValues = 2;
// The Laps list's Main swatch column, which reads "M" on the Main row.
constexpr int kMainColumn = 2;
const std::wstring kLoggedData = L"C:\\Vexlo\\Logged Data\\";

// Files put beside the sample logs for one test, gone with it: the other
// roads expect the sample logs alone there.
class PlacedFiles {
public:
    PlacedFiles() = default;
    PlacedFiles(const PlacedFiles&) = delete;
    PlacedFiles& operator=(const PlacedFiles&) = delete;
    ~PlacedFiles()
    {
        for (const std::wstring& path : m_paths) DeleteFileW(path.c_str());
    }
    // The file's path; with bytes, the file written.
    std::wstring Place(const std::wstring& name, const std::string* bytes = nullptr)
    {
        // A fresh prefix has no logs folder until the sample logs are placed.
        PlaceSampleLogs();
        m_paths.push_back(kLoggedData + name);
        if (bytes) WriteFileBytes(m_paths.back(), *bytes);
        return m_paths.back();
    }

private:
    std::vector<std::wstring> m_paths;
};

// Bytes of no format at all, as a damaged disk leaves them.
std::string NoiseBytes(size_t count)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
    return bytes;
}

// The text box of the program's Messages window, shown or not.
HWND MessagesBox(const InstalledProgram& program)
{
    struct Search {
        DWORD process;
        HWND box;
    } search{program.Id(), nullptr};
    EnumWindows(
        [](HWND top, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            DWORD owner = 0;
            GetWindowThreadProcessId(top, &owner);
            if (owner != s->process) return TRUE;
            for (HWND edit : Descendants(top, L"VxlEdit")) {
                // The version lines come first.
                if (TextOf(edit).rfind(L"[Info] : ", 0) == 0) s->box = edit;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.box;
}

// What the program's log manager was told: the text of its Messages window,
// shown or not.
std::wstring MessagesText(const InstalledProgram& program)
{
    HWND box = MessagesBox(program);
    return box ? TextOf(box) : std::wstring();
}

bool Said(const InstalledProgram& program, const std::wstring& text)
{
    return WaitFor([&] { return MessagesText(program).find(text) != std::wstring::npos; }, 20000);
}

// The list of the Data dock's Laps panel.
HWND LapsList(const InstalledProgram& program)
{
    HWND data = VisibleDescendant(program.Main(), L"VexloDataSelectControl");
    for (HWND panel : data ? Descendants(data, L"VexloDSCtrlRangePanel", L"Laps") : std::vector<HWND>())
        if (HWND list = FindWindowExW(panel, nullptr, WC_LISTVIEWW, nullptr)) return list;
    return nullptr;
}

std::vector<std::wstring> Rows(const InstalledProgram& program, HWND list)
{
    std::vector<std::wstring> rows;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) rows.push_back(CellText(program.Id(), list, i, 0));
    return rows;
}

// The row chosen from the keyboard: the list given the focus, Home and Down
// to the row, and the key pressed there (M for Main, R for the Reference).
// False when the row could not be reached.
bool PressOnRow(const InstalledProgram& program, HWND list, int row, WPARAM key)
{
    // Another process's window takes the focus from the thread it belongs
    // to: this thread shares that thread's input state meanwhile.
    const DWORD owner = GetWindowThreadProcessId(list, nullptr);
    if (!AttachThreadInput(GetCurrentThreadId(), owner, TRUE)) return false;
    SetFocus(list);
    AttachThreadInput(GetCurrentThreadId(), owner, FALSE);
    if (!WaitFor([&] { return FocusOf(list) == list; }, 10000)) return false;
    PostKey(list, VK_HOME);
    for (int i = 0; i < row; ++i) PostKey(list, VK_DOWN);
    if (!WaitFor([&] { return SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == row; },
                 10000))
        return false;
    PostKey(list, static_cast<UINT>(key));
    return true;
}

// The row made Main from the keyboard; true once its Main swatch shows it.
bool ChooseAsMain(const InstalledProgram& program, HWND list, int row)
{
    return PressOnRow(program, list, row, 'M') &&
           WaitFor([&] { return CellText(program.Id(), list, row, kMainColumn) == L"M"; }, 10000);
}

// The first row of the list whose name is that, or -1.
int RowOf(const InstalledProgram& program, HWND list, const std::wstring& name)
{
    const std::vector<std::wstring> rows = Rows(program, list);
    const auto found = std::find(rows.begin(), rows.end(), name);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

// The column of the list whose header reads that, or -1.
int ColumnTitled(const InstalledProgram& program, HWND list, const std::wstring& title)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    for (int column = 0; column < columns; ++column) {
        HDITEMW item{};
        item.mask = HDI_TEXT;
        if (LentText(program.Id(), header, HDM_GETITEMW, column, item).find(title) != std::wstring::npos) return column;
    }
    return -1;
}

// The Values window's list, shown.
HWND ValuesList(const InstalledProgram& program)
{
    for (HWND list : Descendants(program.Main(), WC_LISTVIEWW))
        if (IsWindowVisible(list) && InValuesWindow(list)) return list;
    return nullptr;
}

// The Values window's cell of the column in the row of that label (a
// channel's label carries its unit after it); empty without one.
std::wstring ValueCell(const InstalledProgram& program, HWND values, const std::wstring& label, int column)
{
    const int rows = static_cast<int>(SendMessageW(values, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
        const std::wstring shown = CellText(program.Id(), values, row, 0);
        if (shown == label || shown.rfind(label + L" [", 0) == 0) return CellText(program.Id(), values, row, column);
    }
    return {};
}

bool IsPositive(const std::wstring& number)
{
    wchar_t* end = nullptr;
    const double value = wcstod(number.c_str(), &end);
    return !number.empty() && end && *end == 0 && value > 0.0;
}

// Which of the files the status bar names as Main's log; empty for none.
std::wstring MainLog(const InstalledProgram& program, const std::vector<std::wstring>& files)
{
    HWND bar = VisibleDescendant(program.Main(), L"VxlStatusBar");
    for (const std::wstring& file : files)
        if (bar && StatusNames(program.Id(), bar, file)) return file;
    return {};
}

// The message box of that caption (over the dialog of the same caption, if
// given), answered with OK; its text, or empty when none came.
std::wstring AnswerMessageBox(const InstalledProgram& program, const std::wstring& caption, HWND dialog = nullptr)
{
    HWND box = nullptr;
    WaitFor(
        [&] {
            for (HWND window : TopWindows(program.Id()))
                if (window != dialog && ClassOf(window) == L"#32770" && TextOf(window) == caption) box = window;
            return box != nullptr;
        },
        20000);
    if (!box) return {};
    std::wstring text;
    for (HWND label : Descendants(box, L"Static")) text += TextOf(label);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); })) << "the message box stayed";
    return text;
}
} // namespace

// Copies of the first practice log, each damaged as logs get damaged, with
// a side file of noise or none: each opens (a cut one after saying so) as an
// outing the user chooses as Main, and each side file that cannot be read is
// named in the Messages window with what was wrong.
TEST(InstalledProgramInput, DamagedLogsWithoutAReadableSideFileAreOutingsToChoose)
{
    const std::string log = ReadFileBytes(InstalledFile(L"Sample Logs\\Brandmoor Practice 1.ld"));
    ASSERT_FALSE(log.empty());
    std::string noisy = log;
    // The channel records lie in the file's first few kilobytes: the noise
    // falls on the samples only.
    for (size_t i = noisy.size() / 4; i < noisy.size(); i += 101) noisy[i] = static_cast<char>(~noisy[i]);
    const std::string noise = NoiseBytes(1499);
    const struct {
        const wchar_t* name;
        std::string log;
        const std::string* sideFile;   // none when the log has none
        bool cut;
    } damaged[] = {
        {L"Zz Unread Side File", log, &noise, false},
        {L"Zz Noisy", noisy, nullptr, false},
        {L"Zz Cut", log.substr(0, log.size() / 2), &noise, true},
    };
    PlacedFiles placed;
    std::vector<std::wstring> files;
    for (const auto& d : damaged) {
        files.push_back(std::wstring(d.name) + L".ld");
        placed.Place(files.back(), &d.log);
        if (d.sideFile) placed.Place(std::wstring(d.name) + L".ldx", d.sideFile);
    }
    InNewProject(kRoads[0], [&](InstalledProgram& program, const std::wstring&) {
        HWND list = LapsList(program);
        ASSERT_TRUE(list) << "no Laps panel";
        for (size_t i = 0; i < std::size(damaged); ++i) {
            const auto& d = damaged[i];
            SCOPED_TRACE(d.name);
            ASSERT_TRUE(OpenLog(program, files[i])) << "not opened";
            if (d.cut) {
                EXPECT_NE(AnswerMessageBox(program, L"Open Log File").find(L"is cut short"), std::wstring::npos);
            }
            // Under the logs' one outing heading, an outing row each.
            EXPECT_TRUE(WaitFor([&] { return Rows(program, list).size() == 2 + i; }, 20000))
                << "the log shows nowhere to choose";
            // Alone under its heading, a log's outing goes by its own name.
            const std::vector<std::wstring> shown = Rows(program, list);
            if (i == 0 && shown.size() == 2) {
                EXPECT_EQ(shown[1], L"Outing 1");
            }
            if (d.sideFile) {
                EXPECT_TRUE(Said(program, kLoggedData + files[i] + L": The file \"" + kLoggedData + d.name +
                                              L".ldx\" is not a readable XML document (line 1): "))
                    << "the side file that could not be read is not named";
            }
        }
        const std::vector<std::wstring> rows = Rows(program, list);
        ASSERT_EQ(rows.size(), 1 + std::size(damaged));
        std::set<std::wstring> chosen;
        // Beside each other, each names its file, and choosing it makes
        // that file's outing Main.
        for (int row = 1; row < static_cast<int>(rows.size()); ++row) {
            EXPECT_TRUE(ChooseAsMain(program, list, row)) << "row " << row << " cannot be Main";
            const std::wstring main = MainLog(program, files);
            EXPECT_EQ(rows[row], L"Outing 1 (" + main + L")");
            chosen.insert(main);
        }
        EXPECT_EQ(chosen, std::set<std::wstring>(files.begin(), files.end())) << "not every damaged log could be Main";
    });
}

// Component > Export Data... of a graph over the sample log's Main lap,
// Current Range as a Vexlo log file: the exported lap, opened again beside
// its log, is an outing the user chooses as Main. Its distance starts at 0
// at its start, so a cursor placed in the lap has a distance and a
// Reference time past their starts; Select Fastest marks no fastest on it,
// as a log of one outing is no lap; and after a restart that brings the
// logs back, its values are shown.
TEST(InstalledProgramInput, ALapExportedAsALogOpensAsAnOutingToChoose)
{
    PlacedFiles placed;
    const std::wstring exported = placed.Place(L"Zz Exported Lap.ld");
    InProjectWithASampleLog(kRoads[0], [&](InstalledProgram& program, const std::wstring& project) {
        ASSERT_TRUE(AddGraph(program)) << "no graph";
        // The speed goes too: the lap's distance is made from it.
        for (const wchar_t* channel : {kRoads[0].channel, L"Ground Speed"}) ASSERT_TRUE(AddChannel(program, channel));
        ASSERT_TRUE(DrawsTrace(program));
        program.Command(tdgraph::kCmdExportData);
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (dialog = TopWindow(program.Id(), L"Time/Distance Data Export")) != nullptr; }));
        HWND currentRange = nullptr;
        for (HWND option : Descendants(dialog, L"VxlCheckableButton"))
            if (TextOf(option).rfind(L"&Current Range (Lap ", 0) == 0) currentRange = option;
        ASSERT_TRUE(currentRange) << "no Current Range naming the Main lap";
        const std::wstring lap = TextOf(currentRange).substr(std::wstring(L"&Current Range (").size());
        const std::wstring lapName = lap.substr(0, lap.size() - 1);
        SendMessageW(currentRange, BM_CLICK, 0, 0);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        HWND save = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (save = TopWindow(program.Id(), L"Save As")) != nullptr; }));
        const std::vector<HWND> name = Descendants(save, L"Edit");
        ASSERT_FALSE(name.empty());
        SendMessageW(name.front(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(exported.c_str()));
        PostMessageW(save, WM_COMMAND, IDOK, 0);
        EXPECT_NE(AnswerMessageBox(program, L"Time/Distance Data Export", dialog).find(L"exported to"), std::wstring::npos);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));

        HWND list = LapsList(program);
        ASSERT_TRUE(list);
        const size_t before = Rows(program, list).size();
        // Alone under its heading, the sample log's lap goes by its own name.
        EXPECT_GE(RowOf(program, list, lapName), 0);
        ASSERT_TRUE(OpenLog(program, L"Zz Exported Lap.ld"));
        // The sample log lists laps only; the lap exported has none. It keeps
        // its log's driver, date and time, so both logs' rows share the
        // heading and each names its file.
        int outing = -1;
        EXPECT_TRUE(WaitFor(
            [&] {
                const std::vector<std::wstring> rows = Rows(program, list);
                outing = static_cast<int>(std::find(rows.begin(), rows.end(), L"Outing 1 (Zz Exported Lap.ld)") -
                                          rows.begin());
                return rows.size() == before + 1 && outing < static_cast<int>(rows.size());
            },
            20000))
            << "the exported lap shows nowhere to choose";
        ASSERT_TRUE(ChooseAsMain(program, list, outing)) << "the exported lap cannot be Main";
        EXPECT_EQ(MainLog(program, {L"Zz Exported Lap.ld"}), L"Zz Exported Lap.ld");
        EXPECT_TRUE(DrawsTrace(program)) << "the exported lap is not drawn";

        // The lap exported as Reference, the cursor placed in the lap by a
        // click on the graph: Main's distance and the Reference's time there
        // are both past their starts.
        program.Command(profile_cmd::kValuesWindow);
        HWND values = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (values = ValuesList(program)) != nullptr; })) << "no Values window";
        const int lapRow = RowOf(program, list, lapName + L" (" + kRoads[0].log + L")");
        ASSERT_GE(lapRow, 0);
        ASSERT_TRUE(PressOnRow(program, list, lapRow, 'R'));
        ASSERT_TRUE(WaitFor([&] {
            return CellText(program.Id(), values, 0, kMainValues) == L"Outing 1" &&
                   CellText(program.Id(), values, 0, kReferenceValues) == lapName;
        })) << "not the exported lap as Main and its lap as Reference";
        HWND graph = Graph(program);
        ASSERT_TRUE(graph);
        const std::wstring atStart = ValueCell(program, values, L"Time", kMainValues);
        RECT area{};
        GetClientRect(graph, &area);
        modal::ClickAt(graph, POINT{area.right * 2 / 3, area.bottom / 2});
        ASSERT_TRUE(WaitFor([&] { return ValueCell(program, values, L"Time", kMainValues) != atStart; }, 20000))
            << "the cursor did not move";
        std::wstring distance, referenceTime;
        EXPECT_TRUE(WaitFor(
            [&] {
                distance = ValueCell(program, values, L"Distance", kMainValues);
                referenceTime = ValueCell(program, values, L"Time", kReferenceValues);
                return IsPositive(distance) && !referenceTime.empty() && referenceTime.find(L'-') == std::wstring::npos;
            },
            20000))
            << "Main's distance at the cursor: " << ToUtf8(distance) << "; the Reference's cursor time: "
            << ToUtf8(referenceTime);

        // Select Fastest on the exported lap's row: a lap is the fastest, not
        // the outing, which stays Main.
        ASSERT_TRUE(ChooseAsMain(program, list, outing));
        program.Command(dataselect_cmd::kSelectFastest);
        const int delta = ColumnTitled(program, list, L"\x0394");
        ASSERT_GE(delta, 0) << "no delta column";
        EXPECT_TRUE(WaitFor([&] { return !CellText(program.Id(), list, lapRow, delta).empty(); }, 10000))
            << "the fastest lap is not marked";
        EXPECT_EQ(CellText(program.Id(), list, outing, delta), L"") << "the outing passes for the fastest lap";
        EXPECT_EQ(MainLog(program, {L"Zz Exported Lap.ld"}), L"Zz Exported Lap.ld");
        program.Command(ID_FILE_SAVE_PROJECT);
        ASSERT_TRUE(program.Close());

        // Started again with its logs, the project shows the exported lap's
        // values.
        StorePreference(L"LoadPrevData", 1);
        InstalledProgram again(ProjectsFolder() + L"\\" + project + L"\\Project.vxlprj");
        ASSERT_TRUE(again.Main());
        ASSERT_TRUE(WaitFor([&] { return MainLog(again, {L"Zz Exported Lap.ld"}) == L"Zz Exported Lap.ld"; }))
            << "the exported lap is not Main again";
        std::wstring rpm;
        EXPECT_TRUE(WaitFor(
            [&] {
                HWND shown = ValuesList(again);
                rpm = shown ? ValueCell(again, shown, kRoads[0].channel, kMainValues) : L"";
                return !rpm.empty() && rpm != L"N/A";
            },
            30000))
            << "Main's " << ToUtf8(kRoads[0].channel) << ": " << ToUtf8(rpm);
        EXPECT_TRUE(again.Close());
    });
}

// A setup sheet for the sample log's car in the project, its first row dated
// as the program shows the log's date, its second not a date at all: the
// first row's value reaches the log (Tools > Setup Sheets... lists it), and
// the second is said in the Messages window and in the dialog with its row
// and why.
TEST(InstalledProgramInput, ASetupSheetRowDatedAsTheProgramShowsDatesIsTakenAndAnUnreadableOneIsSaid)
{
    InProjectWithASampleLog(kRoads[0], [&](InstalledProgram& program, const std::wstring& project) {
        // The practice session began at 10:05 on 14 May 2023.
        const std::wstring sheet = ProjectsFolder() + L"\\" + project + L"\\Setup Sheets\\Vexlo GT4.xls";
        const std::wstring text = L"Date\tTime\tWing|deg|1\r\n" + ShownDate(2023, 5, 14) + L"\t" + ShownTime(9, 0) +
                                  L"\t4.5\r\n"
                                  L"tbd\t9:30\t7\r\n";
        std::string bytes = "\xFF\xFE";
        bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
        WriteFileBytes(sheet, bytes);

        EXPECT_TRUE(Said(program, sheet + L", row 3: the date \"tbd\" is not a date as " + ShownDate(2023, 5, 14) +
                                      L" or 2023-05-14; the row is left out."))
            << "the row that could not be read is not said";
        program.Command(profile_cmd::kSetupSheets);
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (dialog = TopWindow(program.Id(), L"Setup Sheets")) != nullptr; }));
        EXPECT_TRUE(WaitFor(
            [&] {
                HWND values = VisibleDescendant(dialog, L"VxlListView");
                const int count = values ? static_cast<int>(SendMessageW(values, LVM_GETITEMCOUNT, 0, 0)) : 0;
                for (int i = 0; i < count; ++i)
                    if (CellText(program.Id(), values, i, 0) == L"Wing")
                        return CellText(program.Id(), values, i, 1).rfind(L"4.5", 0) == 0;
                return false;
            },
            30000))
            << "the row dated as the program shows dates was not taken";
        // The dialog whose values the row would give says it was left out.
        std::wstring leftOut;
        EXPECT_TRUE(WaitFor([&] {
            for (HWND box : Descendants(dialog, L"VxlEdit"))
                if (IsWindowVisible(box) && TextOf(box).find(L"could not be read") != std::wstring::npos)
                    leftOut = TextOf(box);
            return !leftOut.empty();
        })) << "the dialog does not say which rows of the sheet were left out";
        EXPECT_NE(leftOut.find(L"row 3: the date \"tbd\" is not a date"), std::wstring::npos);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
    });
}

namespace {

bool MessagesShown(const InstalledProgram& program)
{
    HWND box = MessagesBox(program);
    return box && IsWindowVisible(box);
}

// The menu the program shows, once one shows.
HWND ShownMenu(const InstalledProgram& program)
{
    HWND shown = nullptr;
    WaitFor([&] {
        for (HWND window : TopWindows(program.Id()))
            if (ClassOf(window) == L"#32768" && IsWindowVisible(window)) shown = window;
        return shown != nullptr;
    });
    return shown;
}

// The pixels of the menu's last row, its check box and the start of its
// label, as the screen shows them once they keep still.
std::vector<COLORREF> LastRowPixels(HWND menu)
{
    constexpr int kRowHeight = 16;
    constexpr int kWidth = 48;
    RECT client{};
    GetClientRect(menu, &client);
    const RECT row{client.left, client.bottom - kRowHeight, client.left + kWidth, client.bottom - 2};
    std::vector<COLORREF> before, now;
    WaitFor([&] {
        before = now;
        const ScreenPixels pixels(menu, row);
        now.clear();
        for (int y = 0; y < pixels.Height(); ++y)
            for (int x = 0; x < pixels.Width(); ++x) now.push_back(pixels.At(x, y));
        return !now.empty() && now == before;
    });
    return now;
}

// View opened from the keyboard with its last entry chosen (Up from the
// first wraps to it): the pixels of that row, then the menu closed with
// Escape, or the entry run with Enter.
std::vector<COLORREF> LastViewEntry(const InstalledProgram& program, bool run)
{
    PostMessageW(program.Main(), WM_SYSCHAR, L'v', 0x20000001);
    HWND menu = ShownMenu(program);
    if (!menu) return {};
    const std::vector<COLORREF> first = LastRowPixels(menu);
    PostKey(program.Main(), VK_UP);
    // The last row shows chosen.
    std::vector<COLORREF> last;
    WaitFor([&] { return (last = LastRowPixels(menu)) != first; }, 20000);
    for (int i = 0; i < (run ? 1 : 2); ++i) PostKey(program.Main(), run ? VK_RETURN : VK_ESCAPE);
    WaitFor([&] { return !IsWindow(menu) || !IsWindowVisible(menu); });
    return last;
}

} // namespace

// A copy of the practice log with a side file of noise, opened through File
// > Open Log File: the warning that the side file could not be read brings
// the Messages window up, once and with no box; the sample log opened before
// it (before the copy is there to be listed), which logs nothing, leaves the
// window down. View ends with Messages,
// checked while the window shows, which brings the window up again once it
// was closed.
TEST(InstalledProgramInput, AWarningOfTheUsersCommandBringsTheMessagesWindowUpAndViewEndsWithMessages)
{
    PlacedFiles placed;
    const std::string log = ReadFileBytes(InstalledFile(L"Sample Logs\\Brandmoor Practice 1.ld"));
    ASSERT_FALSE(log.empty());
    const std::string noise = NoiseBytes(4096);
    InNewProject(kRoads[0], [&](InstalledProgram& program, const std::wstring&) {
        ASSERT_TRUE(MessagesBox(program)) << "no Messages window";
        ASSERT_TRUE(OpenLog(program, kRoads[0].log));
        Settle(program);
        EXPECT_FALSE(MessagesShown(program)) << "a command that logged nothing brought the window up";
        const std::vector<COLORREF> unchecked = LastViewEntry(program, false);
        ASSERT_FALSE(unchecked.empty()) << "View did not open";

        // Placed only now: the open dialog reads the side files of every log
        // it lists, and would have warned of this one the first time.
        placed.Place(L"Zz Side File Of Noise.ld", &log);
        placed.Place(L"Zz Side File Of Noise.ldx", &noise);

        ASSERT_TRUE(OpenLog(program, L"Zz Side File Of Noise.ld"));
        EXPECT_TRUE(Said(program, L"Zz Side File Of Noise.ldx"));
        EXPECT_TRUE(WaitFor([&] { return MessagesShown(program); }, 20000))
            << "the warning of the user's command stayed in a window nobody sees";
        Settle(program);
        EXPECT_TRUE(NoDialogShown(program)) << "a box came with the warning";
        const std::vector<COLORREF> checked = LastViewEntry(program, false);
        EXPECT_NE(checked, unchecked) << "View's last entry is not checked while the Messages window shows";

        // Closed, the window comes back through View's last entry.
        HWND dock = MessagesBox(program);
        while (dock && ClassOf(dock) != L"VxlDockWindow") dock = GetParent(dock);
        ASSERT_TRUE(dock);
        PostMessageW(dock, WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return !MessagesShown(program); }));
        EXPECT_EQ(LastViewEntry(program, true), unchecked) << "View's last entry stays checked";
        EXPECT_TRUE(WaitFor([&] { return MessagesShown(program); }, 20000)) << "View's last entry is not Messages";
    });
}

// The installed program's lap and stage editors over a sample log, with a
// time/distance graph and a time report on the worksheet: every command of
// the editors after every other one, and after a cancelled one. After each
// the program is alive, the laps are those the command gives, the log's
// side file still holds its beacons, and every lap the command did not
// touch keeps its sections and their times in the time report.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "InstalledTools.h"
#include "ModalDialogs.h"
#include "WindowOrder.h"
#include "reports/ReportControl.h"

using namespace installed_program;

namespace {

constexpr int kNameColumn = 0;
constexpr int kTimeColumn = 1;
// A lap inserted into another by its time.
constexpr long long kInsertedLapMs = 20000;
constexpr ULONGLONG kRetryMs = 5000;

const wchar_t* const kSideFile = L"C:\\Vexlo\\Logged Data\\Brandmoor Practice 1.ldx";

// "m:ss.hhh" in milliseconds; -1 for another text.
long long Milliseconds(const std::wstring& text)
{
    int minutes = 0, seconds = 0, thousandths = 0;
    if (std::swscanf(text.c_str(), L"%d:%d.%d", &minutes, &seconds, &thousandths) != 3) return -1;
    return (minutes * 60LL + seconds) * 1000 + thousandths;
}

std::wstring TimeText(long long ms)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%lld:%02lld.%03lld", ms / 60000, ms / 1000 % 60, ms % 1000);
    return text;
}

// The laps (or stages) as the editor lists them: names and durations.
struct Row {
    std::wstring name;
    long long ms;
};

// The laps' boundaries from the first start, in milliseconds: where each
// row starts, then where the last ends.
std::vector<long long> Boundaries(const std::vector<long long>& durations)
{
    std::vector<long long> at{0};
    for (long long d : durations) at.push_back(at.back() + d);
    return at;
}

// Each duration is shown rounded to the millisecond: a sum of n of them
// may lie n milliseconds off the sum of the durations.
bool Near(long long a, long long b, long long slack)
{
    return a - b <= slack && b - a <= slack;
}

bool NearlyEqual(const std::vector<long long>& a, const std::vector<long long>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!Near(a[i], b[i], 1)) return false;
    return true;
}

// Every boundary of the first is one of the second.
bool BoundariesKept(const std::vector<long long>& was, const std::vector<long long>& is)
{
    const long long slack = static_cast<long long>(is.size());
    return std::all_of(was.begin(), was.end(), [&](long long at) {
        return std::any_of(is.begin(), is.end(), [&](long long now) { return Near(at, now, slack); });
    });
}

std::string Describe(const std::vector<long long>& durations)
{
    std::string text;
    for (long long d : durations) text += " " + std::to_string(d);
    return text;
}

// The markers of the beacon group in the side file's text.
int SideFileBeacons(const std::string& text)
{
    const size_t group = text.find("<MarkerGroup Name=\"Beacons\"");
    if (group == std::string::npos) return 0;
    const size_t end = text.find("</MarkerGroup>", group);
    int count = 0;
    for (size_t at = text.find("<Marker ", group); at < end; at = text.find("<Marker ", at + 1)) ++count;
    return count;
}

// Whether the side file holds that many beacons (more than none, for -1),
// once the program has written it: read while it is being written it
// holds part of them.
bool SideFileHoldsBeacons(int count = -1)
{
    return WaitFor([&] {
        const int held = SideFileBeacons(ReadFileBytes(kSideFile));
        return count < 0 ? held > 0 : held == count;
    }, 30000);
}

// An editor of the program (the lap or the stage editor) and the list of
// its first page.
class Editor {
public:
    Editor(InstalledProgram& program, UINT command, const wchar_t* caption, const wchar_t* pageLabel)
        : m_program(program), m_command(command), m_caption(caption), m_pageLabel(pageLabel)
    {
    }

    // The command waits for the Main lap, which a rebuild chooses anew a
    // moment after it: it is given again until the editor shows.
    bool Open()
    {
        ULONGLONG given = 0;
        if (!WaitFor([&] {
                // A command being carried out has the frame disabled by its editor.
                if (GetTickCount64() - given > kRetryMs && IsWindowEnabled(m_program.Main())) {
                    m_program.Command(m_command);
                    given = GetTickCount64();
                }
                return (m_window = TopWindow(m_program.Id(), m_caption)) != nullptr;
            }))
            return false;
        return WaitFor([&] {
            m_list = nullptr;
            for (const wchar_t* kind : {L"VxlListView", L"SysListView32"})
                if (!m_list) m_list = VisibleDescendant(m_window, kind);
            return m_list && SendMessageW(m_list, LVM_GETITEMCOUNT, 0, 0) > 0;
        });
    }
    bool Close()
    {
        PostMessageW(m_window, WM_COMMAND, IDOK, 0);
        return WaitGone(m_window);
    }
    bool IsOpen() const { return IsWindow(m_window) && IsWindowVisible(m_window); }

    std::vector<Row> Rows() const
    {
        std::vector<Row> rows;
        const int count = static_cast<int>(SendMessageW(m_list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < count; ++row)
            rows.push_back({CellText(m_program.Id(), m_list, row, kNameColumn),
                             Milliseconds(CellText(m_program.Id(), m_list, row, kTimeColumn))});
        return rows;
    }
    std::vector<long long> Durations() const
    {
        std::vector<long long> durations;
        for (const Row& row : Rows()) durations.push_back(row.ms);
        return durations;
    }
    bool Select(int row) const { return ClickCell(m_program.Id(), m_list, row, kNameColumn); }
    // The button's click; false when the editor does not offer it.
    bool Press(const wchar_t* label) const
    {
        HWND button = ButtonOf(m_window, label);
        if (!button || !IsWindowEnabled(button)) return false;
        PostMessageW(button, BM_CLICK, 0, 0);
        return true;
    }
    // The page's question answered: Yes or No.
    bool Answer(int button) const
    {
        HWND box = nullptr;
        if (!WaitFor([&] { return (box = TopWindow(m_program.Id(), m_pageLabel)) != nullptr; })) return false;
        // The question stands in front of the editor it was asked over.
        EXPECT_TRUE(modal::InFrontOf(box, m_window)) << "the question is behind the editor";
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
        return WaitGone(box);
    }
    // A dialog the command opened: the text put into its first edit when
    // given, then OK or Cancel; a box that OK brings (nothing done) is
    // answered too.
    bool Dialog(const wchar_t* caption, int button, const wchar_t* text = nullptr) const
    {
        HWND dialog = nullptr;
        if (!WaitFor([&] { return (dialog = TopWindow(m_program.Id(), caption)) != nullptr; })) return false;
        if (text) {
            HWND edit = nullptr;
            for (const wchar_t* kind : {L"VxlEdit", L"Edit"})
                for (HWND candidate : Descendants(dialog, kind))
                    if (!edit && IsWindowVisible(candidate) && !(GetWindowLongW(candidate, GWL_STYLE) & ES_READONLY))
                        edit = candidate;
            if (!edit) return false;
            SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
        }
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
        return WaitFor([&] {
            if (HWND box = TopWindow(m_program.Id(), caption); box && box != dialog)
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            return !IsWindow(dialog) || !IsWindowVisible(dialog);
        });
    }
    // The program has done all it was given, and the list shows the outcome.
    void Settled() const { Settle(m_program); }

private:
    InstalledProgram& m_program;
    UINT m_command;
    const wchar_t* m_caption;
    const wchar_t* m_pageLabel;
    HWND m_window = nullptr;
    HWND m_list = nullptr;
};

// A command of the table: what it does through the editor, and the laps'
// durations it gives from those before (and those the log was opened with);
// empty when it cannot tell, when its outcome is read back.
struct Command {
    const char* name;
    std::function<bool(Editor&, InstalledProgram&, const std::vector<long long>&)> run;
    std::function<std::vector<long long>(const std::vector<long long>&, const std::vector<long long>&)> gives;
};

// The longest row, where a lap fits inside.
int LongestRow(const std::vector<long long>& durations)
{
    return static_cast<int>(std::max_element(durations.begin(), durations.end()) - durations.begin());
}

// The last row that starts at a beacon the editors may remove (not the
// log's start).
int LastRemovable(const std::vector<long long>& durations)
{
    return static_cast<int>(durations.size()) - 1;
}

std::vector<long long> Unchanged(const std::vector<long long>& before, const std::vector<long long>&)
{
    return before;
}

// The steps of the commands, each answered as given: OK or Cancel, Yes or No.
bool InsertLap(Editor& editor, const std::vector<long long>& before, int button)
{
    return editor.Select(LongestRow(before)) && editor.Press(L"&Insert...") &&
           editor.Dialog(L"Insert Lap(s)", button, TimeText(kInsertedLapMs).c_str());
}

bool RemoveRow(Editor& editor, const std::vector<long long>& before, int answer)
{
    return before.size() > 1 && editor.Select(LastRemovable(before)) && editor.Press(L"&Remove") &&
           editor.Answer(answer);
}

bool EditRow(Editor& editor, int row, const wchar_t* caption, int button)
{
    return editor.Select(row) && editor.Press(L"&Edit...") && editor.Dialog(caption, button);
}

bool RestoreLaps(Editor& editor, int answer)
{
    return editor.Press(L"Res&tore") && editor.Answer(answer);
}

bool AutoInsert(Editor& editor, int button)
{
    return editor.Press(L"&Auto Insert...") && editor.Dialog(L"Auto Insert Beacons", button);
}

const Command kInsert = {
    "Insert",
    [](Editor& editor, InstalledProgram&, const std::vector<long long>& before) { return InsertLap(editor, before, IDOK); },
    [](const std::vector<long long>& before, const std::vector<long long>&) {
        std::vector<long long> after = before;
        const auto at = after.begin() + LongestRow(before);
        const long long rest = *at - kInsertedLapMs;
        *at = kInsertedLapMs;
        after.insert(at + 1, rest);
        return after;
    },
};

const Command kRemove = {
    "Remove",
    [](Editor& editor, InstalledProgram&, const std::vector<long long>& before) { return RemoveRow(editor, before, IDYES); },
    [](const std::vector<long long>& before, const std::vector<long long>&) {
        std::vector<long long> after = before;
        const size_t row = static_cast<size_t>(LastRemovable(before));
        after[row - 1] += after[row];
        after.erase(after.begin() + static_cast<std::ptrdiff_t>(row));
        return after;
    },
};

const Command kEdit = {
    "Edit",
    [](Editor& editor, InstalledProgram&, const std::vector<long long>&) { return EditRow(editor, 1, L"Edit Lap", IDOK); },
    Unchanged,
};

const Command kRestore = {
    "Restore",
    [](Editor& editor, InstalledProgram&, const std::vector<long long>&) { return RestoreLaps(editor, IDYES); },
    [](const std::vector<long long>&, const std::vector<long long>& logged) { return logged; },
};

// Beacons a lap's length apart where a lap lacks them: read back.
const Command kAutoInsert = {
    "Auto Insert",
    [](Editor& editor, InstalledProgram&, const std::vector<long long>&) { return AutoInsert(editor, IDOK); },
    nullptr,
};

// Data > Insert Beacon a few cursor steps into the Main lap, the editor
// closed: the lap is divided where the cursor stands, read back.
const Command kInsertBeaconAtCursor = {
    "Insert Beacon",
    [](Editor& editor, InstalledProgram& program, const std::vector<long long>&) {
        EXPECT_TRUE(editor.Close()) << "the editor does not close";
        for (int step = 0; step < 5; ++step) program.Command(profile_cmd::kCursorRightFast);
        program.Command(profile_cmd::kInsertBeacon);
        Settle(program);
        const bool opened = editor.Open();
        EXPECT_TRUE(opened) << "the editor does not open again";
        return opened;
    },
    nullptr,
};

// The cancelled commands, each nothing done.
const Command kCancels[] = {
    {"Insert, Cancel",
     [](Editor& editor, InstalledProgram&, const std::vector<long long>& before) { return InsertLap(editor, before, IDCANCEL); },
     Unchanged},
    {"Remove, No",
     [](Editor& editor, InstalledProgram&, const std::vector<long long>& before) { return RemoveRow(editor, before, IDNO); },
     Unchanged},
    {"Edit, Cancel",
     [](Editor& editor, InstalledProgram&, const std::vector<long long>&) { return EditRow(editor, 1, L"Edit Lap", IDCANCEL); },
     Unchanged},
    {"Restore, No",
     [](Editor& editor, InstalledProgram&, const std::vector<long long>&) { return RestoreLaps(editor, IDNO); },
     Unchanged},
    {"Auto Insert, Cancel",
     [](Editor& editor, InstalledProgram&, const std::vector<long long>&) { return AutoInsert(editor, IDCANCEL); },
     Unchanged},
};

// Every command after every command (each ordered pair once, the first
// command after the log's opening), then each after a cancelled command.
std::vector<const Command*> Table(const std::vector<const Command*>& commands, const Command* cancels, size_t cancelCount)
{
    // An Euler circuit of the complete graph with loops over the commands:
    // each step leaves its command by the next pair not yet taken.
    const size_t n = commands.size();
    std::vector<size_t> next(n, 0);
    std::vector<size_t> circuit, stack{0};
    while (!stack.empty()) {
        const size_t at = stack.back();
        if (next[at] < n) {
            stack.push_back(next[at]++);
        } else {
            circuit.push_back(at);
            stack.pop_back();
        }
    }
    std::reverse(circuit.begin(), circuit.end());
    std::vector<const Command*> table;
    for (size_t index : circuit) table.push_back(commands[index]);
    for (size_t k = 0; k < n; ++k) {
        table.push_back(&cancels[k % cancelCount]);
        table.push_back(commands[k]);
    }
    return table;
}

std::wstring Captions(const InstalledProgram& program)
{
    std::wstring captions;
    for (HWND window : TopWindows(program.Id())) captions += L"'" + TextOf(window) + L"' ";
    return captions;
}

// The stage editor's commands on the last stage: its removal takes both its
// marks (read back: a stage it shared one with changes too).
const Command kRemoveStage = {
    "Remove",
    [](Editor& editor, InstalledProgram&, const std::vector<long long>& before) { return RemoveRow(editor, before, IDYES); },
    nullptr,
};

const Command kEditStage = {
    "Edit",
    [](Editor& editor, InstalledProgram&, const std::vector<long long>& before) {
        return EditRow(editor, LastRemovable(before), L"Edit Stage", IDOK);
    },
    Unchanged,
};

const Command kStageCancels[] = {
    {"Remove, No",
     [](Editor& editor, InstalledProgram&, const std::vector<long long>& before) { return RemoveRow(editor, before, IDNO); },
     Unchanged},
    {"Edit, Cancel",
     [](Editor& editor, InstalledProgram&, const std::vector<long long>& before) {
         return EditRow(editor, LastRemovable(before), L"Edit Stage", IDCANCEL);
     },
     Unchanged},
};

// The time report, as its export to the clipboard gives it: each lap's
// column of section times by row name, the totals under "Totals".
using Report = std::map<std::wstring, std::map<std::wstring, std::wstring>>;

std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator)
{
    std::vector<std::wstring> parts;
    size_t from = 0;
    for (size_t at = text.find(separator); at != std::wstring::npos; at = text.find(separator, from = at + 1))
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

std::wstring ClipboardText()
{
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

Report ExportedReport(InstalledProgram& program)
{
    Settle(program);
    const DWORD before = GetClipboardSequenceNumber();
    program.Command(reports::kCmdExportToClipboard);
    Report report;
    if (!WaitFor([&] { return GetClipboardSequenceNumber() != before; })) return report;
    std::vector<std::wstring> lines = Split(ClipboardText(), L'\n');
    if (lines.empty()) return report;
    const std::vector<std::wstring> heads = Split(lines[0], L'\t');
    for (size_t line = 1; line < lines.size(); ++line) {
        const std::vector<std::wstring> cells = Split(lines[line], L'\t');
        for (size_t c = 1; c < cells.size() && c < heads.size(); ++c)
            if (heads[c].rfind(L"Lap ", 0) == 0 && !cells[c].empty()) report[heads[c]][cells[0]] = cells[c];
    }
    return report;
}

std::string Describe(const std::map<std::wstring, std::wstring>& column)
{
    std::string text;
    for (const auto& [row, cell] : column) text += "  " + Narrow(row) + " " + Narrow(cell) + "\n";
    return text;
}

// The same rows, each time the same but for the last of its digits: a beacon
// put back where it was may land a fraction of a microsecond off.
bool SameSections(const std::map<std::wstring, std::wstring>& a, const std::map<std::wstring, std::wstring>& b)
{
    if (a.size() != b.size()) return false;
    for (const auto& [row, cell] : a) {
        const auto other = b.find(row);
        if (other == b.end()) return false;
        const long long x = Milliseconds(cell), y = Milliseconds(other->second);
        if (x < 0 || y < 0 || !Near(x, y, 1)) return false;
    }
    return true;
}

// Each lap of the report that spans what a lap spanned when the report was
// first read has the same sections, times and total.
void ExpectUntouchedLapsKeepTheirSections(const Report& first, const std::vector<Row>& firstRows, const Report& now,
                                          const std::vector<Row>& rows)
{
    struct Span {
        long long start, ms;
        std::wstring name;
    };
    std::vector<Span> spans;
    long long at = 0;
    for (const Row& row : firstRows) {
        spans.push_back({at, row.ms, row.name});
        at += row.ms;
    }
    const long long slack = static_cast<long long>(rows.size() + firstRows.size());
    at = 0;
    for (const Row& row : rows) {
        const auto span = std::find_if(spans.begin(), spans.end(), [&](const Span& s) {
            return s.ms == row.ms && Near(s.start, at, slack);
        });
        at += row.ms;
        if (span == spans.end() || !first.count(span->name) || !now.count(row.name)) continue;
        const auto& was = first.at(span->name);
        const auto& is = now.at(row.name);
        EXPECT_TRUE(SameSections(is, was)) << Narrow(row.name) << " (" << Narrow(span->name) << " when opened) now:\n"
                           << Describe(is) << "was:\n"
                           << Describe(was);
    }
}

} // namespace

// The lap editor's commands, each after each and after a cancelled one, in
// a Circuit project over the first practice log.
TEST(InstalledLapEditor, EachCommandAfterEachKeepsTheProgramTheLapsTheBeaconsAndTheSections)
{
    const SampleLogsPlacedAnew placed;
    InProjectWithASampleLog(kRoads[0], [&](InstalledProgram& program, const std::wstring&) {
        // A graph of a channel observes the Main lap and its neighbours.
        ASSERT_TRUE(AddGraph(program));
        ASSERT_TRUE(AddChannel(program, kRoads[0].channel));
        ASSERT_TRUE(DrawsTrace(program));
        ASSERT_TRUE(AddComponent(program, profile_cmd::kAddTimeReport, {Graph(program)}));
        const int loggedBeacons = SideFileBeacons(ReadFileBytes(kSideFile));
        ASSERT_GT(loggedBeacons, 0);

        Settle(program);
        Editor editor(program, profile_cmd::kLapEditor, L"Lap Editor", L"Laps");
        ASSERT_TRUE(editor.Open());
        const std::vector<Row> firstRows = editor.Rows();
        const std::vector<long long> logged = editor.Durations();
        const long long logLength = std::accumulate(logged.begin(), logged.end(), 0LL);
        const Report firstReport = ExportedReport(program);
        ASSERT_GT(firstReport.size(), 2u) << "the time report shows no laps";

        std::vector<long long> laps = logged;
        const std::vector<const Command*> table =
            Table({&kInsert, &kRemove, &kEdit, &kRestore, &kAutoInsert, &kInsertBeaconAtCursor}, kCancels,
                  std::size(kCancels));
        const Command* previous = nullptr;
        for (const Command* command : table) {
            SCOPED_TRACE(std::string(command->name) + " after " + (previous ? previous->name : "the opening"));
            previous = command;
            ASSERT_TRUE(command->run(editor, program, laps)) << "the command could not be given";
            editor.Settled();
            ASSERT_TRUE(WaitFor([&] { return NoDialogShown(program) || TopWindow(program.Id(), L"Lap Editor"); }));
            ASSERT_TRUE(editor.IsOpen()) << "the program or its editor is gone";
            ASSERT_EQ(TopWindow(program.Id(), L"Application Error"), nullptr);

            const std::vector<long long> shown = editor.Durations();
            if (command->gives) {
                const std::vector<long long> expected = command->gives(laps, logged);
                EXPECT_TRUE(NearlyEqual(shown, expected)) << "shown:" << Describe(shown) << "\nexpected:" << Describe(expected);
            } else {
                // Beacons are only added: every boundary stays.
                EXPECT_TRUE(BoundariesKept(Boundaries(laps), Boundaries(shown)))
                    << "shown:" << Describe(shown) << "\nbefore:" << Describe(laps);
            }
            EXPECT_TRUE(Near(std::accumulate(shown.begin(), shown.end(), 0LL), logLength, static_cast<long long>(shown.size())));
            laps = shown;
            EXPECT_TRUE(SideFileHoldsBeacons()) << "the side file lost its beacons";
            ExpectUntouchedLapsKeepTheirSections(firstReport, firstRows, ExportedReport(program), editor.Rows());
        }
        // Saved, the side file holds the beacons the editor shows.
        ASSERT_TRUE(editor.Close());
        program.Command(ID_FILE_SAVE_PROJECT);
        Settle(program);
        EXPECT_TRUE(SideFileHoldsBeacons(static_cast<int>(laps.size()) - 1)) << ReadFileBytes(kSideFile);
    });
}

// The stage editor's commands, each after each and after a cancelled one, in
// a Rally project over the same log, a graph of a channel on the worksheet.
TEST(InstalledLapEditor, EachStageCommandAfterEachKeepsTheProgramTheStagesAndTheBeacons)
{
    const SampleLogsPlacedAnew placed;
    const Road& rally = kRoads[3];
    InProjectWithASampleLog(rally, [&](InstalledProgram& program, const std::wstring&) {
        ASSERT_TRUE(AddGraph(program));
        ASSERT_TRUE(AddChannel(program, rally.channel));
        ASSERT_TRUE(DrawsTrace(program));
        Settle(program);
        Editor editor(program, profile_cmd::kStageEditor, L"Stage Editor", L"Stages");
        ASSERT_TRUE(editor.Open());
        std::vector<long long> stages = editor.Durations();
        const std::vector<long long> logged = stages;
        const std::vector<const Command*> table =
            Table({&kEditStage, &kRemoveStage}, kStageCancels, std::size(kStageCancels));
        for (const Command* command : table) {
            SCOPED_TRACE(command->name);
            ASSERT_TRUE(command->run(editor, program, stages)) << "the command could not be given over" << Describe(stages)
                                                               << "; shown: " << Narrow(Captions(program));
            editor.Settled();
            ASSERT_TRUE(editor.IsOpen()) << "the program or its editor is gone";
            ASSERT_EQ(TopWindow(program.Id(), L"Application Error"), nullptr);
            const std::vector<long long> shown = editor.Durations();
            if (command->gives) {
                const std::vector<long long> expected = command->gives(stages, logged);
                EXPECT_TRUE(NearlyEqual(shown, expected)) << "shown:" << Describe(shown) << "\nexpected:" << Describe(expected);
            } else {
                EXPECT_LT(shown.size(), stages.size()) << "shown:" << Describe(shown) << "\nbefore:" << Describe(stages);
            }
            stages = shown;
            EXPECT_TRUE(SideFileHoldsBeacons()) << "the side file lost its beacons";
        }
        ASSERT_TRUE(editor.Close());
        program.Command(ID_FILE_SAVE_PROJECT);
        Settle(program);
        EXPECT_TRUE(SideFileHoldsBeacons(static_cast<int>(stages.size()) + 1)) << ReadFileBytes(kSideFile);
    });
}

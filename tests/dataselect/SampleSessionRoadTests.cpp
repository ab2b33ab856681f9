// The sample logs a new user opens, through the real program: on
// "Brandmoor Practice 1", Tools > Track Editor generates the track and its
// sections from the lap the analysis offers, through the generation dialogs
// (their texts in place); the sections lie where the circuit's corners are,
// the corrected distance stretches the laps to the track and a Time Report
// added afterwards times every section of every lap. On "Dragway Run 1" the
// drag maths measure the run's splits and a Time Report times them.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Installation.h"
#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "ReportGroupChooser.h"
#include "SquareTrack.h"
#include "analysis/builtinmaths/CircuitMathsPlugin.h"
#include "analysis/builtinmaths/DragMathsPlugin.h"
#include "core/TextConversion.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "reports/ReportControl.h"
#include "reports/ReportExporters.h"
#include "reports/SectionTimesReportGen.h"
#include "reports/table/ReportTable.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"

namespace {

// The corners of the sample circuit as the sample logs drive it (m from
// the line, 2658 m round): where each begins and ends.
struct Corner {
    double from, to;
};
constexpr double kCircuitLength = 2658.0;
constexpr Corner kCorners[] = {{520, 614}, {874, 1021}, {1201, 1280}, {1700, 1841}, {1841, 2014}, {2314, 2408}};

// Every text the windows of a dialog show.
std::set<std::wstring> TextsOf(HWND dialog)
{
    std::set<std::wstring> texts;
    EnumChildWindows(
        dialog,
        [](HWND window, LPARAM context) -> BOOL {
            reinterpret_cast<std::set<std::wstring>*>(context)->insert(modal::TextOf(window));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// The rows of a report table as it exports them: the heading of each, then
// its cells.
class Table : public IReportExporter {
public:
    void AddHeading(const tstring& text) override { headings.push_back(text); }
    void EndHeadings() override {}
    void AddRowHeading(const tstring& text) override { rows.push_back({text, {}}); }
    void AddRowValue(const tstring& text) override
    {
        if (!rows.empty()) rows.back().second.push_back(text);
    }
    void EndRow() override {}
    void End() override {}

    std::vector<tstring> headings;
    std::vector<std::pair<tstring, std::vector<tstring>>> rows;
};

// The report's table as it exports it, once it holds rows or shows a
// message instead (empty when it did neither in time).
Table ExportedTable(CReportControl* report)
{
    Table table;
    PumpUntil([&] {
        table = Table();
        report->GetTable().Export(table);
        return !table.rows.empty() || report->GetTable().GetBody().IsMessageMode();
    });
    return table;
}

class SampleSessionRoad : public ProgramRoad {
protected:
    void SetUp() override
    {
        ProgramRoad::SetUp();
        UseSampleLog(L"Brandmoor Practice 1");
    }

    // The installation's sample log of that name (with its side file) is
    // the one the open dialog opens.
    void UseSampleLog(const std::wstring& name)
    {
        for (const wchar_t* extension : {L".ld", L".ldx"})
            ASSERT_TRUE(CopyFileW((InstalledFile(L"Sample Logs\\" + name) + extension).c_str(),
                                  logs.File(name + extension).c_str(), FALSE));
        logPath = logs.File(name + L".ld");
    }

    // Tools > Track Editor, Generate Track... and Generate Sections... each
    // accepted as they open (their texts kept), then the editor's OK.
    void GenerateThroughTheEditor()
    {
        std::atomic<bool> finished{false};
        std::thread user([&] {
            HWND editor = nullptr;
            modal::WaitUntil([&] { return (editor = modal::FindWindowOf(nullptr, L"#32770", L"Track Editor", true)); });
            if (!editor) {
                finished = true;
                return;
            }
            editorCaption = modal::TextOf(editor);
            struct Step {
                const wchar_t* button;
                const wchar_t* caption;
                std::set<std::wstring>* texts;
            } steps[] = {{L"Generate &Track...", L"Generate Track", &trackTexts},
                         {L"Generate S&ections...", L"Generate Sections", &sectionTexts}};
            for (const Step& step : steps) {
                HWND button = modal::Button(editor, step.button);
                if (!button) continue;
                modal::Click(button);
                HWND dialog = modal::WaitForDialog(step.caption);
                if (!dialog) {
                    // Whatever opened instead (a dialog without its caption).
                    if (HWND other = GetLastActivePopup(editor); other && other != editor) {
                        *step.texts = TextsOf(other);
                        modal::ClickAndClose(other, IDCANCEL);
                    }
                    continue;
                }
                *step.texts = TextsOf(dialog);
                if (!modal::ClickAndClose(dialog, IDOK)) modal::ClickAndClose(dialog, IDCANCEL);
            }
            modal::ClickAndClose(editor, IDOK);
            modal::CancelIfOpen(editor);
            finished = true;
        });
        PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kTrackEditor, 0), 0);
        PumpUntil([&] { return finished.load(); }, 120000);
        user.join();
        PumpUntilQuiet(50, 3000);
    }

    CTrack* SessionTrack(CDelvarSession* session) const
    {
        return dynamic_cast<CTrack*>(session->GetProject()->GetTrack(L"Brandmoor Park"));
    }

    std::wstring editorCaption;
    std::set<std::wstring> trackTexts, sectionTexts;
};

// A report cell's time ("m:ss.sss") in seconds.
double MinutesAndSeconds(const std::wstring& text)
{
    const size_t colon = text.find(L':');
    if (colon == std::wstring::npos) return std::wcstod(text.c_str(), nullptr);
    return 60.0 * std::wcstod(text.substr(0, colon).c_str(), nullptr) + std::wcstod(text.c_str() + colon + 1, nullptr);
}

// A text detail of the log, as the run details page shows it.
std::wstring SlipTime(CDataSource* source, const wchar_t* name)
{
    CQualifiedName id;
    id.SetW(name);
    auto* detail = source ? dynamic_cast<CStringDetailChannel*>(source->GetDetailsLayer()->FindChannel(id)) : nullptr;
    return detail ? std::wstring(detail->GetValue()) : std::wstring();
}

bool Shows(const std::set<std::wstring>& texts, const wchar_t* text)
{
    return texts.count(text) != 0;
}

std::string Listed(const std::set<std::wstring>& texts)
{
    std::string all;
    for (const std::wstring& text : texts) all += ToUtf8(text) + "|";
    return all;
}

} // namespace

TEST_F(SampleSessionRoad, TheTrackEditorGeneratesTheCircuitAndItsCornersFromTheFastestLap)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    // The log opens with its laps listed under its outing (its track's map is
    // made as it opens, and its laps divided by it).
    ASSERT_TRUE(OpenLogThroughDialog(L"Lap 3"));
    GenerateThroughTheEditor();
    // Divided again by the edited track, the laps are still listed.
    EXPECT_GE(FindItem(DataList(), L"Lap 8"), 0);
    EXPECT_GE(FindItem(DataList(), L"In Lap"), 0);
    EXPECT_EQ(editorCaption.rfind(L"Track Editor", 0), 0u) << ToUtf8(editorCaption);
    for (const wchar_t* text : {L"Source Channels", L"&Distance Channel :", L"&Lateral G Channel :",
                                L"&Inverse Lateral G Channel", L"Track Generation Settings", L"Track Type :",
                                L"Clo&sed circuit", L"C&rossover circuit", L"O&pen circuit", L"&Curvature :"})
        EXPECT_TRUE(Shows(trackTexts, text)) << ToUtf8(text) << " in " << Listed(trackTexts);
    for (const wchar_t* text : {L"Source Channels", L"Section Category", L"Name :", L"Default",
                                L"Section Generation Settings", L"Lateral G threshold :", L"% of &Peak",
                                L"&Absolute value"})
        EXPECT_TRUE(Shows(sectionTexts, text)) << ToUtf8(text) << " in " << Listed(sectionTexts);

    CTrack* track = SessionTrack(session);
    ASSERT_NE(track, nullptr);
    EXPECT_FALSE(track->HasNoMap());
    EXPECT_TRUE(track->IsClosed());
    const float length = track->GetLength();
    EXPECT_NEAR(length, kCircuitLength, 0.03 * kCircuitLength);
    CTrackSectionCat* category = track->FindSectionCategory(L"Default");
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(track->GetDefaultSectionCategory(), category);

    // Straights and corners in turn round the lap, with the names of their
    // order, and together the whole lap.
    const std::wregex turnName(L"Turn ([0-9]+)"), straightName(L"Str ([0-9]+)-([0-9]+)");
    double covered = 0.0;
    int turns = 0;
    std::string names;
    for (CTrackSection* section : category->GetSections()) {
        names += ToUtf8(section->GetName()) + "|";
        EXPECT_GT(section->GetLength(), 20.0f) << ToUtf8(section->GetName());
        covered += section->GetLength();
        std::wsmatch match;
        const std::wstring name = section->GetName();
        if (std::regex_match(name, match, turnName)) {
            ++turns;
            EXPECT_TRUE(section->HasType(L"Corners"));
            const int number = std::stoi(match[1]);
            ASSERT_GE(number, 1);
            ASSERT_LE(number, static_cast<int>(std::size(kCorners)));
            // The corner of that number lies in the section (scaled from the
            // circuit to the track's own length).
            const Corner& corner = kCorners[number - 1];
            const float middle = static_cast<float>((corner.from + corner.to) / 2 * length / kCircuitLength);
            EXPECT_TRUE(section->Contains(middle)) << ToUtf8(name) << " misses its corner at " << middle;
        } else {
            EXPECT_TRUE(std::regex_match(name, match, straightName)) << ToUtf8(name);
            EXPECT_TRUE(section->HasType(L"Straights"));
        }
    }
    EXPECT_EQ(turns, static_cast<int>(std::size(kCorners))) << names;
    EXPECT_NEAR(covered, length, 1.0) << names;

    // With the track's length known the corrected distance stretches the
    // session's eight timed laps to it.
    CChannel* distance = MainChannel("Corr Dist");
    ASSERT_NE(distance, nullptr);
    CRange* main = session->GetProfile()->GetFirstRange();
    CCircuitStretchInfo* record = nullptr;
    EXPECT_TRUE(PumpUntil([&] {
        IDataArray* data = nullptr;
        if (distance->GetDataArray(main, &data) >= 0 && data) data->Release();
        record = dynamic_cast<CCircuitStretchInfo*>(distance->GetAttachment());
        return record && record->GetTrackLength() == length;
    })) << ToUtf8(distance->GetStatusText()) << " " << (record ? record->GetTrackLength() : -1.0f) << " " << length;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(distance->GetStatusText(), L"OK Laps stretched.");
    int stretched = 0;
    for (const CCircuitStretchInfo::Lap& lap : record->GetLaps()) stretched += lap.stretched ? 1 : 0;
    EXPECT_GE(stretched, 8);
}

// Once the circuit has its sections, a Time Report added from the menu
// opens its properties on the groups it reports on: the track sections of
// the laps, which its chooser lists with the sections' own groups (Escape
// closes the chooser). Then it times each section in every lap the session
// holds.
TEST_F(SampleSessionRoad, ATimeReportTimesEverySectionOfEveryLap)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(OpenLogThroughDialog(L""));
    GenerateThroughTheEditor();
    CTrack* track = SessionTrack(session);
    ASSERT_NE(track, nullptr);
    CTrackSectionCat* category = track->FindSectionCategory(L"Default");
    ASSERT_NE(category, nullptr);
    ASSERT_GT(category->GetSections().size(), 2u);

    const ReportGroupChoice choice =
        AddReportAndBrowseItsGroup(frame->GetHwnd(), profile_cmd::kAddTimeReport, L"Time Report Properties");
    EXPECT_TRUE(choice.cancelled);
    EXPECT_EQ(choice.shown, L"Outings:Laps:Track Sections:Default");
    EXPECT_GE(choice.width, 200);
    EXPECT_TRUE(choice.escaped);
    const std::vector<std::wstring>& chooser = choice.paths;
    std::string offered;
    for (const std::wstring& path : chooser) offered += ToUtf8(path) + "|";
    for (const wchar_t* path : {L"Outings:Laps", L"Outings:Laps:Track Sections:Default",
                                L"Outings:Laps:Track Sections:Default:Corners", L"Outings:Laps:Track Sections:Default:Turn 1"})
        EXPECT_NE(std::find(chooser.begin(), chooser.end(), path), chooser.end()) << ToUtf8(path) << " not in " << offered;

    auto* sheet = dynamic_cast<IComponentSheet*>(session->GetActiveWorksheet());
    ASSERT_NE(sheet, nullptr);
    IControl* control = nullptr;
    ASSERT_TRUE(sheet->GetComponentWorksheet()->FindControl(L"Report [1]", &control) && control);
    auto* report = dynamic_cast<CReportControl*>(control);
    control->Release();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->GetCaption(), L"Time Report - Track Sections");
    const Table table = ExportedTable(report);
    ASSERT_FALSE(report->GetTable().GetBody().IsMessageMode()) << ToUtf8(report->GetTable().GetBody().GetMessageText());
    std::string all;
    for (const auto& [heading, cells] : table.rows) all += ToUtf8(heading) + "|";
    // Each of the eight timed laps (from the line round to it) has a time
    // in every section's row.
    std::string columns;
    for (const tstring& heading : table.headings) columns += ToUtf8(heading) + "|";
    for (CTrackSection* section : category->GetSections()) {
        const tstring name = section->GetName();
        const auto row = std::find_if(table.rows.begin(), table.rows.end(),
                                      [&](const auto& r) { return r.first == name || r.first.rfind(name + L" (", 0) == 0; });
        ASSERT_NE(row, table.rows.end()) << ToUtf8(name) << " not among " << all;
        int timed = 0;
        for (const tstring& cell : row->second) timed += cell.empty() ? 0 : 1;
        EXPECT_GE(timed, 8) << ToUtf8(name) << " in " << columns;
    }
}

// The sample drag run in a Drag project: the run and its splits come from
// the run kept with the log (its start and timing slip), the drag maths
// measure each split of it, and a Time Report added from the menu times
// the splits as the slip does.
TEST_F(SampleSessionRoad, TheDragRunsSplitsAreMeasuredAndTimed)
{
    UseSampleLog(L"Dragway Run 1");
    CDelvarSession* session = NewProject(L"Drag", 1200, 900);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(OpenLogThroughDialog(L""));
    CRange* run = session->GetProfile()->GetFirstRange();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetName(), L"Run 1");
    CRangeGroup* splits = run->GetDataLayer()->GetRangeBlock()->FindRangeGroup(L"Splits");
    ASSERT_NE(splits, nullptr);
    std::vector<std::wstring> names;
    for (CRange* split : splits->GetRanges()) names.push_back(split->GetName());
    const std::vector<std::wstring> expected = {L"60ft", L"330ft", L"660ft", L"1000ft", L"1320ft"};
    ASSERT_EQ(names, expected);

    // Each split's measured length is its nominal length (60, 270, 330, 340
    // and 320 ft) within 2 %.
    const float nominalEnds[] = {18.288f, 100.584f, 201.168f, 304.804f, 402.341f};
    CChannel* distance = MainChannel("Corr Dist");
    ASSERT_NE(distance, nullptr);
    CDragStretchInfo* record = nullptr;
    EXPECT_TRUE(PumpUntil([&] {
        IDataArray* data = nullptr;
        if (distance->GetDataArray(run, &data) >= 0 && data) data->Release();
        record = dynamic_cast<CDragStretchInfo*>(distance->GetAttachment());
        return record != nullptr;
    })) << "the drag maths found no splits: " << ToUtf8(distance->GetStatusText());
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->GetSplits().size(), std::size(nominalEnds));
    float start = 0.0f;
    for (size_t i = 0; i < std::size(nominalEnds); ++i) {
        const CDragStretchInfo::Split& split = record->GetSplits()[i];
        EXPECT_FLOAT_EQ(split.startDistance, start) << i;
        EXPECT_FLOAT_EQ(split.endDistance, nominalEnds[i]) << i;
        EXPECT_NEAR(split.measuredLength, nominalEnds[i] - start, 0.02 * (nominalEnds[i] - start)) << i;
        start = nominalEnds[i];
    }

    auto* report = dynamic_cast<CReportControl*>(AddTrackComponent(frame->GetHwnd(), session, profile_cmd::kAddTimeReport,
                                                                   L"Report [1]", L"Time Report Properties"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->GetCaption(), L"Time Report - Splits");
    const Table table = ExportedTable(report);
    ASSERT_FALSE(report->GetTable().GetBody().IsMessageMode()) << ToUtf8(report->GetTable().GetBody().GetMessageText());
    std::vector<std::wstring> rows;
    for (const auto& [heading, cells] : table.rows) rows.push_back(heading);
    std::vector<std::wstring> withTotals = expected;
    withTotals.push_back(L"Totals");
    ASSERT_EQ(rows, withTotals);
    // Each split takes the time between its distance and the one before on
    // the run's slip (the log's run details), the totals the whole run.
    const wchar_t* details[] = {L"Time 60 ft", L"Time 330 ft", L"Time 660 ft", L"Time 1000 ft", L"Time 1320 ft"};
    double previous = 0.0;
    for (size_t i = 0; i <= std::size(details); ++i) {
        const auto& cells = table.rows[i].second;
        ASSERT_EQ(cells.size(), 1u) << i;
        const double shown = MinutesAndSeconds(cells[0]);
        if (i == std::size(details)) {
            EXPECT_NEAR(shown, previous, 0.001) << "totals";
            break;
        }
        const double slip = std::wcstod(SlipTime(run->GetDataSource(), details[i]).c_str(), nullptr);
        ASSERT_GT(slip, previous) << ToUtf8(details[i]);
        EXPECT_NEAR(shown, slip - previous, 0.001) << ToUtf8(details[i]);
        previous = slip;
    }
}

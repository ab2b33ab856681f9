// The shipped circuit profile divides each lap into the sections of its
// log's track: with the square track "Spa" given a category before the log
// opens, the laps carry the range groups the section-times and track reports
// work on, and a section's range lies where its markers are on the lap (the
// test log's distance climbs 100 m a second). Reports added from the menu
// take their groups from the profile's modes.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SquareTrack.h"
#include "CircuitTestLog.h"
#include "ReportGroupChooser.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/profile/ProfileCommands.h"
#include "data/DataLayer.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "reports/ReportControl.h"
#include "reports/ReportExporters.h"
#include "reports/SectionTimesReportGen.h"
#include "reports/table/ReportTable.h"
#include "tracks/TrackSections.h"

namespace {

// "Default": Turn 1 from 55 to 195 m (a corner), Back to 395 m and Rest
// round to 55 m again (straights).
void AddDefaultSections(CTrack& track)
{
    track.SetClosed(true);
    CTrackSectionCat* category = track.AddSectionCategory(std::make_unique<CTrackSectionCat>(L"Default"));
    ASSERT_TRUE(category);
    CTrackMarker* a = category->AddMarker(std::make_unique<CTrackMarker>(L"A", 55.0f));
    CTrackMarker* b = category->AddMarker(std::make_unique<CTrackMarker>(L"B", 195.0f));
    CTrackMarker* c = category->AddMarker(std::make_unique<CTrackMarker>(L"C", 395.0f));
    for (CTrackMarker* marker : {a, b, c}) ASSERT_TRUE(marker);
    category->AddSectionType(L"Corners");
    category->AddSectionType(L"Straights");
    CTrackSection* turn = category->AddSection(std::make_unique<CTrackSection>(L"Turn 1", a, b));
    CTrackSection* back = category->AddSection(std::make_unique<CTrackSection>(L"Back", b, c));
    CTrackSection* rest = category->AddSection(std::make_unique<CTrackSection>(L"Rest", c, a));
    for (CTrackSection* section : {turn, back, rest}) ASSERT_TRUE(section);
    turn->AddType(L"Corners");
    back->AddType(L"Straights");
    rest->AddType(L"Straights");
}

class TrackSectionsRoad : public SquareTrackRoad {
protected:
    // The project with the square track divided as above before the log
    // opens; null when a step fails.
    CDelvarSession* OpenDividedTrackProject()
    {
        CDelvarSession* session = NewCircuitProject(1200, 900);
        track = MakeSquareTrack(session);
        if (!track) return nullptr;
        AddDefaultSections(*track);
        return !testing::Test::HasFatalFailure() && OpenLogThroughDialog() ? session : nullptr;
    }
};

// The row headings a report table exports.
class RowHeadings : public IReportExporter {
public:
    void AddHeading(const tstring&) override {}
    void EndHeadings() override {}
    void AddRowHeading(const tstring& text) override { rows.push_back(text); }
    void AddRowValue(const tstring&) override {}
    void EndRow() override {}
    void End() override {}
    std::vector<tstring> rows;
};

bool HasRow(const RowHeadings& table, const wchar_t* row)
{
    return std::find(table.rows.begin(), table.rows.end(), row) != table.rows.end();
}

} // namespace

TEST_F(TrackSectionsRoad, EachLapIsDividedIntoItsTracksSections)
{
    CDelvarSession* session = OpenDividedTrackProject();
    ASSERT_NE(session, nullptr);

    CRange* lap = session->GetProfile()->GetFirstRange();
    ASSERT_NE(lap, nullptr);
    CRangeBlock* block = lap->GetDataLayer()->GetRangeBlock();
    for (const wchar_t* name : {L"Outings:Laps:Track Sections:Default", L"Outings:Laps:Track Sections:Default:Corners",
                                L"Outings:Laps:Track Sections:Default:Straights"})
        EXPECT_NE(dynamic_cast<CRangeGroupComposite*>(block->FindRangeGroup(name)), nullptr) << name;
    CRangeGroup* turns = block->FindRangeGroup(L"Outings:Laps:Track Sections:Default:Turn 1");
    ASSERT_NE(turns, nullptr);
    ASSERT_FALSE(turns->GetRanges().empty());

    // The main lap's Turn 1: 0.55 s to 1.95 s into the lap (10 m samples).
    double lapStart = 0, lapEnd = 0;
    ASSERT_TRUE(lap->GetStartMarker()->GetAbsoluteTime(lapStart));
    ASSERT_TRUE(lap->GetEndMarker()->GetAbsoluteTime(lapEnd));
    ASSERT_GT(lapEnd - lapStart, 2.0e6);
    int found = 0;
    for (CRange* turn : turns->GetRanges()) {
        double start = 0, end = 0;
        ASSERT_TRUE(turn->GetStartMarker()->GetAbsoluteTime(start));
        ASSERT_TRUE(turn->GetEndMarker()->GetAbsoluteTime(end));
        if (start < lapStart || start >= lapEnd) continue;
        ++found;
        EXPECT_NEAR((start - lapStart) * 1e-6, 0.55, 0.1);
        EXPECT_NEAR((end - lapStart) * 1e-6, 1.95, 0.1);
    }
    EXPECT_EQ(found, 1);
}

// Sections given to the track after its log opened (as the track editor
// or the generation on opening gives them) divide the log's laps too.
TEST_F(TrackSectionsRoad, SectionsAddedToTheOpenLogsTrackDivideItsLaps)
{
    CDelvarSession* session = OpenSquareTrackProject();
    ASSERT_NE(session, nullptr);
    CRange* lap = session->GetProfile()->GetFirstRange();
    ASSERT_NE(lap, nullptr);
    CRangeBlock* block = lap->GetDataLayer()->GetRangeBlock();
    auto turns = [&] {
        CRangeGroup* group = block->FindRangeGroup(L"Outings:Laps:Track Sections:Default:Turn 1");
        return group ? group->GetRanges().size() : 0u;
    };
    ASSERT_EQ(turns(), 0u);
    AddDefaultSections(*track);
    EXPECT_TRUE(PumpUntil([&] { return turns() > 0; })) << "the laps were not divided";
}

// Added from the menu, the time report's rows are the sections of the laps
// and the channel report covers the laps, which its group chooser offers
// among the groups of an outing; Escape closes the chooser.
TEST_F(TrackSectionsRoad, ReportsAddedFromTheMenuCoverTheLapsAndTheirSections)
{
    CDelvarSession* session = OpenDividedTrackProject();
    ASSERT_NE(session, nullptr);

    auto* times = dynamic_cast<CReportControl*>(AddTrackComponent(frame->GetHwnd(), session, profile_cmd::kAddTimeReport,
                                                                  L"Report [1]", L"Time Report Properties"));
    ASSERT_NE(times, nullptr);
    CSectionTimesReportGen* sections = times->GetGenerator()->AsSectionTimesReportGen();
    ASSERT_NE(sections, nullptr);
    EXPECT_EQ(sections->GetReportGroup(), L"Outings:Laps");
    EXPECT_EQ(sections->GetRowGroupName(), L"Outings:Laps:Track Sections:Default");
    EXPECT_EQ(times->GetCaption(), L"Time Report - Track Sections");
    RowHeadings rows;
    ASSERT_TRUE(PumpUntil([&] {
        rows.rows.clear();
        times->GetTable().Export(rows);
        return !rows.rows.empty();
    }));
    std::string all;
    for (const tstring& row : rows.rows) all += ToUtf8(row) + "|";
    // Rest runs over the line: its two parts are rows of their own.
    for (const wchar_t* row : {L"Turn 1", L"Back", L"Rest (Start)", L"Rest (End)", L"Totals"})
        EXPECT_TRUE(HasRow(rows, row)) << all;

    // The channel report's properties show its group relative to the
    // outing; the chooser lists the laps at the top.
    auto* sheet = dynamic_cast<IComponentSheet*>(session->GetActiveWorksheet());
    ASSERT_NE(sheet, nullptr);
    const ReportGroupChoice choice =
        AddReportAndBrowseItsGroup(frame->GetHwnd(), profile_cmd::kAddChannelReport, L"Channel Report Properties");
    EXPECT_TRUE(choice.cancelled);
    EXPECT_EQ(choice.shown, L"Laps");
    EXPECT_EQ(TopLevel(choice), (std::vector<std::wstring>{L"Laps"}));
    EXPECT_TRUE(choice.escaped);
    IControl* control = nullptr;
    ASSERT_TRUE(sheet->GetComponentWorksheet()->FindControl(L"Report [2]", &control) && control);
    auto* channels = dynamic_cast<CReportControl*>(control);
    control->Release();
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(channels->GetGenerator()->AsReportGenerator()->GetReportGroup(), L"Outings:Laps");
    EXPECT_EQ(channels->GetCaption(), L"Channel Report - Laps");
    // With the laps found, what is missing is the report's channels.
    EXPECT_TRUE(PumpUntil([&] { return channels->GetTable().GetBody().IsMessageMode(); }));
    EXPECT_EQ(channels->GetTable().GetBody().GetMessageText(), L"There are no Channels configured.");
}

// The section-times report over logs built by the tests: the table of four
// laps in two outings (from section_times_table.py), sections across a lap
// end, messages, the progress screen and the settings chunk.
#include <gtest/gtest.h>

#include "../display/TestTree.h"
#include "ChunkLoad.h"
#include "MessagePump.h"
#include "ReportLog.h"
#include "ResultsTable.h"
#include "display/rangekey/RangeKey.h"
#include "reports/ReportProfile.h"
#include "reports/SectionTimesReportGen.h"

namespace {

const CReportProfileRules kCircuit(CReportProfileRules::Kind::Circuit);
const CReportProfileRules kDrag(CReportProfileRules::Kind::Drag);

// One table row: the texts and flags of its cells in column order. Flags are bits that add up: 10
// is 8 + 2 and 48 is 32 + 16. In the table below, 1 goes with the fastest time of a section, 8
// with the rolling minimum and 32 with the fastest lap total.
struct ExpectedRow {
    const wchar_t* name;
    std::vector<std::pair<const wchar_t*, int>> cells;
};

// Rows printed by section_times_table.py: Lap 1..4, Eclectic, Rolling Minimum.
const ExpectedRow kExpected[] = {
    {L"S1", {{L"0:20.000", 0}, {L"0:19.500", 0}, {L"0:19.800", 8}, {L"0:19.000", 1}, {L"0:19.000", 1}, {L"0:19.800", 8}}},
    {L"S2", {{L"0:30.500", 2}, {L"0:31.000", 0}, {L"0:30.200", 10}, {L"0:30.000", 1}, {L"0:30.000", 1}, {L"0:30.200", 8}}},
    {L"S3", {{L"0:25.000", 0}, {L"0:24.000", 9}, {L"0:24.600", 0}, {L"0:26.000", 0}, {L"0:24.000", 1}, {L"0:24.000", 8}}},
    {L"Totals", {{L"1:15.500", 16}, {L"1:14.500", 48}, {L"1:14.600", 16}, {L"1:15.000", 16}, {L"1:13.000", 16}, {L"1:14.000", 16}}},
};

// Laps 1-3 in the first outing, lap 4 alone in the second: a window of
// lap 3's last section and lap 4's first two would be the fastest run, but
// it crosses outings.
struct FourLaps {
    // Laps 1 to 3 run without a gap from 5 to 229.6 seconds, and lap 4 from 305 to 380. The window
    // across the outings would take 24.6 + 19.0 + 30.0 = 73.6 seconds, less than the 74.0 that the
    // table expects.
    FourLaps()
    {
        CMarker* first = log.Outing(0.0);
        laps = log.AddLaps(first, 5.0, {{20.0, 30.5, 25.0}, {19.5, 31.0, 24.0}, {19.8, 30.2, 24.6}}, 1);
        CMarker* second = log.Outing(300.0);
        laps.push_back(log.AddLaps(second, 305.0, {{19.0, 30.0, 26.0}}, 4).front());
    }
    CReportLog log{400.0};
    std::vector<CRange*> laps;
};

// Counts the progress screens a generation shows.
class CCountingGen : public CSectionTimesReportGen {
public:
    using CSectionTimesReportGen::CSectionTimesReportGen;
    int screens = 0;

protected:
    // Counts the call and leaves the screen itself to the base class.
    IVxlProgressScreen* StartProgressScreen() override
    {
        ++screens;
        return CSectionTimesReportGen::StartProgressScreen();
    }
};

// Two laps of a minute in one outing, and sections over the given spans
// (seconds), listed in the order given.
struct TwoLaps {
    struct Section {
        double start;
        double end;
        const wchar_t* name;
    };
    // AddRange marks the laps as trusted, so the range filter leaves both in. Sections may cross a
    // lap's end.
    explicit TwoLaps(std::initializer_list<Section> sections)
    {
        CMarker* outing = log.Outing(0.0);
        laps = {log.AddRange(kLaps, outing, 0.0, 60.0, L"Lap 1"), log.AddRange(kLaps, outing, 60.0, 120.0, L"Lap 2")};
        for (const Section& section : sections) log.AddRange(kSections, outing, section.start, section.end, section.name);
    }
    CReportLog log{200.0};
    std::vector<CRange*> laps;
};

// A fresh generator with both groups set; its other settings are the defaults for the profile.
std::unique_ptr<CSectionTimesReportGen> MakeGen(const IReportProfile& profile = kCircuit)
{
    auto gen = std::make_unique<CSectionTimesReportGen>(nullptr, &profile);
    gen->SetReportGroup(kLaps);
    gen->SetRowGroupName(kSections);
    return gen;
}

} // namespace

// The eclectic total adds the best time of each section: 19.0 + 30.0 + 24.0 = 73.0 seconds. The
// rolling minimum is the fastest run of three sections within one outing: Lap 2's S3 with Lap 3's
// S1 and S2, 24.0 + 19.8 + 30.2 = 74.0 seconds.
TEST(SectionTimesTest, FourLapsInTwoOutingsGiveTheScriptsTable)
{
    FourLaps f;
    auto gen = MakeGen();
    // Without a range key no lap is known as main or reference, so no delta column appears.
    auto results = gen->Generate(f.laps, nullptr);
    ASSERT_TRUE(results);
    tstring message;
    ASSERT_FALSE(results->GetMessage(message));
    ResultsView view(*results);
    EXPECT_EQ(view.columns, (std::vector<tstring>{L"Lap 1", L"Lap 2", L"Lap 3", L"Lap 4", L"Eclectic", L"Rolling Minimum"}));
    ASSERT_EQ(view.rows.size(), std::size(kExpected));
    for (size_t r = 0; r < view.rows.size(); ++r) {
        EXPECT_EQ(view.rows[r], kExpected[r].name);
        ASSERT_EQ(view.cells[r].size(), kExpected[r].cells.size());
        for (size_t c = 0; c < view.cells[r].size(); ++c) {
            EXPECT_EQ(view.cells[r][c].text, kExpected[r].cells[c].first) << r << "," << c;
            EXPECT_EQ(view.cells[r][c].flags, kExpected[r].cells[c].second) << r << "," << c;
        }
    }
    // Marks carry the generators' colours; the rolling line its own.
    CRptResult* best = results->GetBody().At(0, 3);
    EXPECT_EQ(best->GetColor(), RGB(185, 220, 255));
    EXPECT_EQ(results->GetBody().At(0, 2)->GetLineColor(), RGB(255, 0, 0));
    // This S2 of 30.5 is half a second over the best and is marked, while Lap 2's S1 of 19.5, also
    // half a second over its best, is not. The margin is therefore no fixed number of seconds.
    EXPECT_EQ(results->GetBody().At(1, 0)->GetColor(), RGB(0, 150, 0));
}

TEST(SectionTimesTest, DragDefaultsHaveNoRollingMinimum)
{
    FourLaps f;
    auto gen = MakeGen(kDrag);
    EXPECT_FALSE(gen->GetRollingMinGen());
    ASSERT_TRUE(gen->GetConsistencyGen());
    EXPECT_EQ(gen->GetConsistencyGen()->GetBands()[1].color, RGB(0, 100, 0));
    // The view copies texts and flags, so the results can go at the end of this statement.
    ResultsView view(*gen->Generate(f.laps, nullptr));
    EXPECT_EQ(view.columns.back(), L"Eclectic");
}

// Lap 1 ends at 60, inside the S3 from 55 to 65, so five seconds fall on either side: Lap 1 shows
// them as S3 (Start) and Lap 2 as S3 (End). No section runs into Lap 1 over its start, which
// leaves its S3 (End) cell empty.
TEST(SectionTimesTest, ASectionAcrossTheLapEndShowsAsStartAndEnd)
{
    TwoLaps f({{0.0, 20.0, L"S1"},
               {20.0, 55.0, L"S2"},
               {55.0, 65.0, L"S3"},
               {65.0, 80.0, L"S1"},
               {80.0, 115.0, L"S2"},
               {115.0, 125.0, L"S3"}});
    auto gen = MakeGen();
    auto results = gen->Generate(f.laps, nullptr);
    ASSERT_TRUE(results);
    ResultsView view(*results);
    EXPECT_EQ(view.rows, (std::vector<tstring>{L"S1", L"S2", L"S3 (Start)", L"S3 (End)", L"Totals"}));
    ASSERT_GE(view.cells.size(), 4u);
    EXPECT_EQ(view.cells[0][1].text, L"0:15.000");
    EXPECT_EQ(view.cells[2][0].text, L"0:05.000");
    EXPECT_EQ(view.cells[3][0].text, L"");
    EXPECT_EQ(view.cells[3][1].text, L"0:05.000");
}

// The sections of the later lap listed first: each lap still has its own,
// wherever the group lists them.
TEST(SectionTimesTest, SectionsListedOutOfTimeOrderFallInTheirLaps)
{
    // Lap 2's sections of 25 and 35 seconds come first in the group, and Lap 1's of 20 and 40
    // follow. Handing them out in list order would swap the two columns.
    TwoLaps f({{60.0, 85.0, L"S1"}, {85.0, 120.0, L"S2"}, {0.0, 20.0, L"S1"}, {20.0, 60.0, L"S2"}});
    auto gen = MakeGen();
    for (int twice = 0; twice < 2; ++twice) {   // the second from indexes kept
        auto results = gen->Generate(f.laps, nullptr);
        ASSERT_TRUE(results);
        ResultsView view(*results);
        EXPECT_EQ(view.rows, (std::vector<tstring>{L"S1", L"S2", L"Totals"}));
        ASSERT_GE(view.cells.size(), 3u);
        EXPECT_EQ(view.cells[0][0].text, L"0:20.000");
        EXPECT_EQ(view.cells[0][1].text, L"0:25.000");
        EXPECT_EQ(view.cells[1][0].text, L"0:40.000");
        EXPECT_EQ(view.cells[1][1].text, L"0:35.000");
        EXPECT_EQ(view.cells[2][0].text, L"1:00.000");
    }
}

// The message names the missing group and then the given ranges, joined by spaces. An empty list
// of ranges gives a null result instead of a message, so a caller has to test the pointer first.
TEST(SectionTimesTest, MessagesWhenGroupsAreMissing)
{
    FourLaps f;
    auto gen = MakeGen();
    gen->SetRowGroupName(L"Outings:Laps:Splits");
    auto results = gen->Generate(f.laps, nullptr);
    tstring message;
    ASSERT_TRUE(results && results->GetMessage(message));
    EXPECT_EQ(message, L"Could not find 'Outings:Laps:Splits' in 'Lap 1 Lap 2 Lap 3 Lap 4'.");

    // Ranges of a group that holds no range of the report group.
    gen->SetReportGroup(L"Outings:Runs");
    // The row group is still missing as well; the report group is the one reported.
    results = gen->Generate(f.laps, nullptr);
    ASSERT_TRUE(results && results->GetMessage(message));
    EXPECT_EQ(message, L"Could not find 'Outings:Runs' in 'Lap 1 Lap 2 Lap 3 Lap 4'.");
    EXPECT_FALSE(gen->Generate({}, nullptr));

    // A single lap gets no summary column but its totals row.
    gen = MakeGen();
    ResultsView single(*gen->Generate({f.laps[0]}, nullptr));
    EXPECT_EQ(single.columns, std::vector<tstring>{L"Lap 1"});
    EXPECT_EQ(single.rows.back(), L"Totals");
}

// Sixteen laps of 20 seconds take 320 of the log's 400. The same generator runs on 15 laps and
// then on 16, which tests both sides of the limit. The rows stay at two sections and the totals.
TEST(SectionTimesTest, ProgressScreenFromSixteenRanges)
{
    CReportLog log(400.0);
    CMarker* outing = log.Outing(0.0);
    std::vector<std::vector<double>> sections(16, std::vector<double>{10.0, 10.0});
    std::vector<CRange*> laps = log.AddLaps(outing, 0.0, sections, 1);
    CCountingGen gen(nullptr, &kCircuit);
    gen.SetReportGroup(kLaps);
    gen.SetRowGroupName(kSections);
    auto results = gen.Generate(std::vector<CRange*>(laps.begin(), laps.begin() + 15), nullptr);
    EXPECT_EQ(gen.screens, 0);
    results = gen.Generate(laps, nullptr);
    EXPECT_EQ(gen.screens, 1);
    ResultsView view(*results);
    EXPECT_EQ(view.cells.size(), 3u);
}

TEST(SectionTimesTest, OnlyTrustedRangesWhenTwoOrMoreAreTrusted)
{
    FourLaps f;
    // Three of the four laps keep the flag, so the filter drops Lap 2 and the second column
    // becomes Lap 3.
    f.laps[1]->ClearFlags(CRange::kTrusted);
    auto gen = MakeGen();
    ResultsView filtered(*gen->Generate(f.laps, nullptr));
    EXPECT_EQ(filtered.columns[1], L"Lap 3");
    gen->SetFilterRanges(false);
    ResultsView all(*gen->Generate(f.laps, nullptr));
    EXPECT_EQ(all.columns[1], L"Lap 2");
    // Exactly one trusted range among several: all stay.
    for (CRange* lap : f.laps) lap->ClearFlags(CRange::kTrusted);
    f.laps[0]->SetFlags(CRange::kTrusted);
    gen->SetFilterRanges(true);
    ResultsView one(*gen->Generate(f.laps, nullptr));
    EXPECT_EQ(one.columns[3], L"Lap 4");
}

// The delta is main minus reference, 83.456 - 84.0 = -0.544 seconds, so a faster main lap gives a
// negative time. Its column stands right after the main lap.
TEST(SectionTimesTest, DeltaBetweenMainAndReference)
{
    CReportLog log(400.0);
    CMarker* outing = log.Outing(0.0);
    std::vector<CRange*> laps = log.AddLaps(outing, 0.0, {{83.456}, {84.0}}, 1);
    TestTree tree;
    CWorksheet* sheet = tree.sheets.Add(&tree.book);
    auto* data = new CTestData;
    // The test's own reference keeps the data control alive until the Release at the end, after
    // the key has been unbound and destroyed.
    data->AddRef();
    data->SetName(L"Data");
    ASSERT_TRUE(sheet->AddControl(data));
    {
        CRangeKey key;
        key.BindDataPorts(data);
        data->SetMain({laps[0]});
        data->SetReference({laps[1]});
        // The key was bound before the laps were selected. Pumping lets it take them up, and the
        // generator needs its items to tell the main lap from the reference.
        PumpFor(20);
        ASSERT_TRUE(key.FindItemForRange(laps[0]));
        auto gen = MakeGen();
        ResultsView view(*gen->Generate(laps, &key));
        EXPECT_EQ(view.columns,
                  (std::vector<tstring>{L"Lap 1", L"\u0394", L"Lap 2", L"Eclectic", L"Rolling Minimum"}));
        ASSERT_EQ(view.rows, (std::vector<tstring>{L"S1", L"Totals"}));
        EXPECT_EQ(view.cells[0][1].text, L"-0:00.544");
        // The totals row has no delta.
        EXPECT_EQ(view.cells[1][1].text, L"");
        gen->SetGenerateDeltas(false);
        ResultsView plain(*gen->Generate(laps, &key));
        EXPECT_EQ(plain.columns.size(), 4u);
        key.UnbindDataPorts();
    }
    data->Release();
}

// The loading generator is made without MakeGen, so its groups can come only from the chunk.
// Driver and DRIVER count as one channel, since names are compared without regard to case. A
// disabled consistency generator still keeps its two bands.
TEST(SectionTimesTest, SettingsRoundTripWithUpgradedNames)
{
    auto gen = MakeGen();
    gen->SetRangeGroupNames({L"Outings", kLaps});
    gen->AddExtraChannel(CQualifiedName("Speed"));
    gen->AddDetailChannel(CQualifiedName("Driver"));
    gen->AddDetailChannel(CQualifiedName("DRIVER"));
    gen->SetFilterRanges(false);
    gen->GetEclecticGen()->SetColor(RGB(1, 2, 3));
    gen->GetConsistencyGen()->SetEnabled(false);
    WrittenRootChunk saved([&](IChunkWriter* root) { gen->SaveTo(root); });
    IChunkReader* chunk = saved.FirstChild();
    ASSERT_TRUE(chunk);
    EXPECT_EQ(chunk->GetId(), gen->GetChunkId());
    CSectionTimesReportGen loaded(nullptr, &kCircuit);
    loaded.LoadAndNotify(chunk);
    EXPECT_EQ(loaded.GetReportGroup(), kLaps);
    EXPECT_EQ(loaded.GetRowGroupName(), kSections);
    EXPECT_FALSE(loaded.GetFilterRanges());
    EXPECT_EQ(loaded.GetHeaderGroups(), (std::vector<tstring>{L"Outings", kLaps}));
    ASSERT_EQ(loaded.GetExtraChannels().size(), 1u);
    EXPECT_STREQ(loaded.GetExtraChannels()[0].GetNameA(), "Speed");
    EXPECT_EQ(loaded.GetDetailChannels().size(), 1u);
    EXPECT_EQ(loaded.GetEclecticGen()->GetColor(), RGB(1, 2, 3));
    EXPECT_FALSE(loaded.GetConsistencyGen()->IsEnabled());
    EXPECT_EQ(loaded.GetConsistencyGen()->GetBands().size(), 2u);

    // Version 0 names of the circuit profile.
    WrittenRootChunk old([](IChunkWriter* root) {
        // Version 0 stored short group names. Loading turns them into full paths, so Laps becomes
        // Outings:Laps.
        root->WriteInt("Version", 0);
        root->WriteTString("ReportGroup", tstring(L"Laps"));
        root->WriteTString("RowGroupName", tstring(L"Default Sections"));
    });
    CSectionTimesReportGen upgraded(nullptr, &kCircuit);
    upgraded.Load(&old.Root());
    EXPECT_EQ(upgraded.GetReportGroup(), L"Outings:Laps");
    EXPECT_EQ(upgraded.GetRowGroupName(), L"Outings:Laps:Track Sections:Default");
}

TEST(SectionTimesTest, SummaryChangesReachTheGeneratorsObservers)
{
    class Counter : public IObserver {
    public:
        void OnNotify(ISubject*, DWORD events) override
        {
            if (events & reports::kReportGenChanged) ++count;
        }
        int count = 0;
    } counter;
    auto gen = MakeGen();
    // Notices left over from the setters in MakeGen run out here, before the counter subscribes,
    // and so are not counted.
    PumpFor(20);
    gen->Subscribe(&counter, reports::kReportGenChanged);
    gen->GetTotalsGen()->SetColor(RGB(10, 10, 10));
    PumpUntil([&] { return counter.count > 0; }, 2000);
    EXPECT_EQ(counter.count, 1);
    // A replaced generator is gone; the new one is observed.
    gen->SetTotalsGen(std::make_unique<CReportSumGenTotal>());
    // The replacement may send a notice of its own. It is let through before the count goes back
    // to zero, so that the next one comes from the new generator.
    PumpFor(20);
    counter.count = 0;
    gen->GetTotalsGen()->SetEnabled(false);
    PumpUntil([&] { return counter.count > 0; }, 2000);
    EXPECT_EQ(counter.count, 1);
    // The counter is a local object, so it is unsubscribed before it goes out of scope.
    gen->Unsubscribe(&counter, reports::kReportGenChanged);
}

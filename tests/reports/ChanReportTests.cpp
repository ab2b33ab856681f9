// The channel report over a log built by the tests: rows in the standard
// formula order, minimum and maximum marks, a formula row that only a later
// column has, messages and settings.
#include <gtest/gtest.h>

#include "ChunkLoad.h"
#include "ReportLog.h"
#include "ResultsTable.h"
#include "reports/ChanReportGen.h"
#include "reports/ReportProfile.h"

namespace {

// The generators are given a pointer to these rules, so they live as long as the program.
const CReportProfileRules kCircuit(CReportProfileRules::Kind::Circuit);

// Lap 1 covers the first two samples only: no standard deviation there.
struct TwoLaps {
    TwoLaps()
    {
        CMarker* outing = log.Outing(0.0);
        laps = {log.AddRange(kLaps, outing, 0.0, 0.1, L"Lap 1"), log.AddRange(kLaps, outing, 0.1, 1.0, L"Lap 2")};
        // There are ten samples a second, so Lap 2 takes those from 0.1 to 1.0 with both ends
        // included, and the NAN is left out: its average is 14.25 / 9 = 1.58. The last argument
        // matches the decimals shown, "2.75" for Speed and "10" for Throttle.
        log.Add("Speed", 10.0, {2.0f, 3.5f, -4.0f, 1.0f, 4.0f, NAN, 7.25f, 7.25f, -7.25f, 0.5f, 2.0f, 6.0f}, 2);
        log.Add("Throttle", 10.0, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 100}, 0);
    }
    // Declared before the laps, which point to ranges made by the log, so it is destroyed after
    // them.
    CReportLog log{2.0};
    std::vector<CRange*> laps;
};

std::unique_ptr<CChanReportGen> MakeGen()
{
    auto gen = std::make_unique<CChanReportGen>(nullptr, &kCircuit);
    gen->SetReportGroup(kLaps);
    return gen;
}

// A null result and one without a message both give "(none)".
tstring MessageOf(CReportResults* results)
{
    tstring message;
    return results && results->GetMessage(message) ? message : tstring(L"(none)");
}

} // namespace

TEST(ChanReportTest, RowsFollowTheStandardOrderAndStayAligned)
{
    TwoLaps f;
    auto gen = MakeGen();
    gen->AddChannelEntry(CQualifiedName("Speed"), "rngmaths.float.stddev");
    gen->AddChannelEntry(CQualifiedName("Speed"), "rngmaths.float.max");
    // Names match regardless of case, so this joins the Speed entry. With Missing and Throttle
    // that makes three entries.
    gen->AddChannelEntry(CQualifiedName("SPEED"), "rngmaths.float.avg");
    gen->AddChannelEntry(CQualifiedName("Speed"), "rngmaths.float.min");
    gen->AddChannelEntry(CQualifiedName("Missing"), "rngmaths.float.avg");
    gen->AddChannelEntry(CQualifiedName("Throttle"), "rngmaths.float.min");
    ASSERT_EQ(gen->GetChannelEntries().size(), 3u);
    auto results = gen->Generate(f.laps, nullptr);
    ASSERT_EQ(MessageOf(results.get()), L"(none)");
    ResultsView view(*results);
    EXPECT_EQ(view.columns, (std::vector<tstring>{L"Lap 1", L"Lap 2"}));
    // The order does not depend on the order in which the formulas were added. Missing gives
    // neither a row nor a message, since other channels were found.
    const std::vector<tstring> rows = {L"Speed / Avg", L"Speed / Min", L"Speed / Max", L"Speed / Std Dev",
                                       L"Throttle / Min"};
    EXPECT_EQ(view.rows, rows);
    // Each pair is the text and the flags, 1 for a minimum and 4 for a maximum. Marks compare the
    // laps within a row: Speed / Min has 2.00 against -7.25, so Lap 2 is marked, while Throttle /
    // Min has 10 against 20 and marks Lap 1. The Avg and Std Dev rows get no marks.
    const std::vector<std::vector<CellView>> cells = {
        {{L"2.75", 0}, {L"1.58", 0}},
        {{L"2.00", 0}, {L"-7.25", 1}},
        {{L"3.50", 0}, {L"7.25", 4}},
        {{L"", 0}, {L"5.13", 0}},
        {{L"10", 1}, {L"20", 0}},
    };
    EXPECT_EQ(view.cells, cells);
    EXPECT_EQ(results->GetBody().At(1, 1)->GetColor(), RGB(185, 220, 255));
    EXPECT_EQ(results->GetBody().At(2, 1)->GetColor(), RGB(255, 170, 170));

    // A disabled generator marks nothing.
    gen->GetMinSummaryGen()->SetEnabled(false);
    // The generated results last only until the end of this statement, so the checks below depend
    // on the view holding copies.
    ResultsView unmarked(*gen->Generate(f.laps, nullptr));
    EXPECT_EQ(unmarked.cells[1][1].flags, 0);
    EXPECT_EQ(unmarked.cells[2][1].flags, 4);
}

TEST(ChanReportTest, Messages)
{
    TwoLaps f;
    auto gen = MakeGen();
    EXPECT_EQ(MessageOf(gen->Generate(f.laps, nullptr).get()), L"There are no Channels configured.");
    // A channel found without a calculation: which cause holds, and where
    // to tick one.
    gen->SetChannelEntries({{CQualifiedName("Speed"), {}}});
    EXPECT_EQ(MessageOf(gen->Generate(f.laps, nullptr).get()),
              L"There are no Calculations configured.\nTick one beside a Channel in the Report page of the report's "
              L"Properties.");
    // Neither entry can give a row: Speed is in the log but has no calculation, and Missing has
    // one but is not in the log.
    gen->SetChannelEntries({{CQualifiedName("Speed"), {}}, {CQualifiedName("Missing"), {"rngmaths.float.avg"}}});
    EXPECT_EQ(MessageOf(gen->Generate(f.laps, nullptr).get()),
              L"Could not find any of the Channels with a Calculation ticked in 'Lap 1 Lap 2'.\nTick one beside a "
              L"Channel of the log in the Report page of the report's Properties.");
    gen->SetChannelEntries({{CQualifiedName("Missing"), {"rngmaths.float.avg"}}});
    EXPECT_EQ(MessageOf(gen->Generate(f.laps, nullptr).get()),
              L"Could not find any of the selected Channels in 'Lap 1 Lap 2'.");
    // The missing channel is still configured, so this shows that the group is looked for first.
    gen->SetReportGroup(L"Outings:Runs");
    EXPECT_EQ(MessageOf(gen->Generate(f.laps, nullptr).get()), L"Could not find 'Outings:Runs' in 'Lap 1 Lap 2'.");
}

TEST(ChanReportTest, SettingsRoundTrip)
{
    auto gen = MakeGen();
    // The keys are deliberately not in the standard order: loading must keep them as entered,
    // since sorting belongs to the rows.
    gen->SetChannelEntries({{CQualifiedName("Speed"), {"rngmaths.float.max", "rngmaths.float.avg"}},
                            {CQualifiedName("Throttle"), {"rngmaths.float.min"}}});
    // Only one of the two colours is changed, so the check on the other shows that they are stored
    // separately.
    gen->GetMaxSummaryGen()->SetColor(RGB(7, 8, 9));
    WrittenRootChunk saved([&](IChunkWriter* root) { gen->SaveTo(root); });
    IChunkReader* chunk = saved.FirstChild();
    ASSERT_TRUE(chunk);
    EXPECT_EQ(chunk->GetId(), gen->GetChunkId());
    // Built without MakeGen, so the report group checked below can come only from the chunk.
    CChanReportGen loaded(nullptr, &kCircuit);
    loaded.LoadAndNotify(chunk);
    EXPECT_EQ(loaded.GetReportGroup(), kLaps);
    ASSERT_EQ(loaded.GetChannelEntries().size(), 2u);
    EXPECT_STREQ(loaded.GetChannelEntries()[0].channel.GetNameA(), "Speed");
    EXPECT_EQ(loaded.GetChannelEntries()[0].keys, (std::vector<std::string>{"rngmaths.float.max", "rngmaths.float.avg"}));
    EXPECT_EQ(loaded.GetMaxSummaryGen()->GetColor(), RGB(7, 8, 9));
    EXPECT_EQ(loaded.GetMinSummaryGen()->GetColor(), RGB(185, 220, 255));
}

TEST(ReportGeneratorTest, HeaderGroupsAndJoinedNames)
{
    TwoLaps f;
    CRange* outing = f.log.AddRange(L"Outings", f.log.Outing(0.0), 0.0, 1.0, L"Outing 1");
    auto gen = MakeGen();
    gen->SetChannelEntries({{CQualifiedName("Throttle"), {"rngmaths.float.min"}}});
    // One range of another group: that group goes first.
    auto results = gen->Generate({outing}, nullptr);
    EXPECT_EQ(gen->GetHeaderGroups(), (std::vector<tstring>{L"Outings", kLaps}));
    ResultsView nested(*results);
    EXPECT_EQ(nested.columns, (std::vector<tstring>{L"Outing 1 / Lap 1", L"Outing 1 / Lap 2"}));
    // Two or more: it goes after the report group.
    CRange* other = f.log.AddRange(L"Outings", f.log.Outing(1.5), 1.5, 2.0, L"Outing 2");
    // The results are dropped because generating is what updates the header groups.
    gen->Generate({outing, other}, nullptr);
    EXPECT_EQ(gen->GetHeaderGroups(), (std::vector<tstring>{kLaps, L"Outings"}));

    // Joined names are cut to 50 characters ending in "...".
    std::vector<CRange*> many;
    // Twelve names of 5 characters and 11 spaces make 71, well over the limit.
    for (int i = 0; i < 12; ++i) many.push_back(f.laps[i % 2]);
    // No such group exists, which forces the message that quotes the joined names.
    gen->SetReportGroup(L"Outings:Runs");
    const tstring message = MessageOf(gen->Generate(many, nullptr).get());
    // Skips the four characters of the opening "in '" and takes the next 50: 47 of names and the
    // three dots.
    const tstring joined = message.substr(message.find(L"in '") + 4, 50);
    EXPECT_EQ(joined.size(), 50u);
    EXPECT_EQ(joined.substr(47), L"...");
    EXPECT_EQ(message.substr(message.size() - 2), L"'.");
}

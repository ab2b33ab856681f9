// The built-in range rules read from a profile file's rules: runs and splits
// of a drag log from its start-of-run marker and split details; the sections
// of a circuit log's track in every lap.
#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "MarkerTestLogs.h"
#include "core/CachedTexts.h"
#include "core/TextConversion.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "markers/profile/Profile.h"
#include "markers/rules/MarkerRule.h"
#include "markers/rules/RangeRule.h"
#include "markers/rules/RunRangeRule.h"
#include "markers/rules/TrackSectRangeRule.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"

namespace {

// A profile of one kind with the group names of a profile file and, for
// circuits, one track the project would open by name.
class RulesProfile : public CProfile {
public:
    // The kind decides which built-in rules ReadRules accepts. Only the pointer is kept, so the
    // text must outlive the profile; the tests pass string literals.
    explicit RulesProfile(const wchar_t* kind) : m_kind(kind) {}
    const wchar_t* GetTypeName() const override { return m_kind; }
    CRangeRuleSet* GetRangeRules() override { return &rangeRules; }
    MarkerRuleMap* GetMarkerRules() override { return &markerRules; }
    // Left empty because the tests call Apply on single rules and check each return value.
    void ApplyRangeRules(CRangeBlock*) override {}
    void ApplyMarkerRules(CMarkerBlock*) override {}
    CProfileDataView* AddDataView(const tstring&) override { return nullptr; }
    void SetGroupName(ProfileGroup which, const tstring& name) override { groups[which] = name; }
    const tstring& GetGroupName(ProfileGroup which) const override
    {
        // A name that was not set reads as the empty text. The function returns a reference, so
        // the fallback must be an object that outlives the call, not a temporary.
        auto it = groups.find(which);
        return it == groups.end() ? EmptyText() : it->second;
    }
    ITrack* OpenTrack(const tstring& name) override
    {
        // Counted before the name is compared, so a refused request counts too.
        ++opened;
        return track && name == track->GetName() ? track : nullptr;
    }

    // Reads the rules element of the text.
    void ReadRulesText(const char* xml, tstring* warnings = nullptr)
    {
        xmlDocPtr document = xmlReadMemory(xml, static_cast<int>(std::strlen(xml)), "rules.xml", nullptr, 0);
        // A failed ASSERT leaves this helper but not the test that called it, so callers check for
        // the rules they need before using them.
        ASSERT_NE(document, nullptr);
        // The profile goes along because rules ask it for group names and tracks later, when they
        // are applied, so it must still exist then.
        ReadRules(xmlDocGetRootElement(document), rangeRules, markerRules, this, warnings);
        // The tree is gone from here on; whatever the rules need from the text has to be taken
        // over while it is read.
        xmlFreeDoc(document);
    }

    CRangeRuleSet rangeRules;
    MarkerRuleMap markerRules;
    std::map<ProfileGroup, tstring> groups;
    ITrack* track = nullptr;
    int opened = 0;

private:
    const wchar_t* m_kind;
};

double Seconds(double microseconds)
{
    return std::round(microseconds / 1000.0) / 1000.0;
}

double StartSeconds(CRange* range)
{
    return Seconds(range->GetStartTime());
}

double EndSeconds(CRange* range)
{
    return Seconds(range->GetEndTime());
}

// ---------------------------------------------------------------- runs

const char* const kDragRules = R"xml(<Rules>
  <InternalRange Id="runs">
    <None Name="Whole Log" Abbrev="W"/><pre Name="Staging" Abbrev="S"/><POST Name="Return" Abbrev="R"/>
    <Other Name="ignored"/>
  </InternalRange>
</Rules>)xml";

// The run details in the text form the log stores. An empty text stands for a missing detail, and
// one such as "fast" for an unreadable one.
struct DragTimes {
    const char* runName;
    const char* reaction;
    // OpenDragLog copies these by index, so the order must match its field list. Each value is in
    // seconds from the run's start, not from the split before.
    const char* splits[5];   // 60 ft to 1320 ft
};

class RunRuleTest : public MarkerLogTest {
protected:
    void SetUp() override
    {
        MarkerLogTest::SetUp();
        // The rule files its markers and ranges under these two names. OpenDragLog places the
        // start markers in the group "Runs" to match.
        profile.SetGroupName(ProfileGroup::Runs, L"Runs");
        profile.SetGroupName(ProfileGroup::Splits, L"Splits");
        profile.ReadRulesText(kDragRules);
        // The text writes the Id as "runs", yet the rule is found as "Runs". The cast gives null
        // for a missing rule or one of another class, so each test checks the pointer first. The
        // profile's rule set keeps ownership.
        rule = dynamic_cast<CRunRangeRule*>(profile.rangeRules.FindRule(L"Runs"));
    }

    // A 20 s drag log with the run details given and start-of-run markers
    // at the times given.
    CDataLayer* OpenDragLog(const DragTimes& times, const std::vector<double>& starts)
    {
        LdTestLog log;
        // 200 samples at the default 10 Hz give the 20 s. The expected ranges come from the
        // markers and details, so the speed may stay constant.
        log.channels = {TestChannel(1, "Speed", std::vector<int16_t>(200, 50))};
        log.dragRunSection = true;
        log.runName = times.runName;
        log.reaction = times.reaction;
        std::string* fields[] = {&log.t60, &log.t330, &log.t660, &log.t1000, &log.t1320};
        for (int i = 0; i < 5; ++i) *fields[i] = times.splits[i];
        // The running number gives each log its own file name, which the table test needs because
        // it opens several.
        CDataLayer* layer = MainLayer(Open(LdTestFile(log).Bytes(), 0x2C, L"drag" + std::to_wstring(++m_files) + L".ld"));
        // ASSERT macros cannot be used in a function that returns a value, so a failed open is
        // passed on as null for the test to check.
        if (!layer) return nullptr;
        std::vector<PlacedMarker> placed;
        for (double start : starts) placed.push_back({L"SOR", start, L"Runs"});
        Place(layer->GetMarkerBlock(), placed);
        return layer;
    }

    // "name start-end" of each range, with "(off)" for disabled ones.
    static std::string Describe(CRangeGroup* group)
    {
        std::string text;
        char buffer[64];
        // The group must exist, so a test that expects an empty text also relies on the rule
        // having made the group.
        for (CRange* range : group->GetRanges()) {
            // The buffer takes just the two numbers; the name is appended outside it, so its
            // length does not matter.
            std::snprintf(buffer, sizeof buffer, "%.3f-%.3f", StartSeconds(range), EndSeconds(range));
            if (!text.empty()) text += " | ";
            text += ToUtf8(range->GetName()) + " " + buffer + (range->IsEnabled() ? "" : " (off)");
        }
        return text;
    }

    RulesProfile profile{L"Drag"};
    CRunRangeRule* rule = nullptr;
};

TEST_F(RunRuleTest, OneStartWithFiveSplitsGivesTheRunItsNeighboursAndFiveJoinedSplits)
{
    ASSERT_NE(rule, nullptr);
    CDataLayer* layer = OpenDragLog({"Q1", "0.45", {"1.05", "3.40", "5.20", "6.60", "7.90"}}, {5.0});
    ASSERT_NE(layer, nullptr);
    CRangeBlock* block = layer->GetRangeBlock();
    // Taken from the log rather than written as 20.000, so the test does not depend on how the
    // last sample is counted.
    const double end = EndSeconds(layer->GetMarkerBlock()->GetAllRange());

    // Twice: the second execution makes the same markers again instead of
    // adding to them.
    for (int pass = 0; pass < 2; ++pass) {
        // The result counts the run alone: neither its two neighbours nor the five splits add to
        // the 1.
        EXPECT_EQ(rule->Apply(block, nullptr, L"Log", L"Log"), 1) << pass;
        char after[64];
        std::snprintf(after, sizeof after, "Return 12.900-%.3f (off)", end);
        // By hand: the run ends at the 1320 ft split, 5.0 + 7.90 s.
        EXPECT_EQ(Describe(block->FindRangeGroup(L"Runs")),
                  "Staging 0.000-5.000 (off) | Q1 5.000-12.900 | " + std::string(after))
            << pass;
        // The first split begins at the run's start and each later one where the one before it
        // ended. The ends are sums with the start: 5.0 + 1.05 = 6.05, 5.0 + 3.40 = 8.40, 5.0 +
        // 5.20 = 10.20.
        EXPECT_EQ(Describe(block->FindRangeGroup(L"Splits")),
                  "60ft 5.000-6.050 | 330ft 6.050-8.400 | 660ft 8.400-10.200 | 1000ft 10.200-11.600 | "
                  "1320ft 11.600-12.900")
            << pass;

        const auto runMarkers = layer->GetMarkerBlock()->FindGroup(L"Runs")->GetMarkers();
        // One marker was placed by hand and one is made by the rule. The check also guards the
        // index used below.
        ASSERT_EQ(runMarkers.size(), 2u) << pass;
        // The made marker comes second although its time is before the start's 5.0 s, so the group
        // is not in time order.
        EXPECT_EQ(runMarkers[1]->GetClassName(), L"SOC");
        EXPECT_TRUE(runMarkers[1]->GetFlags() & CMarker::kTrusted);
        double reaction = 0;
        ASSERT_TRUE(runMarkers[1]->GetAbsoluteTime(reaction));
        // The reaction is counted back from the start: 5.0 - 0.45 = 4.55.
        EXPECT_DOUBLE_EQ(Seconds(reaction), 4.55);

        const auto splits = layer->GetMarkerBlock()->FindGroup(L"Splits")->GetMarkers();
        ASSERT_EQ(splits.size(), 5u) << pass;
        // Compared exactly below, so these must be the very floats the rule stores. Computing them
        // from feet would not do: 1000 * 0.3048 is 304.8 and 1320 * 0.3048 is 402.336.
        const float distances[] = {18.288f, 100.584f, 201.168f, 304.804f, 402.341f};
        const wchar_t* classes[] = {L"60FT", L"330FT", L"660FT", L"1000FT", L"1320FT"};
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(splits[i]->GetClassName(), classes[i]);
            EXPECT_TRUE(splits[i]->GetFlags() & CMarker::kTrusted);
            // The nominal distance in metres, as the drag maths read it.
            auto* nominal = static_cast<const float*>(splits[i]->GetUserData());
            ASSERT_NE(nominal, nullptr);
            EXPECT_EQ(*nominal, distances[i]);
        }
    }
    // Index 1, because the staging range comes before the run.
    CRange* run = block->FindRangeGroup(L"Runs")->GetRanges()[1];
    EXPECT_EQ(run->GetLabel(), L"Q1");
    EXPECT_EQ(run->GetOwnerName(), L"Log");
    CRange* firstSplit = block->FindRangeGroup(L"Splits")->GetRanges()[0];
    // Owners form a chain: the log owns the run under the name handed to Apply, and the run owns
    // its splits under its display name and label.
    EXPECT_EQ(firstSplit->GetOwnerName(), run->GetDisplayName());
    EXPECT_EQ(firstSplit->GetOwnerLabel(), run->GetLabelText(false));
    // The label comes from the Abbrev of the rules' pre element, while the run's own label is the
    // run name.
    EXPECT_EQ(block->FindRangeGroup(L"Runs")->GetRanges()[0]->GetLabel(), L"S");
}

TEST_F(RunRuleTest, RunsFromTheDetailsAndStartsThereAre)
{
    ASSERT_NE(rule, nullptr);
    const struct Case {
        const char* what;
        DragTimes times;
        std::vector<double> starts;
        // Neighbours do not count, but the range over the whole log does, so a log without a start
        // still gives 1.
        int count;
        const char* runs;     // "%E" stands for the log's end
        const char* splits;
    } cases[] = {
        {"only 60 ft and 660 ft: the missing 330 ft merges into 660 ft",
         {"", "", {"1.05", "", "5.20", "", ""}},
         {4.0},
         1,
         "Staging 0.000-4.000 (off) | Run 4.000-9.200 | Return 9.200-%E (off)",
         "60ft 4.000-5.050 | 660ft 5.050-9.200"},
        {"no split: the run ends where it starts, the reaction is 0",
         {"R7", "", {"", "", "", "", ""}},
         {4.0},
         1,
         "Staging 0.000-4.000 (off) | R7 4.000-4.000 | Return 4.000-%E (off)",
         ""},
        {"two starts: two runs with their neighbours, in marker order",
         {"Q2", "0.5", {"1.0", "", "", "", "2.0"}},
         {3.0, 11.0},
         2,
         "Staging 0.000-3.000 (off) | Q2 3.000-5.000 | Return 5.000-%E (off) | "
         "Staging 0.000-11.000 (off) | Q2 11.000-13.000 | Return 13.000-%E (off)",
         "60ft 3.000-4.000 | 1320ft 4.000-5.000 | 60ft 11.000-12.000 | 1320ft 12.000-13.000"},
        {"no start: one range over the whole log",
         {"Q3", "0.4", {"1.0", "", "", "", ""}},
         {},
         1,
         "Whole Log 0.000-%E",
         ""},
        {"unreadable times give no split markers",
         {"Q4", "x", {"fast", "", "", "", "2.5"}},
         {2.0},
         1,
         "Staging 0.000-2.000 (off) | Q4 2.000-4.500 | Return 4.500-%E (off)",
         "1320ft 2.000-4.500"},
    };
    for (const Case& c : cases) {
        // A fresh log for each case, since Apply leaves markers and ranges behind in the log's
        // blocks.
        CDataLayer* layer = OpenDragLog(c.times, c.starts);
        ASSERT_NE(layer, nullptr) << c.what;
        CRangeBlock* block = layer->GetRangeBlock();
        EXPECT_EQ(rule->Apply(block, nullptr, L"Log", L"Log"), c.count) << c.what;
        char end[32];
        std::snprintf(end, sizeof end, "%.3f", EndSeconds(layer->GetMarkerBlock()->GetAllRange()));
        std::string runs = c.runs;
        // Replaces every "%E", as the case with two starts holds two. Searching from the front
        // again comes to an end because the inserted number contains no "%E".
        for (size_t at = runs.find("%E"); at != std::string::npos; at = runs.find("%E")) runs.replace(at, 2, end);
        EXPECT_EQ(Describe(block->FindRangeGroup(L"Runs")), runs) << c.what;
        EXPECT_EQ(Describe(block->FindRangeGroup(L"Splits")), c.splits) << c.what;
    }
}

// The marker group without a name holds the log's limits: without the
// group names of the profile file the rule makes nothing at all.
TEST_F(RunRuleTest, WithoutGroupNamesNothingIsMade)
{
    ASSERT_NE(rule, nullptr);
    // The rules were already read in SetUp. Clearing the names now is enough because the rule
    // looks them up when it is applied.
    profile.groups.clear();
    CDataLayer* layer = OpenDragLog({"Q1", "0.45", {"1.05", "", "", "", ""}}, {5.0});
    ASSERT_NE(layer, nullptr);
    // An unset name reads as the empty text, which is also the name of the limits' group. Markers
    // filed there by mistake would raise this count.
    const size_t limits = layer->GetMarkerBlock()->FindGroup(L"")->GetMarkers().size();
    EXPECT_EQ(rule->Apply(layer->GetRangeBlock(), nullptr, L"Log", L"Log"), 0);
    EXPECT_EQ(layer->GetMarkerBlock()->FindGroup(L"")->GetMarkers().size(), limits);
    // Not even an empty group without a name may be left behind.
    EXPECT_EQ(layer->GetRangeBlock()->FindRangeGroup(L""), nullptr);
}

// ---------------------------------------------------------------- sections

const char* const kCircuitRules = R"xml(<Rules>
  <Rule Name="Laps">
    <Data><Markers Group="Beacons"/></Data>
    <Match Start="BCN" End="BCN">nn = nn + 1; result = CreateOffsetRange("Lap $(nn)", "L$(nn)");</Match>
    <InternalRange Id="Track Sections"/>
  </Rule>
</Rules>)xml";

// A closed 4000 m track whose category "Sectors" has the sections One (3900
// to 120, over the line), Two (120 to 2000) and Three (2000 to 3900); One
// and Three are corners, Two and Three straights.
class SectionRuleTest : public MarkerLogTest {
protected:
    void SetUp() override
    {
        MarkerLogTest::SetUp();
        track.SetLength(4000.0f);
        track.SetClosed(true);
        // The track takes ownership and hands back a plain pointer for the calls that follow.
        CTrackSectionCat* sectors = track.AddSectionCategory(std::make_unique<CTrackSectionCat>(L"Sectors"));
        ASSERT_TRUE(sectors);
        CTrackMarker* a = sectors->AddMarker(std::make_unique<CTrackMarker>(L"A", 3900.0f));
        CTrackMarker* b = sectors->AddMarker(std::make_unique<CTrackMarker>(L"B", 120.0f));
        CTrackMarker* c = sectors->AddMarker(std::make_unique<CTrackMarker>(L"C", 2000.0f));
        for (CTrackMarker* marker : {a, b, c}) ASSERT_TRUE(marker);
        sectors->AddSectionType(L"Corners");
        sectors->AddSectionType(L"Straights");
        // From 3900 m over the line to 120 m is 100 + 120 = 220 m, which needs the closed track.
        CTrackSection* one = sectors->AddSection(std::make_unique<CTrackSection>(L"One", a, b));
        CTrackSection* two = sectors->AddSection(std::make_unique<CTrackSection>(L"Two", b, c));
        // Ends at the marker where One starts, so the sections fill the track without a gap: 220 +
        // 1880 + 1900 = 4000 m.
        CTrackSection* three = sectors->AddSection(std::make_unique<CTrackSection>(L"Three", c, a));
        for (CTrackSection* section : {one, two, three}) ASSERT_TRUE(section);
        one->AddType(L"Corners");
        two->AddType(L"Straights");
        three->AddType(L"Corners");
        // With two types, Three has to show up in the groups of both.
        three->AddType(L"Straights");
        profile.track = &track;
        profile.ReadRulesText(kCircuitRules);
    }

    // A 40 s log at 400 m/s ("Corr Dist" 40 m a sample at 10 Hz) on the
    // track, with beacons at 5, 15.5, 25.5 and 35.5 s: laps of 4200, 4000
    // and 4000 m from 2000 m on.
    CDataLayer* OpenCircuitLog(const char* venue = "Testring")
    {
        LdTestLog log;
        // The venue equals the track's name by default; with another one, OpenTrack finds no
        // match.
        log.venue = venue;
        log.venueName = venue;
        std::vector<int16_t> distance(400);
        // The last value is 40 * 399 = 15960, which still fits int16_t.
        for (size_t i = 0; i < distance.size(); ++i) distance[i] = static_cast<int16_t>(40 * i);
        LdTestChannel corrDist = TestChannel(2, "Corr Dist", distance);
        corrDist.unit = "m";
        log.channels = {TestChannel(1, "Speed", std::vector<int16_t>(400, 50)), corrDist};
        CDataLayer* layer = MainLayer(Open(LdTestFile(log).Bytes(), 0x0C, L"lap" + std::to_wstring(++m_files) + L".ld"));
        // Four beacons bound three laps. At 40 m per 0.1 s they lie at 2000, 6200, 10200 and 14200
        // m.
        if (layer) Place(layer->GetMarkerBlock(), {{L"BCN", 5.0}, {L"BCN", 15.5}, {L"BCN", 25.5}, {L"BCN", 35.5}});
        return layer;
    }

    // Every range group of the block under the rule's name: its members
    // (composites) or its ranges with their owners (the laps' display names)
    // and distances.
    static std::string Describe(CRangeBlock* block)
    {
        std::string text;
        char buffer[64];
        for (const auto& [name, group] : block->GetRangeGroups()) {
            // 19 is the length of the name compared, so the rule's own group and those below it
            // pass, while the laps' group is left out.
            if (name.compare(0, 19, L"Laps:Track Sections") != 0) continue;
            text += ToUtf8(name) + ":";
            if (auto* composite = dynamic_cast<CRangeGroupComposite*>(group.get())) {
                text += " [";
                // 20 drops the same prefix and its colon. A member name shorter than that would
                // make substr throw.
                for (CRangeGroup* member : composite->GetMemberGroups())
                    text += ToUtf8(member->GetName().substr(20)) + ",";
                text += "] " + std::to_string(composite->GetRanges().size());
            } else {
                for (CRange* range : group->GetRanges()) {
                    std::snprintf(buffer, sizeof buffer, " %.0f-%.0f", range->GetStartDistance(), range->GetEndDistance());
                    text += " " + ToUtf8(range->GetOwnerName()) + buffer;
                }
            }
            text += "\n";
        }
        return text;
    }

    static std::string MarkerNames(CMarkerGroup* group)
    {
        std::string text;
        for (CMarker* marker : group->GetMarkers()) {
            // Stays 0 if the marker cannot give a distance, as the call's result is not examined.
            float distance = 0;
            marker->GetAbsoluteDistance(distance);
            text += ToUtf8(marker->GetName()) + "/" + ToUtf8(marker->GetClassName()) + "@" +
                    std::to_string(static_cast<int>(std::lround(distance))) + " ";
        }
        return text;
    }

    // Declared before the profile that points at it, so it is destroyed after it.
    CTrack track{L"Testring", nullptr};
    RulesProfile profile{L"Circuit"};
};

TEST_F(SectionRuleTest, EachLapIsDividedIntoTheTracksSectionsTwiceAlike)
{
    // Applying this rule also runs the section rule nested in it, which the test does not call
    // directly.
    CRangeRule* laps = profile.rangeRules.FindRule(L"Laps");
    ASSERT_NE(laps, nullptr);
    ASSERT_NE(dynamic_cast<CTrackSectRangeRule*>(profile.rangeRules.FindRule(L"Track Sections")), nullptr);
    CDataLayer* layer = OpenCircuitLog();
    ASSERT_NE(layer, nullptr);
    CRangeBlock* block = layer->GetRangeBlock();
    // A lookup made a plain group of the rule's name before the rule ran.
    block->GetOrCreateRangeGroup(L"Laps:Track Sections");

    // By hand, from the lap starts at 2000, 6200 and 10200 m: One from 100 m
    // before the start to 120 m after it, Two to 2000 m, Three to 3900 m;
    // the last section of a lap ends where the next lap's first starts
    // (lap 1: 6100 instead of 5900).
    const std::string expected =
        "Laps:Track Sections: [Sectors,Sectors:Corners,Sectors:Straights,Sectors:One,Sectors:Two,Sectors:Three,] 9\n"
        "Laps:Track Sections:Sectors: [Sectors:One,Sectors:Two,Sectors:Three,] 9\n"
        "Laps:Track Sections:Sectors:Corners: [Sectors:One,Sectors:Three,] 6\n"
        "Laps:Track Sections:Sectors:One: Lap 1, Log 1900-2120 Lap 2, Log 6100-6320 Lap 3, Log 10100-10320\n"
        "Laps:Track Sections:Sectors:Straights: [Sectors:Two,Sectors:Three,] 6\n"
        "Laps:Track Sections:Sectors:Three: Lap 1, Log 4000-6100 Lap 2, Log 8200-10100 Lap 3, Log 12200-14100\n"
        "Laps:Track Sections:Sectors:Two: Lap 1, Log 2120-4000 Lap 2, Log 6320-8200 Lap 3, Log 10320-12200\n";
    std::string firstMarkers;
    for (int pass = 0; pass < 2; ++pass) {
        // Three laps and three sections in each. The composites, which show the same ranges again,
        // add nothing.
        EXPECT_EQ(laps->Apply(block, nullptr, L"Log", L"Log"), 3 + 9) << pass;
        // The groups come in name order, hence Three before Two. Lap 1 is 4200 m long, but the
        // sections are not stretched to fit: Two still ends at 2000 + 2000 = 4000 m.
        EXPECT_EQ(Describe(block), expected) << pass;
        CMarkerGroup* markers = layer->GetMarkerBlock()->FindGroup(L"Laps:Track Sections:Sectors");
        ASSERT_NE(markers, nullptr);
        // Adjacent sections share their marker: five a lap.
        ASSERT_EQ(markers->GetMarkers().size(), 15u) << pass;
        const std::string names = MarkerNames(markers);
        // The second pass must repeat names, classes, distances and order.
        if (pass == 0) firstMarkers = names;
        EXPECT_EQ(names, firstMarkers);
    }
    // Cutting at the first "Lap 2" leaves the markers of lap 1. SECT stands at the lap's start, A
    // lies 100 m before it, and Ae is track marker A once more at the lap's end, 6200 - 100 = 6100
    // m.
    EXPECT_EQ(firstMarkers.substr(0, firstMarkers.find("Lap 2")),
              "Lap 1/SECT@2000 Lap 1.Sectors.A/A@1900 Lap 1.Sectors.B/B@2120 Lap 1.Sectors.C/C@4000 "
              "Lap 1.Sectors.Ae/A@6100 ");
    EXPECT_EQ(profile.opened, 2);   // the track is opened at every application
    // The owner's label joins the lap's short name with the label of the log.
    EXPECT_EQ(block->FindRangeGroup(L"Laps:Track Sections:Sectors:One")->GetRanges()[0]->GetOwnerLabel(), L"L1, Log");
}

TEST_F(SectionRuleTest, WithoutItsTrackALogLosesTheSectionsOfAnEarlierApplication)
{
    CRangeRule* laps = profile.rangeRules.FindRule(L"Laps");
    ASSERT_NE(laps, nullptr);
    CDataLayer* layer = OpenCircuitLog();
    ASSERT_NE(layer, nullptr);
    CRangeBlock* block = layer->GetRangeBlock();
    EXPECT_EQ(laps->Apply(block, nullptr, L"Log", L"Log"), 12);
    profile.track = nullptr;   // the track can no longer be opened
    // The laps alone are counted now.
    EXPECT_EQ(laps->Apply(block, nullptr, L"Log", L"Log"), 3);
    // The rule's top group stays as a composite without members, and the groups below it are gone.
    EXPECT_EQ(Describe(block), "Laps:Track Sections: [] 0\n");
    // The marker group itself stays, emptied of its 15 markers.
    EXPECT_TRUE(layer->GetMarkerBlock()->FindGroup(L"Laps:Track Sections:Sectors")->GetMarkers().empty());

    // A log of another venue gets no sections at all.
    profile.track = &track;
    CDataLayer* elsewhere = OpenCircuitLog("Elsewhere");
    ASSERT_NE(elsewhere, nullptr);
    EXPECT_EQ(laps->Apply(elsewhere->GetRangeBlock(), nullptr, L"Log", L"Log"), 3);
    // Not even an empty composite here, as this log has no earlier sections to clear.
    EXPECT_EQ(Describe(elsewhere->GetRangeBlock()), "");
}

// ---------------------------------------------------------------- reading

TEST(BuiltInRangeRules, EachKindOnlyInItsOwnProfileAndAtItsPlaceInTheTree)
{
    // Both Ids differ in case from the rules' names. One stands at the top level and one inside an
    // ordinary rule, so both places are covered.
    const char* const rules = R"xml(<Rules>
  <InternalRange Id="RUNS"/>
  <Rule Name="Laps"><InternalRange Id="track sections"/></Rule>
</Rules>)xml";
    const struct Case {
        const wchar_t* kind;
        bool runs;
        bool sections;
        // In document order and joined by line breaks, with each Id quoted as the text writes it.
        const wchar_t* warnings;
    } cases[] = {
        {L"Drag", true, false, L"The built-in range rule 'track sections' is not one of this profile's; it is skipped."},
        {L"Circuit", false, true, L"The built-in range rule 'RUNS' is not one of this profile's; it is skipped."},
        {L"Rally", false, false,
         L"The built-in range rule 'RUNS' is not one of this profile's; it is skipped.\n"
         L"The built-in range rule 'track sections' is not one of this profile's; it is skipped."},
    };
    for (const Case& c : cases) {
        RulesProfile profile(c.kind);
        tstring warnings;
        profile.ReadRulesText(rules, &warnings);
        EXPECT_EQ(warnings, c.warnings) << ToUtf8(c.kind);
        // Looks at the top level alone, whereas FindRule also reaches nested rules. The count
        // comes first because at throws for a missing name.
        CRangeRule* runs =
            profile.rangeRules.GetRules().count(L"Runs") ? profile.rangeRules.GetRules().at(L"Runs").get() : nullptr;
        EXPECT_EQ(dynamic_cast<CRunRangeRule*>(runs) != nullptr, c.runs) << ToUtf8(c.kind);
        CRangeRule* sections = profile.rangeRules.FindRule(L"Track Sections");
        EXPECT_EQ(dynamic_cast<CTrackSectRangeRule*>(sections) != nullptr, c.sections) << ToUtf8(c.kind);
        if (sections) {
            // The parent's name and the rule's own, joined by a colon; the section groups above
            // are named after it.
            EXPECT_EQ(sections->GetFullName(), L"Laps:Track Sections");
        }
    }
}

}  // namespace

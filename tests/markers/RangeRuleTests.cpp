/*
 * Checks how range rules turn pairs of markers into named ranges by running small scripts. Each
 * test opens a log, places markers or derives them from a beacon channel, builds a rule from start
 * and end conditions, applies it to the layer's range block and compares the group carrying the
 * rule's full name. Markers must be in their groups before the rule is applied, since it works
 * from what it finds there. Child rules run inside the ranges made by their parent and fill groups
 * of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MarkerTestLogs.h"
#include "data/Channel.h"
#include "data/IDataArray.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "markers/rules/BeaconMarkerRule.h"
#include "markers/rules/RangeCondition.h"
#include "markers/rules/RangeRule.h"

namespace {

struct ConditionSpec {
    const wchar_t* start;
    const wchar_t* end;
    const wchar_t* script;
    // Conditions with the same group name restart together when one of them completes a range. The
    // empty default puts all conditions of a rule into one such group.
    const wchar_t* group = L"";
};

struct ExpectedRange {
    std::wstring name;
    double start;   // seconds
    // In seconds like the start; a negative value stands for the log's own end, which the test
    // fills in once a log is open.
    double end;
    unsigned flags = CRange::kEnabled;
};

// The caller owns the returned rule and has to wrap it in a smart pointer at once, as the tests
// here do. Rules look for markers in Beacons unless other groups are named.
CRangeRule* MakeRule(const wchar_t* name, const std::vector<ConditionSpec>& conditions,
                     const std::vector<const wchar_t*>& markerGroups = {L"Beacons"})
{
    auto* rule = new CRangeRule(name);
    for (const wchar_t* group : markerGroups) rule->AddMarkerGroup(group);
    for (const ConditionSpec& c : conditions) {
        auto condition = std::make_unique<CMarkersRangeCondition>(c.start, c.end, c.script);
        // The group name has to be set before the next line, which moves the condition into the
        // rule and leaves this pointer empty.
        condition->SetGroupName(c.group);
        rule->AddCondition(std::move(condition));
    }
    return rule;
}

// Compares in list order, with times allowed to differ by 1 microsecond. A failed assertion leaves
// only this helper; the calling test goes on.
void ExpectRanges(CRangeGroup* group, const std::vector<ExpectedRange>& expected)
{
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetRanges().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        CRange* range = group->GetRanges()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(range->GetName(), expected[i].name);
        EXPECT_NEAR(range->GetStartTime(), expected[i].start * 1e6, 1.0);
        EXPECT_NEAR(range->GetEndTime(), expected[i].end * 1e6, 1.0);
        EXPECT_EQ(range->GetFlags(), expected[i].flags);
        EXPECT_EQ(range->GetRangeGroup(), group);
    }
}

class RangeRuleTest : public MarkerLogTest {};

TEST_F(RangeRuleTest, ConditionsMakeRangesFromMarkerPairs)
{
    // The variable nn is used without being set first and counts as 0 then, so the first range is
    // called Lap 1. The text $(nn) is replaced by its value.
    const wchar_t* lap = L"nn = nn + 1; result = CreateRange(\"Lap $(nn)\", \"L$(nn)\");";
    // An offset range lets its end marker start the next one. Beacons at 2, 5, 9 and 12 s give
    // three laps this way, while plain ranges give two, 2 to 5 and 9 to 12.
    const wchar_t* offsetLap = L"nn = nn + 1; result = CreateOffsetRange(\"Lap $(nn)\", \"L$(nn)\");";
    const std::vector<PlacedMarker> fourBeacons = {{L"BCN", 2}, {L"BCN", 5}, {L"BCN", 9}, {L"BCN", 12}};
    struct Case {
        const char* what;
        std::vector<PlacedMarker> markers;
        // Take A at 1, C at 2, B at 3 and D at 4 s. In one group, completing AB at 3 s drops the
        // start C had set, so D finds nothing to close. In separate groups C is kept and CD
        // becomes 2 to 4.
        std::vector<ConditionSpec> conditions;
        // Only the range left in the script's result is listed, and the result does not carry
        // over: a script that never sets it lists nothing, even right after one that did.
        std::vector<ExpectedRange> ranges;
    } cases[] = {
        {"plain ranges wait for a new start", fourBeacons, {{L"BCN", L"BCN", lap}},
         {{L"Lap 1", 2, 5}, {L"Lap 2", 9, 12}}},
        {"offset ranges chain", fourBeacons, {{L"BCN", L"BCN", offsetLap}},
         {{L"Lap 1", 2, 5}, {L"Lap 2", 5, 9}, {L"Lap 3", 9, 12}}},
        {"a later start replaces an earlier one", {{L"A", 2}, {L"A", 3}, {L"B", 4}}, {{L"A", L"B", lap}},
         {{L"Lap 1", 3, 4}}},
        {"disabled and trusted through the script",
         {{L"BCN", 2}, {L"BCN", 5}},
         {{L"BCN", L"BCN", L"result = TrustRange(EnableRange(CreateRange(\"X\", \"\"), 0), 1);"}},
         {{L"X", 2, 5, CRange::kTrusted}}},
        {"a range the script does not keep is not listed",
         {{L"BCN", 2}, {L"BCN", 5}},
         {{L"BCN", L"BCN", L"ab = CreateRange(\"Dropped\", \"\"); result = CreateRange(\"Kept\", \"\");"}},
         {{L"Kept", 2, 5}}},
        {"a result left by an earlier script is not listed again",
         {{L"BCN", 2}, {L"BCN", 5}, {L"X", 6}, {L"Y", 7}},
         {{L"BCN", L"BCN", offsetLap}, {L"X", L"Y", L"ab = 1;", L"other"}},
         {{L"Lap 1", 2, 5}}},
        {"conditions of one group restart together",
         {{L"A", 1}, {L"C", 2}, {L"B", 3}, {L"D", 4}},
         {{L"A", L"B", L"result = CreateRange(\"AB\", \"\");"}, {L"C", L"D", L"result = CreateRange(\"CD\", \"\");"}},
         {{L"AB", 1, 3}}},
        {"conditions of other groups keep their state",
         {{L"A", 1}, {L"C", 2}, {L"B", 3}, {L"D", 4}},
         {{L"A", L"B", L"result = CreateRange(\"AB\", \"\");"},
          {L"C", L"D", L"result = CreateRange(\"CD\", \"\");", L"second"}},
         {{L"AB", 1, 3}, {L"CD", 2, 4}}},
        {"the log's own start and end", {}, {{L"SOL", L"EOL", L"result = CreateRange(\"All of it\", \"\");"}},
         {{L"All of it", 0, -1}}},
        {"out and in laps around the laps; a beacon on the log's last moment still ends a lap",
         {{L"BCN", 2}, {L"BCN", 5}, {L"BCN", 20}},
         {{L"SOL", L"BCN", L"result = TrustRange(CreateOffsetRange(\"Out\", \"\"), 0);"},
          {L"BCN", L"BCN", offsetLap},
          {L"BCN", L"EOL", L"result = TrustRange(CreateOffsetRange(\"In\", \"\"), 0);"}},
         {{L"Out", 0, 2}, {L"Lap 1", 2, 5}, {L"Lap 2", 5, 20}, {L"In", 20, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opens a fresh log for each case so that no markers or ranges are left from the one
        // before.
        CDataLayer* layer = MainLayer(OpenLog());
        ASSERT_NE(layer, nullptr);
        CMarkerBlock* markers = layer->GetMarkerBlock();
        Place(markers, c.markers);
        std::unique_ptr<CRangeRule> rule(MakeRule(L"Laps", c.conditions));
        std::vector<ExpectedRange> expected = c.ranges;
        double eol = 0;
        markers->GetEndMarker()->GetAbsoluteTime(eol);
        for (ExpectedRange& e : expected) {
            if (e.end < 0) e.end = eol / 1e6;
        }
        // Twice: the second run replaces the first run's ranges.
        for (int run = 0; run < 2; ++run) {
            // Names start at Lap 1 again in the second run, so script variables do not outlive one
            // application. The returned number is the count of ranges made.
            EXPECT_EQ(rule->Apply(layer->GetRangeBlock(), nullptr, L"Log", L"Label"), static_cast<int>(expected.size()));
            ExpectRanges(layer->GetRangeBlock()->FindRangeGroup(L"Laps"), expected);
        }
        for (CRange* range : layer->GetRangeBlock()->FindRangeGroup(L"Laps")->GetRanges()) {
            EXPECT_EQ(range->GetOwnerName(), L"Log");
            EXPECT_EQ(range->GetOwnerLabel(), L"Label");
        }
    }
}

TEST_F(RangeRuleTest, ChildRulesWorkInsideEachEnabledRange)
{
    CDataLayer* layer = MainLayer(OpenLog());
    ASSERT_NE(layer, nullptr);
    CMarkerBlock* markers = layer->GetMarkerBlock();
    // Two outings (OUT to IN) with beacons; the second outing is disabled by
    // its script. The beacon at 2.0004 s rounds onto the outing's start.
    Place(markers, {{L"OUT", 2, L"Pits"},
                    {L"BCN", 2.0004},
                    {L"BCN", 4},
                    {L"BCN", 6},
                    {L"IN", 6, L"Pits"},
                    {L"BCN", 6.0006},
                    {L"OUT", 10, L"Pits"},
                    {L"BCN", 11},
                    {L"BCN", 12},
                    {L"IN", 13, L"Pits"}});
    // The second argument of EnableRange is 2 - ou: 1 for the first outing, which stays enabled,
    // and 0 for the second, which ends up with no flags at all.
    auto outings = std::unique_ptr<CRangeRule>(
        MakeRule(L"Outings",
                 {{L"OUT", L"IN", L"ou = ou + 1; rg = CreateRange(\"Outing $(ou)\", \"O$(ou)\"); "
                                  L"result = EnableRange(rg, 2 - ou);"}},
                 {L"Pits"}));
    // The child set takes ownership and returns a plain pointer that is good while the outer rule
    // lives. A second rule of the same name is refused with null and the first one stays.
    CRangeRule* laps = outings->GetChildRules()->AddRule(std::unique_ptr<CRangeRule>(
        MakeRule(L"Laps", {{L"BCN", L"BCN", L"ou = ou + 10; result = CreateOffsetRange(\"Lap $(ou)\", \"\");"}})));
    ASSERT_NE(laps, nullptr);
    laps->SetTrackLength(true);
    EXPECT_EQ(laps->GetFullName(), L"Outings:Laps");
    EXPECT_EQ(outings->GetChildRules()->AddRule(std::unique_ptr<CRangeRule>(MakeRule(L"Laps", {}))), nullptr);
    EXPECT_EQ(outings->GetChildRules()->FindRule(L"Laps"), laps);

    CRangeBlock* block = layer->GetRangeBlock();
    // 2 outings, 2 laps in the first (the beacon 0.6 ms after its end is out).
    EXPECT_EQ(outings->Apply(block, nullptr, L"Log", L"Day"), 4);
    ExpectRanges(block->FindRangeGroup(L"Outings"),
                 {{L"Outing 1", 2, 6}, {L"Outing 2", 10, 13, 0}});
    // The laps update the outing rule's variable, which is 2 once both
    // outings are made.
    ExpectRanges(block->FindRangeGroup(L"Outings:Laps"), {{L"Lap 12", 2.0004, 4}, {L"Lap 22", 4, 6}});
    CRangeGroup* lapGroup = block->FindRangeGroup(L"Outings:Laps");
    EXPECT_TRUE(lapGroup->IsTrackLength());
    // The display name goes outwards: the lap, the outing around it, then the name passed to the
    // rule. The owner label joins the outing's label and the passed one in the same order.
    EXPECT_EQ(lapGroup->GetRanges()[0]->GetDisplayName(), L"Lap 12, Outing 1, Log");
    EXPECT_EQ(lapGroup->GetRanges()[0]->GetOwnerLabel(), L"O1, Day");

    // Without the child set the laps are neither cleared nor refilled.
    outings->GetChildRules()->SetEnabled(false);
    // Only the two outings are counted now, while the laps from the first run are still in their
    // group.
    EXPECT_EQ(outings->Apply(block, nullptr, L"Log", L"Day"), 2);
    EXPECT_EQ(block->FindRangeGroup(L"Outings:Laps")->GetRanges().size(), 2u);
}

TEST_F(RangeRuleTest, LapsFromTheBeaconChannel)
{
    // Beacons at the count, milliseconds and identifiers given; laps are
    // the stretches between consecutive lap beacons.
    std::vector<int16_t> words;
    const struct {
        uint32_t count;
        uint16_t ms;
    } beacons[] = {{1, 1000}, {2, 4000}, {3, 8000}, {4, 13000}};
    for (const auto& b : beacons) {
        const std::vector<int16_t> w = BeaconWords(b.count, b.ms, 1);
        words.insert(words.end(), w.begin(), w.end());
    }
    CDataLayer* layer =
        MainLayer(OpenLog({TestChannel(1, "Speed", std::vector<int16_t>(200, 50)), TestChannel(110, "Beacon", words)}));
    ASSERT_NE(layer, nullptr);
    CMarkerBlock* markers = layer->GetMarkerBlock();
    CBeaconMarkerRule beaconRule;
    // Has to run before the range rule: it turns the channel's samples into the BCN markers that
    // the laps are built from.
    ASSERT_EQ(beaconRule.Apply(markers), 4);

    // The times the log reader gives the beacon samples.
    std::vector<double> times;
    // Expected lap times are read back from the channel instead of being worked out from the
    // milliseconds above, so the test does not repeat the reader's conversion.
    CChannel* channel = layer->FindChannel(CQualifiedName("Beacon (Internal)"));
    IDataArray* array = nullptr;
    // The checks run left to right, so the array is requested only if the channel was found. It
    // has to be released once its times are copied.
    ASSERT_TRUE(channel && channel->GetDataArray(nullptr, &array) == 0 && array);
    for (uint32_t i = 0; i < array->GetCount(); ++i) times.push_back(array->GetSampleTime(i) / 1e6);
    array->Release();
    // The expectations below use times[0] to times[3], so the test has to stop here on any other
    // count.
    ASSERT_EQ(times.size(), 4u);

    std::unique_ptr<CRangeRule> rule(
        MakeRule(L"Laps", {{L"BCN", L"BCN", L"nn = nn + 1; result = CreateOffsetRange(\"Lap $(nn)\", \"\");"}}));
    // Four beacons chained by offset ranges give three laps, each starting where the one before
    // ended.
    EXPECT_EQ(rule->Apply(layer->GetRangeBlock(), nullptr, L"", L""), 3);
    // Beacon markers are trusted, and so are the laps between them.
    const unsigned flags = CRange::kEnabled | CRange::kTrusted;
    ExpectRanges(layer->GetRangeBlock()->FindRangeGroup(L"Laps"), {{L"Lap 1", times[0], times[1], flags},
                                                                    {L"Lap 2", times[1], times[2], flags},
                                                                    {L"Lap 3", times[2], times[3], flags}});
}

}  // namespace

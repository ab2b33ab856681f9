/*
 * Tests the two rules that put markers into the "Beacons" group. CBeaconMarkerRule is run on log
 * files built in memory with a beacon channel, and its markers are compared with the sample times
 * read back from that channel. CAutoBeaconMarkerRule is run on a bare marker block with no log,
 * where times are simply distances times 1000, to see which gaps it fills and how it estimates a
 * lap length. Both compare class, name and time in order through ExpectMarkers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LdTestFile.h"
#include "MarkerTestLogs.h"
#include "LogFileTestSupport.h"
#include "data/Channel.h"
#include "data/DataLayer.h"
#include "data/IDistanceProvider.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "markers/rules/BeaconMarkerRule.h"

namespace {

struct Expected {
    const wchar_t* className;
    const wchar_t* name;
    double time;   // absolute, microseconds
};

// Order counts: marker i is held against row i. The size check comes first so that the loop cannot
// index past either list; it leaves only this helper, and the calling test goes on.
void ExpectMarkers(CMarkerGroup* group, const std::vector<Expected>& expected)
{
    ASSERT_EQ(group->GetMarkers().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        CMarker* marker = group->GetMarkers()[i];
        // Starts at a value that no row expects, so a time left unset shows up in the comparison.
        double t = -1;
        EXPECT_TRUE(marker->GetAbsoluteTime(t)) << i;
        EXPECT_EQ(marker->GetClassName(), expected[i].className) << i;
        EXPECT_EQ(marker->GetName(), expected[i].name) << i;
        EXPECT_DOUBLE_EQ(t, expected[i].time) << i;
    }
}

struct Beacon {
    uint32_t count;
    uint16_t ms;
    uint16_t id;
};

// A 20 s log (speed at 10 Hz) with the beacons given.
LdTestLog BeaconLog(const std::vector<Beacon>& beacons, uint16_t beaconNumber)
{
    LdTestLog log;
    log.beaconNumber = beaconNumber;
    std::vector<int16_t> words;
    for (const Beacon& b : beacons) {
        // The words of successive beacons are laid end to end to form the channel's data.
        const std::vector<int16_t> w = BeaconWords(b.count, b.ms, b.id);
        words.insert(words.end(), w.begin(), w.end());
    }
    log.channels = {TestChannel(1, "Speed", std::vector<int16_t>(200, 50)), TestChannel(110, "Beacon", words)};
    return log;
}

class BeaconRuleTest : public LogFileTest {
protected:
    // Null if the log does not open or has no main layer, so callers assert on the result.
    CMarkerBlock* OpenBlock(const std::vector<Beacon>& beacons, uint16_t beaconNumber)
    {
        // The counter gives each log its own name (beacons1.ld, beacons2.ld), as one test opens
        // several.
        const std::wstring name = L"beacons" + std::to_wstring(++m_files) + L".ld";
        CDataSource* source = Open(LdTestFile(BeaconLog(beacons, beaconNumber)).Bytes(), 0x0C, name);
        if (!source) return nullptr;
        CDataLayer* main = source->GetLayer(tstring());
        return main ? main->GetMarkerBlock() : nullptr;
    }
    // The times the log reader gives the beacon samples.
    static std::vector<double> SampleTimes(CMarkerBlock* block)
    {
        std::vector<double> times;
        CChannel* channel = block->GetDataLayer()->FindChannel(CQualifiedName("Beacon (Internal)"));
        IDataArray* array = nullptr;
        // GetDataArray answers 0 for success. A missing channel gives an empty list, which the
        // caller's size check reports.
        if (!channel || channel->GetDataArray(nullptr, &array) != 0 || !array) return times;
        for (uint32_t i = 0; i < array->GetCount(); ++i) times.push_back(array->GetSampleTime(i));
        // The times are copied out by now, so the reference on the array can be returned.
        array->Release();
        return times;
    }

    int m_files = 0;
};

TEST_F(BeaconRuleTest, LapSplitAndResetMarkersFromTheBeaconChannel)
{
    // In the second case lap and split beacons are numbered apart: the laps are 1 and 2, the split
    // is its own 1. In the third the count falls from 8 to 2, so the last sample yields both a
    // RESET and a BCN, four markers from three samples, and the lap numbering carries on at 3.
    struct Case {
        const char* what;
        uint16_t beaconNumber;
        std::vector<Beacon> beacons;
        std::vector<Expected> markers;   // time: the index of the beacon sample
    } cases[] = {
        {"no beacon number", 0, {{1, 2000, 1}, {2, 5000, 1}, {3, 9000, 1}},
         {{L"BCN", L"1", 0}, {L"BCN", L"2", 1}, {L"BCN", L"3", 2}}},
        {"lap and split beacons", 5, {{1, 2000, 6}, {2, 5000, 3}, {3, 9000, 6}},
         {{L"BCN", L"1, id=5", 0}, {L"SPLTBCN", L"1, id=3", 1}, {L"BCN", L"2, id=5", 2}}},
        {"count reset", 0, {{7, 2000, 1}, {8, 5000, 1}, {2, 9000, 1}},
         {{L"BCN", L"1", 0}, {L"BCN", L"2", 1}, {L"RESET", L"1", 2}, {L"BCN", L"3", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMarkerBlock* block = OpenBlock(c.beacons, c.beaconNumber);
        ASSERT_NE(block, nullptr);
        const std::vector<double> times = SampleTimes(block);
        ASSERT_EQ(times.size(), c.beacons.size());
        std::vector<Expected> expected = c.markers;
        // Swaps the sample index held in time for that sample's real time, so the test does not
        // depend on how the reader works the time out.
        for (Expected& e : expected) e.time = times[static_cast<size_t>(e.time)];
        CBeaconMarkerRule rule;
        EXPECT_EQ(rule.Apply(block), static_cast<int>(c.markers.size()));
        CMarkerGroup* group = block->FindGroup(L"Beacons");
        ASSERT_NE(group, nullptr);
        ExpectMarkers(group, expected);
        for (CMarker* marker : group->GetMarkers()) {
            EXPECT_TRUE(marker->IsTrusted());
            EXPECT_EQ(marker->GetParent(), block->GetOriginMarker());
        }
        // Running again replaces the markers rather than adding to them.
        EXPECT_EQ(rule.Apply(block), static_cast<int>(c.markers.size()));
    }
}

TEST_F(BeaconRuleTest, EditedGroupsAndLogsWithoutBeaconsKeepOrEmptyTheGroup)
{
    CMarkerBlock* block = OpenBlock({{1, 2000, 1}}, 0);
    ASSERT_NE(block, nullptr);
    CMarkerGroup* group = block->GetOrCreateGroup(L"Beacons");
    group->AddMarker(block->GetOriginMarker()->CreateChild(1e6), false);
    // This flag is what keeps the rule off the group. The log has one beacon too, so the count of
    // 1 alone would prove nothing; the empty name does, since the rule would have written "1".
    group->SetModified(true);
    CBeaconMarkerRule rule;
    EXPECT_EQ(rule.Apply(block), 1);
    EXPECT_EQ(group->GetMarkers()[0]->GetName(), L"");   // the user's marker stays

    LdTestLog log;
    log.channels = {TestChannel(1, "Speed", std::vector<int16_t>(20, 1))};
    CDataSource* plain = Open(LdTestFile(log).Bytes(), 0x0C, L"plain.ld");
    ASSERT_NE(plain, nullptr);
    CMarkerBlock* empty = plain->GetLayer(tstring())->GetMarkerBlock();
    // Not flagged as modified, so the rule may clear this marker even though the log has no beacon
    // channel.
    empty->GetOrCreateGroup(L"Beacons")->AddMarker(empty->GetOriginMarker()->CreateChild(1e6), false);
    EXPECT_EQ(rule.Apply(empty), 0);
    EXPECT_TRUE(empty->FindGroup(L"Beacons")->GetMarkers().empty());
}

// One marker to place; enabled defaults to true so that most rows can leave it out.
struct Placed {
    const wchar_t* className;
    double distance;
    bool enabled = true;
};

// A marker block with "SOL" at 0, "EOL" at the end distance, and the markers
// given in the group "Beacons".
class AutoBeaconTest : public ::testing::Test {
protected:
    void SetUp() override { m_origin.SetDistanceProvider(&m_distance); }
    CMarkerBlock* Build(double end, const std::vector<Placed>& beacons)
    {
        // Replaces the previous block, so a pointer from an earlier Build is dead after this call.
        m_block = std::make_unique<CMarkerBlock>(nullptr, &m_origin);
        std::unique_ptr<CMarker> sol = m_origin.CreateChild(0);
        sol->SetClassName(L"SOL");
        // Distance to time: an end of 5000 becomes 5e6 microseconds.
        std::unique_ptr<CMarker> eol = m_origin.CreateChild(end * 1000);
        eol->SetClassName(L"EOL");
        m_block->SetLimits(std::move(sol), std::move(eol));
        CMarkerGroup* group = m_block->GetOrCreateGroup(L"Beacons");
        for (const Placed& p : beacons) {
            std::unique_ptr<CMarker> marker = m_origin.CreateChild(p.distance * 1000);
            marker->SetClassName(p.className);
            marker->SetEnabled(p.enabled);
            group->AddMarker(std::move(marker), false);
        }
        return m_block.get();
    }

    // Declared ahead of the block, the provider and the origin are destroyed after it; the block
    // holds a pointer to the origin.
    LinearDistance m_distance;
    COriginMarker m_origin;
    std::unique_ptr<CMarkerBlock> m_block;
};

TEST_F(AutoBeaconTest, GapsAreFilledOneLapLengthApart)
{
    // With length 1000, beacons at 1000 and 3050 get one marker at 2000; another at 3000 would
    // crowd the real one at 3050. Backwards from 2500 come 1500 and 500, numbered away from the
    // beacon, so "Auto 2" is the earlier in time. From 1000 to an end of 3500 come 2000 and 3000,
    // as 4000 lies past the end. A pit entry or disabled marker at 2000 stops the filling from
    // 1000 to 3500.
    struct Case {
        const char* what;
        float length;
        double end;
        std::vector<Placed> beacons;
        std::vector<Expected> after;   // the beacon group, by time
    } cases[] = {
        {"forwards from a beacon", 1000, 5000, {{L"BCN", 1000}, {L"BCN", 3050}, {L"BCN", 4050}},
         {{L"BCN", L"", 1e6}, {L"BCN", L"Auto 1", 2e6}, {L"BCN", L"", 3.05e6}, {L"BCN", L"", 4.05e6}}},
        {"backwards from the first beacon", 1000, 2600, {{L"BCN", 2500}},
         {{L"BCN", L"Auto 2", 0.5e6}, {L"BCN", L"Auto 1", 1.5e6}, {L"BCN", L"", 2.5e6}}},
        {"a gap to the end of the log", 1000, 3500, {{L"BCN", 1000}},
         {{L"BCN", L"", 1e6}, {L"BCN", L"Auto 1", 2e6}, {L"BCN", L"Auto 2", 3e6}}},
        {"a pit entry breaks the gap", 1000, 3600, {{L"BCN", 1000}, {L"PIT.ENTER", 2000}, {L"BCN", 3500}},
         {{L"BCN", L"", 1e6}, {L"PIT.ENTER", L"", 2e6}, {L"BCN", L"", 3.5e6}}},
        {"a disabled marker breaks the gap", 1000, 3600, {{L"BCN", 1000}, {L"BCN", 2000, false}, {L"BCN", 3500}},
         {{L"BCN", L"", 1e6}, {L"BCN", L"", 2e6}, {L"BCN", L"", 3.5e6}}},
        {"no lap length", 0, 5000, {{L"BCN", 1000}, {L"BCN", 4000}}, {{L"BCN", L"", 1e6}, {L"BCN", L"", 4e6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMarkerBlock* block = Build(c.end, c.beacons);
        CAutoBeaconMarkerRule rule(L"Beacons");
        rule.SetLength(c.length);
        const int made = rule.Apply(block);
        // The rule removes nothing here, so its result equals the growth of the group.
        EXPECT_EQ(made, static_cast<int>(c.after.size() - c.beacons.size()));
        CMarkerGroup* group = block->FindGroup(L"Beacons");
        ExpectMarkers(group, c.after);
        // The group is flagged as modified only when a marker was really added.
        EXPECT_EQ(group->IsModified(), made > 0);
        for (CMarker* marker : group->GetMarkers()) {
            // The placed markers have no name, so only the rule's own are checked for their flags.
            if (marker->GetName().empty()) continue;
            EXPECT_TRUE(marker->IsTrusted());
            EXPECT_TRUE(marker->IsAdjustable());
            EXPECT_TRUE(marker->HasTime());
        }
    }
}

TEST_F(AutoBeaconTest, ATinyLapLengthIsCappedAndTheLapLengthIsEstimated)
{
    CMarkerBlock* block = Build(3000, {{L"BCN", 1000}});
    CAutoBeaconMarkerRule rule(L"Beacons");
    // Steps of 0.001 over a distance of 3000 would call for about three million markers; the rule
    // must stop at kMaxMarkers.
    rule.SetLength(1e-3f);
    EXPECT_EQ(rule.Apply(block), CAutoBeaconMarkerRule::kMaxMarkers);

    // Differences 2010, 1990, 2005 and 4000: bucket 20 holds three.
    block = Build(12000, {{L"BCN", 0}, {L"BCN", 2010}, {L"SPLTBCN", 3000}, {L"BCN", 4000}, {L"BCN", 6005},
                          {L"BCN", 10005}});
    // The split at 3000 is passed over, so 2010 to 4000 counts as one lap of 1990. The lone 4000
    // is left out of the mean, which is about 2001.67.
    EXPECT_NEAR(rule.EstimateLapLength(block), (2010.0 + 1990.0 + 2005.0) / 3, 1e-2);
    block = Build(12000, {{L"BCN", 1000}});
    // A single beacon has no difference to measure. The answer is 0, the length with which the
    // rule adds nothing.
    EXPECT_EQ(rule.EstimateLapLength(block), 0.0f);
}

}  // namespace

// The lap editor's changes to a circuit log: beacons inserted at typed lap
// times, laps joined, a lap's time edited with the following manual laps
// moving along, and the laps' own flags kept through the rebuild.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "LdTestFile.h"
#include "LogFileTestSupport.h"
#include "analysis/editors/LapEdits.h"
#include "analysis/profile/DelvarProfile.h"
#include "core/TextConversion.h"
#include "data/DataLayer.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/Range.h"

namespace {

// Laps from the start of the log to the first beacon and between beacons.
const char* const kLapProfile = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<Profile Name="Circuit">
  <Rules>
    <Rule Name="Laps">
      <Data><Markers Group="Beacons"/></Data>
      <Match Start="SOL" End="BCN">nn = nn + 1; result = CreateOffsetRange("Lap $(nn)", "L$(nn)");</Match>
      <Match Start="BCN" End="BCN">nn = nn + 1; result = CreateOffsetRange("Lap $(nn)", "L$(nn)");</Match>
    </Rule>
  </Rules>
  <CircuitGroups Markers="Beacons" Ranges="Laps"/>
</Profile>)xml";

class LapEditsTest : public LogFileTest {
protected:
    void SetUp() override
    {
        LogFileTest::SetUp();
        std::unique_ptr<CDelvarProfile> made = CDelvarProfile::Create(L"Circuit");
        profile.reset(dynamic_cast<CDelvarTrackProfile*>(made.release()));
        ASSERT_NE(profile, nullptr);
        ASSERT_TRUE(profile->Initialise(nullptr, m_folder.WriteFile(L"Profile.xml", kLapProfile)));
    }

    // A 400 s log with logged beacons (not adjustable) and manual ones at
    // the times given; the laps built.
    CDataLayer* OpenLapLog(const std::vector<double>& logged, const std::vector<double>& manual = {})
    {
        LdTestLog log;
        log.channels.resize(1);
        log.channels[0].name = "Speed";
        log.channels[0].samples.assign(4000, 50);
        CDataSource* source = Open(LdTestFile(log).Bytes());
        CDataLayer* layer = source ? source->GetLayer(tstring()) : nullptr;
        if (!layer) return nullptr;
        CMarkerGroup* beacons = layer->GetMarkerBlock()->GetOrCreateGroup(L"Beacons");
        for (double seconds : logged) {
            CMarker* beacon = layer->GetMarkerBlock()->GetOriginMarker()->CreateChild(seconds * 1e6);
            beacon->SetClassName(L"BCN");
            beacon->SetChannelBlock(layer->GetChannelBlock());
            beacons->AddMarker(beacon, true);
        }
        for (double seconds : manual) InsertManualBeacon(profile.get(), layer, seconds * 1e6);
        profile->ApplyRangeRules(layer->GetRangeBlock());
        return layer;
    }

    // "name start-end" of each lap, seconds to the millisecond, with the
    // flags that differ from an enabled lap.
    std::string Laps(CLapEdits& edits)
    {
        std::string text;
        char buffer[80];
        for (CRange* lap : edits.GetLaps()) {
            std::snprintf(buffer, sizeof buffer, "%s %.3f-%.3f%s%s", ToUtf8(lap->GetName()).c_str(),
                          std::round(lap->GetStartTime() / 1000) / 1000, std::round(lap->GetEndTime() / 1000) / 1000,
                          lap->IsEnabled() ? "" : " off", lap->IsTrusted() ? " trusted" : "");
            text += (text.empty() ? "" : " | ") + std::string(buffer);
        }
        return text;
    }

    std::unique_ptr<CDelvarTrackProfile> profile;
};

TEST_F(LapEditsTest, LapTimesAfterAReferenceBeaconBecomeManualBeacons)
{
    CDataLayer* layer = OpenLapLog({10.0});
    ASSERT_NE(layer, nullptr);
    CLapEdits edits(profile.get(), layer);
    std::vector<double> times;
    ASSERT_TRUE(ParseLapTimes(L"1:24.367\r\n1:23.976\r\n", times));
    ASSERT_EQ(edits.GetLaps().size(), 1u);   // only the lap up to the beacon so far
    CMarker* reference = CLapEdits::EndBeaconOf(edits.GetLaps().at(0));
    EXPECT_EQ(edits.InsertLapTimes(reference, times), 2);

    // By hand: 10 + 84.367 = 94.367 s, then + 83.976 = 178.343 s.
    EXPECT_EQ(Laps(edits), "Lap 1 0.000-10.000 | Lap 2 10.000-94.367 | Lap 3 94.367-178.343 trusted");
    CMarkerGroup* beacons = edits.FindBeaconGroup();
    ASSERT_EQ(beacons->GetMarkers().size(), 3u);
    EXPECT_EQ(beacons->GetMarkers()[1]->GetQualifiedName(), L"BCN[Manual.1]");
    EXPECT_EQ(beacons->GetMarkers()[2]->GetQualifiedName(), L"BCN[Manual.2]");
    for (CMarker* manual : {beacons->GetMarkers()[1], beacons->GetMarkers()[2]}) {
        EXPECT_TRUE(manual->IsTrusted());
        EXPECT_TRUE(manual->IsAdjustable());
    }
    EXPECT_EQ(beacons->GetNextNumber(), 3);
    EXPECT_TRUE(beacons->IsModified());
    EXPECT_EQ(edits.GetLaps()[1]->FormatDuration(), L"1:24.367");
    EXPECT_EQ(edits.GetLaps()[2]->FormatDuration(), L"1:23.976");
}

TEST_F(LapEditsTest, TypedLapTimesAreMinutesSecondsAndAFractionOneALine)
{
    const struct Case {
        const wchar_t* text;
        bool valid;
        std::vector<double> seconds;
        int failedLine;
    } cases[] = {
        {L"1:24.367\r\n1:23.976", true, {84.367, 83.976}, -1},
        {L"1:24\r\n", true, {84.0}, -1},
        {L"", true, {}, -1},
        {L"1:24.367\r\n\r\n1:23.976", false, {}, 1},   // a blank line between two times
        {L"84.3", false, {}, 0},
        {L"1:24.367\r\n1:02x", false, {}, 1},
        {L"1:24:30", false, {}, 0},
    };
    for (const Case& c : cases) {
        std::vector<double> times;
        int failed = -1;
        EXPECT_EQ(ParseLapTimes(c.text, times, &failed), c.valid) << ToUtf8(c.text);
        if (!c.valid) {
            EXPECT_EQ(failed, c.failedLine) << ToUtf8(c.text);
            continue;
        }
        ASSERT_EQ(times.size(), c.seconds.size()) << ToUtf8(c.text);
        for (size_t i = 0; i < times.size(); ++i) EXPECT_DOUBLE_EQ(times[i], c.seconds[i] * 1e6) << ToUtf8(c.text);
    }
}

TEST_F(LapEditsTest, RemovingALapJoinsItToTheOneBeforeButNotAtTheStartOfTheLog)
{
    CDataLayer* layer = OpenLapLog({10.0}, {100.0, 190.0});
    ASSERT_NE(layer, nullptr);
    CLapEdits edits(profile.get(), layer);
    ASSERT_EQ(edits.GetLaps().size(), 3u);
    EXPECT_FALSE(edits.RemoveLap(edits.GetLaps()[0]));   // starts at "SOL"
    EXPECT_EQ(edits.GetLaps().size(), 3u);
    EXPECT_TRUE(edits.RemoveLap(edits.GetLaps()[2]));
    EXPECT_EQ(Laps(edits), "Lap 1 0.000-10.000 | Lap 2 10.000-190.000");
    EXPECT_EQ(edits.FindBeaconGroup()->GetMarkers().size(), 2u);
}

// A lap's new time moves its manual end beacon; the following laps ending
// at manual beacons keep their times, up to the first that ends at a logged
// beacon, whose time changes instead. Flags set by hand stay on their laps.
TEST_F(LapEditsTest, AnEditedLapMovesTheFollowingManualLapsAndFlagsStay)
{
    CDataLayer* layer = OpenLapLog({10.0, 280.0}, {100.0, 190.0});
    ASSERT_NE(layer, nullptr);
    CLapEdits edits(profile.get(), layer);
    std::vector<CRange*> laps = edits.GetLaps();
    ASSERT_EQ(laps.size(), 4u);
    laps[2]->ClearFlags(CRange::kEnabled);   // the user left lap 3 out earlier

    CLapEdits::LapEdit edit = edits.BeginLapEdit(1);
    // What the range dialog does to lap 2: one second more, and trusted.
    CMarker* end = CLapEdits::EndBeaconOf(laps[1]);
    double time = 0;
    ASSERT_TRUE(end->GetTime(time));
    end->SetTime(time + 1e6);
    laps[1]->SetFlags(CRange::kTrusted);
    edits.EndLapEdit(edit);

    EXPECT_EQ(Laps(edits),
              "Lap 1 0.000-10.000 | Lap 2 10.000-101.000 trusted | Lap 3 101.000-191.000 off trusted | "
              "Lap 4 191.000-280.000");
}

}  // namespace
